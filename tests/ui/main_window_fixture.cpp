#include "main_window_fixture.h"

#include <commctrl.h>

#include "temp_tree.h"

std::string TextOf(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string ItemText(const MainDialog& dialog, int id) { return TextOf(GetDlgItem(dialog.Handle(), id)); }

bool IsItemEnabled(const MainDialog& dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog.Handle(), id)) != FALSE;
}

bool IsChecked(const MainDialog& dialog, int id) {
    return IsDlgButtonChecked(dialog.Handle(), id) == BST_CHECKED;
}

void Command(const MainDialog& dialog, int id) { SendMessageA(dialog.Handle(), WM_COMMAND, id, 0); }

void SetDirectory(const MainDialog& dialog, const std::string& text) {
    SetDlgItemTextA(dialog.Handle(), IDC_DIRECTORY, text.c_str());
}

std::vector<ListRow> ListRows(const MainDialog& dialog) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    std::vector<ListRow> rows;
    for (int i = 0; i < list.ItemCount(); ++i)
        rows.push_back(
            {list.ItemText(i, 0), list.ItemText(i, 1), list.ItemText(i, 2), list.ItemImage(i), list.ItemText(i, 3)});
    return rows;
}

void ClickHeader(const MainDialog& dialog, int column) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    RECT item{};
    SendMessageA(list.Header(), HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    LPARAM middle = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(list.Header(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageA(list.Header(), WM_LBUTTONUP, 0, middle);
}

win::SortMark SortMarkOf(const MainDialog& dialog, int column) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    return list.GetSortMark(column);
}

TempFolder::TempFolder() : path(support::MakeUniqueFolder("tolvaan-ui-")) {}

TempFolder::~TempFolder() { support::RemoveTree(path); }

void TempFolder::MakeDirectory(const std::string& relative) const {
    CreateDirectoryA((*this / relative).c_str(), nullptr);
}

void TempFolder::MakeFile(const std::string& relative, const std::string& content) const {
    support::WriteWholeFile(*this / relative, content);
}

bool TempFolder::Exists(const std::string& relative) const {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((*this / relative).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    // The exact name, not an alias that resolves to it.
    std::string name = relative.substr(relative.rfind('\\') == std::string::npos ? 0 : relative.rfind('\\') + 1);
    return lstrcmpiA(found.cFileName, name.c_str()) == 0;
}

std::string TempFolder::ShortNameOf(const std::string& relative) const {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((*this / relative).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    return found.cAlternateFileName[0] ? found.cAlternateFileName : found.cFileName;
}

std::string TempFolder::ReadFile(const std::string& relative) const {
    return support::ReadWholeFile(*this / relative);
}

void MakeSampleTree(const TempFolder& folder) {
    folder.MakeDirectory("tree");
    folder.MakeDirectory("tree\\Long Folder Name");
    folder.MakeFile("tree\\Long Folder Name\\Another Long File.txt");
    folder.MakeFile("tree\\Long Folder Name\\short.txt");
    folder.MakeFile("tree\\Отчёт за год.txt");
    folder.MakeFile("tree\\readme.txt");
}
