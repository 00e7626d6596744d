// The commands of the main window: Save, Load, Restore (and the hidden
// spoil flow), New and Exit.
#include "res/resource.h"
#include "ui/main_dialog.h"
#include "win/file_dialog.h"
#include "win/message_box.h"
#include "win/wait_cursor.h"

#include <utility>
#include <vector>

namespace {

const char kProductName[] = "Tolvaan";
const char kBackupFilter[] = "BackUp files (*.bkp)|*.bkp||";
const char kBackupExtension[] = "*.bkp";

win::FileDialogOptions BackupFileDialog(bool open) {
    return {open, kBackupFilter, kBackupExtension, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT};
}

}  // namespace

std::string MainDialog::AskFileToOpen() { return win::AskFileName(Handle(), BackupFileDialog(true)); }

std::string MainDialog::AskFileToSave() { return win::AskFileName(Handle(), BackupFileDialog(false)); }

int MainDialog::ShowMessage(const std::string& text, UINT type) {
    return win::ShowMessageBox(Handle(), text, type);
}

int MainDialog::Tell(const std::string& text, UINT type) {
    progress.Pause();
    int answer = ShowMessage(text, type);
    progress.Continue();
    return answer;
}

template <class Work>
void MainDialog::RunEngine(Work work) {
    win::WaitCursor wait;
    progress.Begin();
    work();
    progress.End();
}

void MainDialog::OnSave() {
    UpdateData(true);
    if (!directoryPath.empty() && directoryPath.back() == '\\') directoryPath.pop_back();
    if (!DirectoryExists(directoryPath)) {
        Tell("Указанный каталог не найден", MB_ICONWARNING);
        return;
    }
    std::string chosen;
    if (!backupFileOpen) {
        chosen = AskFileToSave();
        if (chosen.empty()) return;
        engine.SetBackupPath(chosen);
    }
    if (Tell("Приступить к сохранению информациии о восстановлении?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ShowOpenCaption(chosen.empty() ? engine.GetBackupPath() : chosen);
    backupFileOpen = true;
    EnableInputs(false);
    engine.SetRootDir(directoryPath);
    bool subdirectories = includeSubdirectories != 0;
    RunEngine([&] { engine.Save(subdirectories); });
}

void MainDialog::OnLoad() {
    std::string path = AskFileToOpen();
    if (path.empty()) return;
    OpenBackupFile(path);
    Tell("Загрузка завершена", MB_ICONINFORMATION);
}

// What ResetView would do, except that the inputs go from disabled to
// disabled and the caption names the new file at once.
void MainDialog::OpenBackupFile(const std::string& path) {
    ClearView();
    backupFileOpen = true;
    EnableInputs(false);
    engine.SetBackupPath(path);
    ShowOpenCaption(path);
    RunEngine([&] { engine.Load(); });
    ShowEngineSettings();
}

// Restore and spoil work on the open file, or ask for one and open it.
bool MainDialog::OpenBackupFileFirst() {
    if (backupFileOpen) return true;
    std::string path = AskFileToOpen();
    if (path.empty()) return false;
    OpenBackupFile(path);
    return true;
}

void MainDialog::OnRestore() {
    if (SpoilChordHeld()) {
        Tell("Данный режим позволяет выполнить процедуру обратную процедуре восстановления - "
             "порчу указанного каталога.\nБудьте внимательны.",
             MB_ICONWARNING);
        RunSpoil();
    } else {
        RunRestore();
    }
}

// Ctrl, Shift and Alt held down with Caps Lock on. Only the held keys'
// down bit counts: a toggle bit flips with every press and would let a
// plain click fall into the spoil flow.
bool MainDialog::SpoilChordHeld() const {
    const int heldKeys[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
    for (int key : heldKeys)
        if (!(KeyState(key) & 0x8000)) return false;
    return (KeyState(VK_CAPITAL) & 0x0001) != 0;
}

void MainDialog::RunRestore() {
    UpdateData(true);
    if (!OpenBackupFileFirst()) return;
    if (Tell("Приступить к восстановлению информациии?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    restoredFiles = 0;
    restoredDirectories = 0;
    resultList.Clear();
    EnableInputs(false);
    RunEngine([&] { engine.Restore(); });
    ShowStatusLine("В списке указаны файлы (каталоги), восстановить которые не удалось");
    Tell("Восстановление завершено", MB_ICONINFORMATION);
}

void MainDialog::RunSpoil() {
    UpdateData(true);
    if (!OpenBackupFileFirst()) return;
    if (Tell("Приступить к порче информациии?\nУдостоверьтесь, что Вы создали файл для восстановления "
             "информации.",
             MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    EnableInputs(false);
    RunEngine([&] { engine.Spoil(); });
    Tell("Порча завершена", MB_ICONINFORMATION);
}

void MainDialog::OnNew() { ResetView(); }

void MainDialog::ResetView() {
    ClearView();
    backupFileOpen = false;
    EnableInputs(true);
    ShowCaption(kProductName);
}

// The rows go before the model they refer to.
void MainDialog::ClearView() {
    resultList.Clear();
    engine.Reset();
    ShowEngineSettings();
    ShowStatusLine("");
    restoredFiles = 0;
    restoredDirectories = 0;
}

void MainDialog::EnableInputs(bool enable) {
    browseButton.EnableButton(enable);
    loadButton.EnableButton(enable);
    directoryEdit.Enable(enable);
    subdirectoriesCheck.Enable(enable);
}

// Each new caption costs a round trip to the server and a frame repaint.
void MainDialog::ShowCaption(const std::string& caption) const { ShowChangedText(*this, caption); }

void MainDialog::ShowOpenCaption(const std::string& backupPath) const {
    ShowCaption(std::string(kProductName) + " - '" + backupPath + "'");
}

// Only a change reaches the check box: a load follows the file's setting at
// every entry, and a message per entry would cost as much as reading it.
void MainDialog::FollowEngineSubdirectories() {
    const int state = engine.GetIncludeSubdirs() ? 1 : 0;
    if (state == includeSubdirectories) return;
    includeSubdirectories = state;
    subdirectoriesCheck.SetCheck(state);
}

// Member and field agree at once, without a data exchange.
void MainDialog::ShowDirectory(std::string path) {
    directoryPath = std::move(path);
    directoryEdit.SetText(directoryPath);
}

void MainDialog::ShowEngineSettings() {
    FollowEngineSubdirectories();
    ShowDirectory(engine.GetRootDir());
}

// Tries to enter the directory and goes back to where we were.
bool MainDialog::DirectoryExists(const std::string& path) const {
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> current(needed + 1, '\0');
    if (needed == 0 || GetCurrentDirectoryA(needed + 1, current.data()) == 0) return false;
    if (!SetCurrentDirectoryA(path.c_str())) return false;
    SetCurrentDirectoryA(current.data());
    return true;
}
