/*
 * Helpers that let tests work a shell tree as a user would and read back what it shows. Input
 * helpers move the real cursor or queue mouse messages and then call Pump, because the tests have
 * no message loop of their own. Readers ask the tree control directly, and the finders match its
 * items by id list or by path. TreeHost is a small dialog that owns a tree and passes the
 * control's notifications back to it.
 */
#include "shell_fixture.h"

#include <shlobj.h>

#include <cstring>

#include "res/folder_ids.h"
#include "temp_tree.h"
#include "win/code_page.h"

namespace fixture {

// Empties the queue and returns without waiting for more. The dialog is checked again for each
// message, because the one before may have destroyed it.
void Pump(HWND dialog) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessage has already dispatched what it accepts; going on to DispatchMessage
        // would deliver it twice.
        if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void MakeDir(const std::string& path, DWORD attributes) {
    CreateDirectoryA(path.c_str(), nullptr);
    if (attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesA(path.c_str(), attributes);
}

void WriteFile(const std::string& path) { support::WriteWholeFile(path, ""); }

std::string DesktopDirectory() {
    char buffer[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, buffer);
    return buffer;
}

// Wants three readings in a row on the target, as the pointer can be moved by something else in
// between. Gives up silently after 200 tries of at least 5 ms, about a second.
void MoveCursorTo(HWND window, POINT client) {
    POINT target = client;
    ClientToScreen(window, &target);
    int steady = 0;
    for (int attempt = 0; attempt < 200 && steady < 3; ++attempt) {
        POINT now{};
        GetCursorPos(&now);
        if (now.x == target.x && now.y == target.y) {
            ++steady;
        } else {
            steady = 0;
            SetCursorPos(target.x, target.y);
        }
        Pump();
        Sleep(5);
    }
}

POINT CentreOf(HWND tree, HTREEITEM item) {
    RECT rect{};
    // TRUE limits the rectangle to the label, so the centre falls on the text and not on the empty
    // part of the row.
    TreeView_GetItemRect(tree, item, &rect, TRUE);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void RightClick(HWND tree, POINT client) {
    // The release is queued first because the tree, on button down, waits in a loop of its own for
    // the button to come up. Sent the other way round, the call would have no release to find.
    PostMessageA(tree, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    SendMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
    Pump();
}

HTREEITEM Root(HWND tree) { return TreeView_GetRoot(tree); }
HTREEITEM Child(HWND tree, HTREEITEM item) { return TreeView_GetChild(tree, item); }
HTREEITEM Next(HWND tree, HTREEITEM item) { return TreeView_GetNextSibling(tree, item); }
HTREEITEM Selected(HWND tree) { return TreeView_GetSelection(tree); }

std::vector<HTREEITEM> Children(HWND tree, HTREEITEM parent) {
    std::vector<HTREEITEM> children;
    // A null parent means the top level, which FindSpecial and FindByPath rely on too.
    HTREEITEM item = parent ? Child(tree, parent) : Root(tree);
    for (; item; item = Next(tree, item)) children.push_back(item);
    return children;
}

std::string Text(HWND tree, HTREEITEM item) { return win::ToShownAnsi(WideText(tree, item)); }

std::wstring WideText(HWND tree, HTREEITEM item) {
    wchar_t text[MAX_PATH] = L"";
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

std::wstring Wide(const std::string& ansi) {
    // A byte never yields more than one UTF-16 unit, so the byte count is room enough. The string
    // is then cut to the units written; empty input converts to nothing and stays empty.
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                             &wide[0], static_cast<int>(wide.size()))));
    return wide;
}

UINT State(HWND tree, HTREEITEM item) { return TreeView_GetItemState(tree, item, 0xFFFF); }

// This is the flag behind the expand button, not a number of nodes: a folder not yet filled can
// give 1 while Children finds none.
int ChildCount(HWND tree, HTREEITEM item) {
    TVITEMA data{};
    data.mask = TVIF_HANDLE | TVIF_CHILDREN;
    data.hItem = item;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
    return data.cChildren;
}

namespace {

// Gives null for a null list; otherwise the element before NextIdListItem runs out.
LPCITEMIDLIST LastElement(LPCITEMIDLIST list) {
    LPCITEMIDLIST last = list;
    for (LPCITEMIDLIST at = list; at; at = ShellNamespaceService::NextIdListItem(at)) last = at;
    return last;
}

}  // namespace

HTREEITEM FindSpecial(const ShellFolderTree& tree, HTREEITEM parent, int csidl) {
    LPITEMIDLIST special = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &special)) || !special) return nullptr;
    // Points into the absolute list, so that list is freed only after the loop. The tree's items
    // hold ids relative to their parent, hence the comparison with the last element alone, size
    // first and then its bytes.
    LPCITEMIDLIST id = LastElement(special);
    HTREEITEM match = nullptr;
    for (HTREEITEM item : Children(tree.Handle(), parent)) {
        const ShellItemInfo* info = tree.GetItemInfo(item);
        if (info->relativeIdList->mkid.cb == id->mkid.cb &&
            std::memcmp(info->relativeIdList, id, id->mkid.cb) == 0)
            match = item;
    }
    CoTaskMemFree(special);
    return match;
}

HTREEITEM FindByPath(const ShellFolderTree& tree, HTREEITEM parent, const std::string& path) {
    // Looks at direct children only and ignores case.
    for (HTREEITEM item : Children(tree.Handle(), parent))
        if (lstrcmpiW(tree.GetItemPath(item).c_str(), Wide(path).c_str()) == 0) return item;
    return nullptr;
}

UINT TestTree::TrackContextMenu(HMENU menu, POINT) {
    ++menusShown;
    lastMenuItems = GetMenuItemCount(menu);
    // Taken while the menu would be up, so a test can tell whether the selection moved before it
    // was shown.
    selectedWhenShown = Selected(Handle());
    // Zero is what TrackPopupMenu gives when nothing is chosen.
    return 0;
}

// A tree control notifies its parent window, so the host has to route these two back to the tree
// object.
const win::MessageHandler<TreeHost> TreeHost::messageMap[] = {
    win::OnNotify(IDC_FOLDER_TREE, TVN_ITEMEXPANDINGA, &TreeHost::OnItemExpanding),
    win::OnNotify(IDC_FOLDER_TREE, NM_RCLICK, &TreeHost::OnRightClick),
};

TreeHost::TreeHost(bool showContextMenu, bool fileSystemFoldersOnly)
    : win::Dialog(IDD_FOLDER_DIALOG), tree(showContextMenu, fileSystemFoldersOnly, true) {}

bool TreeHost::OnInitDialog() {
    UpdateData(false);
    return true;
}

void TreeHost::DoDataExchange(win::DataExchange& exchange) { exchange.Control(IDC_FOLDER_TREE, tree); }

bool TreeHost::HandleMessage(win::Message& message) { return win::Dispatch(*this, messageMap, message); }

LRESULT TreeHost::OnItemExpanding(NMHDR* header) { return tree.OnItemExpanding(header); }
LRESULT TreeHost::OnRightClick(NMHDR* header) { return tree.OnRightClick(header); }

}  // namespace fixture
