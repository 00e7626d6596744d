// The commands of the main window: Load, Restore (and the hidden spoil
// flow), New and Exit, and what they share with Save.
#include "res/resource.h"
#include "texts/status_texts.h"
#include "ui/main_dialog.h"
#include "ui/program_boxes.h"
#include "win/code_page.h"
#include "win/file_dialog.h"
#include "win/wait_cursor.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const char kProductName[] = "Tolvaan";
const wchar_t kBackupFilter[] = L"BackUp files (*.bkp)|*.bkp||";
const wchar_t kBackupExtension[] = L"*.bkp";

// The dialogs leave the current directory as it was: a relative directory
// in the window's field keeps meaning the same folder.
win::FileDialogOptions BackupFileDialog(bool open) {
    return {open, kBackupFilter, kBackupExtension, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR};
}

// The file exists but is no backup file, or cannot be read.
bool OpenedNothing(LoadStatus status) { return status == LoadStatus::NotBackup || status == LoadStatus::Unreadable; }

}  // namespace

std::wstring MainDialog::AskFileToOpen() { return win::AskFileName(Handle(), BackupFileDialog(true)); }

std::wstring MainDialog::AskFileToSave() { return win::AskFileName(Handle(), BackupFileDialog(false)); }

bool MainDialog::AskBackupFile(bool open, std::wstring& path) {
    path = open ? AskFileToOpen() : AskFileToSave();
    return !path.empty();
}

int MainDialog::ShowMessage(const std::string& text, UINT type) {
    return ShowProgramBox(Handle(), text, type);
}

// A command's last word, unless the user asked to close the window.
void MainDialog::TellEnd(const std::string& text) {
    if (!closeAfterCommand) Tell(text, MB_ICONINFORMATION);
}

int MainDialog::Tell(const std::string& text, UINT type) {
    progress.Pause();
    int answer = ShowMessage(text, type);
    progress.Continue();
    return answer;
}

void MainDialog::RunEngine(const std::function<void()>& work, bool canStop) {
    win::WaitCursor wait;
    stoppable = canStop;
    progress.Begin();
    work();
    progress.End();
    stoppable = false;
}

// A load that fails leaves the window as "Новый" does.
void MainDialog::OnLoad() {
    afterFailure = AfterFailure::Reset;
    std::wstring path;
    if (!AskBackupFile(true, path)) return;
    OpenBackupFile(path);
    if (TellLoadProblem(path)) return;
    if (!TellIncompleteFile(path)) Tell("Загрузка завершена", MB_ICONINFORMATION);
}

// A file that exists but is no backup file, or cannot be read, leaves
// nothing open, so that a save after it asks for a file instead of writing
// over it. A missing file shows as open: that is how a new file is chosen.
// The boxes show a path as far as the code page holds it.
bool MainDialog::TellLoadProblem(const std::wstring& path) {
    const std::string shown = win::ToShownAnsi(path);
    const LoadStatus status = engine.GetLoadStatus();
    if (OpenedNothing(status)) ResetView();
    switch (status) {
    case LoadStatus::NotBackup:
        Tell("Файл '" + shown + "' не является файлом восстановления: в нём нет заголовка.", MB_ICONWARNING);
        return true;
    case LoadStatus::Unreadable:
        Tell("Файл '" + shown + "' не удалось прочитать.", MB_ICONWARNING);
        return true;
    default:
        return false;
    }
}

// A file cut short or damaged gives back what it holds: a restore from it
// stays possible.
bool MainDialog::TellIncompleteFile(const std::wstring& path) {
    if (engine.GetLoadStatus() != LoadStatus::IncompleteBackup) return false;
    Tell("Файл восстановления '" + win::ToShownAnsi(path) + "' " + IncompleteFileText(engine.GetDirCount(), engine.GetFileCount()),
         MB_ICONWARNING);
    return true;
}

// What ResetView would do, except that the inputs go from disabled to
// disabled and the caption names the new file at once. A load that fails
// leaves the window as "Новый" does.
void MainDialog::OpenBackupFile(const std::wstring& path) {
    const AfterFailure before = afterFailure;
    afterFailure = AfterFailure::Reset;
    ClearView();
    backupFileOpen = true;
    EnableInputs(false);
    engine.SetBackupPath(path);
    ShowOpenCaption(path);
    RunEngine([&] { engine.Load(); });
    ShowEngineSettings();
    afterFailure = before;
}

// Restore and spoil work on the open file, or ask for one and open it; a
// file that is no backup file renames nothing.
bool MainDialog::OpenBackupFileFirst() {
    if (backupFileOpen) return true;
    std::wstring path;
    if (!AskBackupFile(true, path)) return false;
    OpenBackupFile(path);
    if (TellLoadProblem(path)) return false;
    TellIncompleteFile(path);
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
    if (!OpenBackupFileFirst() || !FindTreeFirst()) return;
    RestoreOpenFile();
}

void MainDialog::RestoreOpenFile() {
    if (Tell("Приступить к восстановлению информациии?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    ClearResults();
    EnableInputs(false);
    RunEngine([&] { engine.Restore(); }, true);
    const char* listed = "В списке указаны файлы (каталоги), восстановить которые";
    if (engine.WasStopped()) {
        ShowStatusLine(InTargetLine(EndText(Job::Restore, true) + ". " + listed, " не удалось"));
        TellEnd(EndText(Job::Restore, true));
        return;
    }
    // The list holds only what failed.
    ShowStatusLine(resultList.RowCount() == 0 ? InTargetLine("Все файлы и каталоги восстановлены", "")
                                              : InTargetLine(listed, " не удалось"));
    TellEnd(EndText(Job::Restore, false));
}

// The restore's decisions, with no rename and no question: the list shows
// what a restore would not restore, and why.
void MainDialog::OnCheck() { RunCheck(); }

void MainDialog::RunCheck() {
    UpdateData(true);
    if (!OpenBackupFileFirst() || !FindTreeFirst()) return;
    ClearResults();
    EnableInputs(false);
    checking = true;
    RunEngine([&] { engine.Check(); }, true);
    checking = false;
    ShowStatusText(CountersText(Counters::Checked));
    const bool stopped = engine.WasStopped();
    const std::string listed = "В списке указаны файлы (каталоги), восстановить которые";
    ShowStatusLine(InTargetLine(stopped ? EndText(Job::Check, true) + ". " + listed : listed, " не удалось бы"));
    TellEnd(EndText(Job::Check, stopped));
}

void MainDialog::RunSpoil() {
    UpdateData(true);
    if (!OpenBackupFileFirst()) return;
    if (Tell("Приступить к порче информациии?\nУдостоверьтесь, что Вы создали файл для восстановления "
             "информации.",
             MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    EnableInputs(false);
    RunEngine([&] { engine.Spoil(); }, true);
    TellEnd(EndText(Job::Spoil, engine.WasStopped()));
}

void MainDialog::OnNew() {
    afterFailure = AfterFailure::Reset;
    ResetView();
}

void MainDialog::ResetView() {
    ClearView();
    backupFileOpen = false;
    EnableInputs(true);
    ShowCaption(kProductName);
}

// The rows go before the model they refer to.
void MainDialog::ClearView() {
    ClearResults();
    engine.Reset();
    ShowEngineSettings();
    ShowStatusLine("");
}

// A disabled control that had the focus leaves the window without one:
// keys would then arrive as system keys, Escape among them. The focus goes
// on to the next control that takes it.
void MainDialog::EnableInputs(bool enable) {
    const HWND focus = GetFocus();
    bool focusDisabled = false;
    for (win::Window* input : std::initializer_list<win::Window*>{&browseButton, &loadButton, &directoryEdit,
                                                                  &subdirectoriesCheck}) {
        focusDisabled = focusDisabled || (!enable && input->Handle() == focus);
        input->Enable(enable);
    }
    if (focusDisabled) Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetNextDlgTabItem(Handle(), focus, FALSE)), TRUE);
}

// Each new caption costs a round trip to the server and a frame repaint.
void MainDialog::ShowCaption(const std::string& caption) const { ShowChangedText(*this, caption); }

// The file's path exactly, whatever the code page holds.
void MainDialog::ShowOpenCaption(const std::wstring& backupPath) const {
    const std::wstring caption = win::FromCodePage(kProductName, CP_ACP) + L" - '" + backupPath + L"'";
    if (ExactText() != caption) SetExactText(caption);
}

// Only a change reaches the check box: a load follows the file's setting at
// every entry, and a message per entry would cost as much as reading it.
void MainDialog::FollowEngineSubdirectories() {
    const int state = engine.GetIncludeSubdirs() ? 1 : 0;
    if (state == includeSubdirectories) return;
    includeSubdirectories = state;
    subdirectoriesCheck.SetCheck(state);
}

// Member and field agree at once, without a data exchange; a field that
// shows the path already is not repainted.
void MainDialog::ShowDirectory(std::wstring path) {
    directoryPath = std::move(path);
    ShowChangedText(directoryEdit, directoryPath);
}

void MainDialog::ShowEngineSettings() {
    FollowEngineSubdirectories();
    ShowDirectory(engine.GetRootDirWide());
}

// Tries to enter the directory and goes back to where we were.
bool MainDialog::DirectoryExists(const std::wstring& path) const {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> current(needed + 1, L'\0');
    if (needed == 0 || GetCurrentDirectoryW(needed + 1, current.data()) == 0) return false;
    if (!SetCurrentDirectoryW(path.c_str())) return false;
    SetCurrentDirectoryW(current.data());
    return true;
}
