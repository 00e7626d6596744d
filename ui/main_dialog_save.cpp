// The Save command: which directory the window hands the engine, and the
// save itself.
#include <vector>

#include "engine/path_rules.h"
#include "texts/status_texts.h"
#include "ui/main_dialog.h"
#include "win/code_page.h"

namespace {

// The absolute form of a directory, exactly in the code page; "c:" stays the
// drive's root. Empty when it has none.
std::string AbsoluteDirectory(const std::string& directory) {
    if (paths::IsDriveRoot(directory)) return paths::AsDirectory(directory);
    std::wstring wide(directory.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, directory.data(),
                                                             static_cast<int>(directory.size()), &wide[0],
                                                             static_cast<int>(wide.size()))));
    DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::vector<wchar_t> full(needed + 1, L'\0');
    DWORD length = needed ? GetFullPathNameW(wide.c_str(), needed + 1, full.data(), nullptr) : 0;
    std::string absolute;
    if (length == 0 || length > needed || !win::ToExactAnsi(std::wstring(full.data(), length), absolute)) return {};
    if (absolute.size() > 3 && absolute.back() == '\\') absolute.pop_back();
    return paths::AsDirectory(absolute);
}

}  // namespace

void MainDialog::OnSave() {
    UpdateData(true);
    std::string root;
    if (!DirectoryToSave(root)) return;
    std::string chosen;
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
    reopenPath = engine.GetBackupPath();
    ShowOpenCaption(chosen.empty() ? engine.GetBackupPath() : chosen);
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
    const std::string path = engine.GetBackupPath();
    const bool stopped = engine.WasStopped();
    if (firstSave) {
        // The folder and the check box stay as the user set them, for
        // another try.
        const std::string directory = directoryPath;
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
        ShowStatusLine(engine.GetRootDir());
        ShowStatusText(CountersText(Counters::Loaded));
    }
    Tell(SaveTakenBackText(stopped) + ". Файл '" + path + "' не изменён", stopped ? MB_ICONINFORMATION : MB_ICONWARNING);
}

bool MainDialog::DirectoryToSave(std::string& root) {
    // The ANSI text of the field may name another folder than the one typed
    // or chosen: "café" reads as "cafe".
    std::string typed;
    if (!win::ToExactAnsi(win::WideText(directoryEdit.Handle()), typed)) {
        Tell("Путь каталога содержит знаки, которых нет в кодовой странице Windows-1251, и может указывать "
             "на другой каталог. Сохранить имена этого каталога нельзя:\n'" + directoryPath + "'",
             MB_ICONWARNING);
        return false;
    }
    directoryPath = typed;
    if (!directoryPath.empty() && directoryPath.back() == '\\') directoryPath.pop_back();
    if (!DirectoryExists(directoryPath)) {
        Tell("Указанный каталог не найден", MB_ICONWARNING);
        return false;
    }
    root = AbsoluteDirectory(directoryPath);
    if (!paths::IsAnsiRoot(root)) {
        Tell("Имена этого каталога сохранить нельзя: его путь не может служить корнем файла "
             "восстановления.\n'" + (root.empty() ? directoryPath : root) + "'",
             MB_ICONWARNING);
        return false;
    }
    return true;
}
