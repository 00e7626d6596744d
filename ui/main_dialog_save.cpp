// The Save command: which directory the window hands the engine, and the
// save itself.
#include <vector>

#include "engine/path_rules.h"
#include "texts/status_texts.h"
#include "ui/main_dialog.h"
#include "win/code_page.h"

namespace {

// The absolute form of a directory; "c:" stays the drive's root. Empty when
// it has none.
std::wstring AbsoluteDirectory(const std::wstring& directory) {
    if (paths::IsDriveRoot(directory)) return paths::AsDirectory(directory);
    DWORD needed = GetFullPathNameW(directory.c_str(), 0, nullptr, nullptr);
    std::vector<wchar_t> full(needed + 1, L'\0');
    DWORD length = needed ? GetFullPathNameW(directory.c_str(), needed + 1, full.data(), nullptr) : 0;
    if (length == 0 || length > needed) return {};
    std::wstring absolute(full.data(), length);
    if (absolute.size() > 3 && absolute.back() == L'\\') absolute.pop_back();
    return paths::AsDirectory(absolute);
}

}  // namespace

void MainDialog::OnSave() {
    UpdateData(true);
    std::wstring root;
    if (!DirectoryToSave(root)) return;
    std::wstring chosen;
    const bool firstSave = !backupFileOpen;
    if (firstSave) {
        if (!AskBackupFile(false, chosen)) return;
        engine.SetBackupPath(chosen);
    }
    if (Tell("Приступить к сохранению информациии о восстановлении?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A save that fails shows the file on disk again, or nothing open
    // when it was the first.
    afterFailure = backupFileOpen ? AfterFailure::Reopen : AfterFailure::Reset;
    reopenPath = engine.GetBackupPathWide();
    ShowOpenCaption(chosen.empty() ? engine.GetBackupPathWide() : chosen);
    backupFileOpen = true;
    EnableInputs(false);
    engine.SetRootDir(root);
    bool subdirectories = includeSubdirectories != 0;
    RunEngine([&] { engine.Save(subdirectories); }, true);
    if (!engine.GetSaveInPlace()) ShowSaveTakenBack(firstSave);
}

// A save that did not put its file in place changed nothing on the disk,
// and the engine holds again what the file holds: the window shows that, as
// after opening the file, or after a first save what it shows after New,
// but for the folder the user chose.
// The rows come from the model, not from reading the file again, which
// another program may be holding open.
void MainDialog::ShowSaveTakenBack(bool firstSave) {
    if (closeAfterCommand) return;
    const std::wstring path = engine.GetBackupPathWide();
    const bool stopped = engine.WasStopped();
    if (firstSave) {
        // The folder and the check box stay as the user set them, for
        // another try.
        const std::wstring directory = directoryPath;
        const int subdirectories = includeSubdirectories;
        ResetView();
        ShowDirectory(directory);
        includeSubdirectories = subdirectories;
        subdirectoriesCheck.SetCheck(subdirectories);
        ShowStatusText("");
    } else {
        resultList.HoldChanges();
        for (bool isFile : {false, true})
            for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) resultList.AddRow(isFile, i, false);
        resultList.ReleaseChanges();
        ShowEngineSettings();
        ShowStatusLine(engine.GetRootDirWide());
        ShowStatusText(CountersText(Counters::Loaded));
    }
    Tell(SaveTakenBackText(stopped) + ". Файл '" + win::ToShownAnsi(path) + "' не изменён", stopped ? MB_ICONINFORMATION : MB_ICONWARNING);
}

// The field's text as it is: a folder whose path the code page cannot
// hold is saved like any other.
bool MainDialog::DirectoryToSave(std::wstring& root) {
    directoryPath = directoryEdit.GetWideText();
    if (!directoryPath.empty() && directoryPath.back() == L'\\') directoryPath.pop_back();
    if (!DirectoryExists(directoryPath)) {
        Tell("Указанный каталог не найден", MB_ICONWARNING);
        return false;
    }
    root = AbsoluteDirectory(directoryPath);
    if (!paths::IsSaveRoot(root)) {
        Tell("Имена этого каталога сохранить нельзя: его путь не может служить корнем файла "
             "восстановления.\n'" + win::ToShownAnsi(root.empty() ? directoryPath : root) + "'",
             MB_ICONWARNING);
        return false;
    }
    return true;
}
