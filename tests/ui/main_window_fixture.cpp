/*
 * Drives a real main dialog through its window messages and reads its state back from its
 * controls, so a test sees what the window shows and not what the dialog's members hold. Actions
 * are sent, not posted: the handler, with the message boxes and file dialogs it opens, has run to
 * its end when the call returns. A test must therefore queue its answers before it acts, and can
 * read the result right after. The sample tree and files with wide names are built here too.
 */
#include "main_window_fixture.h"

#include <commctrl.h>

#include "list_cells.h"
#include "win/code_page.h"


// The string starts as long as the byte count, which is room enough because a character takes at
// least as many bytes as UTF-16 units; the conversion's result then cuts it to length. Two bytes
// making one character leave a length of 1. Empty text converts to 0 units, so the path is empty.
FileAnswer::FileAnswer(const std::string& ansi) : path(ansi.size(), L'\0') {
    path.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                             &path[0], static_cast<int>(path.size()))));
}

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

void SaveThroughWindow(RecordingMainDialog& dialog, const std::string& directory, const FileAnswer& file) {
    SetDirectory(dialog, directory);
    dialog.filesToSave = {file};
    Command(dialog, IDC_SAVE);
}

std::vector<ListRow> ListRows(const MainDialog& dialog) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    std::vector<ListRow> rows;
    for (int i = 0; i < list.ItemCount(); ++i)
        rows.push_back({support::ListCellAnsiText(list.Handle(), i, 0), support::ListCellAnsiText(list.Handle(), i, 1),
                        support::ListCellAnsiText(list.Handle(), i, 2), support::ListRowImage(list.Handle(), i),
                        support::ListCellAnsiText(list.Handle(), i, 3)});
    return rows;
}

std::vector<WideRow> WideListRows(const MainDialog& dialog) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    std::vector<WideRow> rows;
    for (int i = 0; i < list.ItemCount(); ++i)
        rows.push_back({support::ListCellText(list.Handle(), i, 0), support::ListCellText(list.Handle(), i, 1),
                        support::ListCellText(list.Handle(), i, 2), support::ListCellText(list.Handle(), i, 3)});
    return rows;
}

std::wstring WideItemText(const MainDialog& dialog, int id) {
    return win::WideText(GetDlgItem(dialog.Handle(), id));
}

void ClickHeader(const MainDialog& dialog, int column) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    RECT item{};
    SendMessageA(list.Header(), HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // The header takes mouse positions in its own client coordinates, as the item's rectangle is
    // given. The middle keeps the click off the dividers, where a press starts a resize: edges 100
    // and 180 give 140.
    LPARAM middle = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(list.Header(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageA(list.Header(), WM_LBUTTONUP, 0, middle);
}

win::SortMark SortMarkOf(const MainDialog& dialog, int column) {
    win::ListView list;
    list.Attach(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
    return list.GetSortMark(column);
}

void MakeSampleTree(const TempFolder& folder) {
    folder.MakeDirectory("tree");
    folder.MakeDirectory("tree\\Long Folder Name");
    folder.MakeFile("tree\\Long Folder Name\\Another Long File.txt");
    folder.MakeFile("tree\\Long Folder Name\\short.txt");
    folder.MakeFile("tree\\Отчёт за год.txt");
    folder.MakeFile("tree\\readme.txt");
}

bool MakeWideFile(const std::wstring& path) {
    // CREATE_ALWAYS empties a file already there, and the parent folder must exist.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
