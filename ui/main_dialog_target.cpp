// Where the open file's tree is now. A tree that was moved or copied (a
// stick that comes back as another drive, a folder copied to another disk)
// is restored and checked in the folder the user names; the file's root
// stays what the directory field shows and what Save scans.
#include <shlwapi.h>

#include "engine/path_rules.h"
#include "ui/main_dialog.h"
#include "win/code_page.h"

namespace {

// The folder as the chooser gave it: a drive's root as "X:\".
std::wstring ShownFolder(const std::wstring& folder) {
    return paths::IsDriveRoot(folder) ? folder.substr(0, 2) + L'\\' : folder;
}

}  // namespace

// "Восстановить в каталог...": the folder is chosen on purpose, so that a
// copy can be restored while the original is still there.
void MainDialog::OnRestoreInto() {
    UpdateData(true);
    if (!OpenBackupFileFirst() || !ChooseTarget()) return;
    RestoreOpenFile();
}

// The box shows the root as far as the code page holds it.
bool MainDialog::FindTreeFirst() {
    const std::wstring root = engine.GetRootDirWide();
    if (!engine.GetTargetDir().empty() || root.empty() || DirectoryExists(root)) return true;
    const std::string question = "Каталог '" + win::ToShownAnsi(root) +
                                 "' из файла восстановления не найден. Выбрать каталог, в котором теперь лежит "
                                 "дерево?";
    return Tell(question, MB_YESNO | MB_ICONQUESTION) == IDYES && ChooseTarget();
}

// The chooser opens at the folder chosen before, or else at the nearest
// folder of the root that is still there. Cancel keeps the folder as it was.
bool MainDialog::ChooseTarget() {
    std::wstring start = engine.GetTargetDir().empty() ? engine.GetRootDirWide() : ShownFolder(engine.GetTargetDir());
    while (!start.empty() && !DirectoryExists(start)) {
        const std::size_t separator = start.find_last_of(L'\\');
        start.erase(separator == std::wstring::npos ? 0 : separator);
    }
    std::wstring chosen;
    if (!ChooseDirectory(ChooserStartPath(start), chosen)) return false;
    engine.SetTargetDir(chosen);
    ShowStatusLine(TargetLineText());
    return true;
}

std::wstring MainDialog::InTargetLine(const std::string& before, const std::string& after) const {
    const std::wstring wideBefore = win::FromCodePage(before, CP_ACP), wideAfter = win::FromCodePage(after, CP_ACP);
    if (engine.GetTargetDir().empty()) return wideBefore + wideAfter;
    return FolderLine(wideBefore + L" в каталоге '", L"'" + wideAfter);
}

std::wstring MainDialog::TargetLineText() const { return FolderLine(L"Восстановление в каталог '", L"'"); }

// The bottom label holds one line: a folder whose path would not fit is
// shortened in the middle ("C:\users\...\moved tree"), its last name kept.
std::wstring MainDialog::FolderLine(const std::wstring& before, const std::wstring& after) const {
    std::wstring folder = ShownFolder(engine.GetTargetDir());
    const HWND label = statusLineLabel.Handle();
    if (!label || folder.size() >= MAX_PATH) return before + folder + after;
    HDC dc = GetDC(label);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    // A space more, so that the line does not break at the label's edge.
    const std::wstring rest = before + after + L" ";
    SIZE restSize{};
    GetTextExtentPoint32W(dc, rest.data(), static_cast<int>(rest.size()), &restSize);
    RECT client{};
    GetClientRect(label, &client);
    wchar_t fitted[MAX_PATH] = L"";
    lstrcpynW(fitted, folder.c_str(), MAX_PATH);
    const int room = client.right - restSize.cx;
    if (room > 0 && PathCompactPathW(dc, fitted, static_cast<UINT>(room))) folder = fitted;
    SelectObject(dc, oldFont);
    ReleaseDC(label, dc);
    return before + folder + after;
}
