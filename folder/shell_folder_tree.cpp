#include "folder/shell_folder_tree.h"

#include <cstring>

#include "win/wait_cursor.h"

namespace {

constexpr DWORD kEnumeratedKinds = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
constexpr UINT kHitOnRow = TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT;

bool HasAll(DWORD attributes, DWORD bits) { return (attributes & bits) == bits; }

bool SameId(LPCITEMIDLIST first, LPCITEMIDLIST second) {
    return first->mkid.cb == second->mkid.cb && std::memcmp(first, second, first->mkid.cb) == 0;
}

}  // namespace

ShellFolderTree::ShellFolderTree(bool showContextMenu, bool fileSystemFoldersOnly, bool shellOwnerWindow)
    : showContextMenu(showContextMenu),
      fileSystemFoldersOnly(fileSystemFoldersOnly),
      shellOwnerWindow(shellOwnerWindow) {}

// The window has gone with its dialog before the dialog's members do: only
// the records are left to free.
ShellFolderTree::~ShellFolderTree() { FreeItems(); }

void ShellFolderTree::Attach(HWND handle) {
    win::Window::Attach(handle);
    UpdateOwnerWindow();
}

void ShellFolderTree::UpdateOwnerWindow() { shell.SetOwnerWindow(shellOwnerWindow ? hwnd : nullptr); }

bool ShellFolderTree::SetRootFolder(const std::wstring& path) {
    if (!hwnd || !IsWindow(hwnd)) return false;
    UpdateOwnerWindow();
    HIMAGELIST images = shell.GetSystemImageList(true);
    if (!images) return false;
    Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));

    IShellFolder* folder = shell.GetFolder(path);
    if (!folder) return false;
    ITEMIDLIST* idList = nullptr;
    if (!shell.GetIdList(path, idList)) {
        folder->Release();
        return false;
    }
    DeleteAllItems();
    InsertChildren(TVI_ROOT, folder, idList);
    folder->Release();
    shell.FreeIdList(idList);
    SortChildren(TVI_ROOT);
    return true;
}

void ShellFolderTree::DeleteAllItems() {
    Send(TVM_SELECTITEM, TVGN_CARET, 0);
    Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    FreeItems();
}

void ShellFolderTree::FreeItems() {
    for (ShellItemInfo* item : items) shell.FreeItem(item);
    items.clear();
}

bool ShellFolderTree::InsertChildren(HTREEITEM parentItem, IShellFolder* folder, LPCITEMIDLIST folderIdList) {
    win::WaitCursor wait;
    if (!shell.BeginEnumeration(folder, folderIdList, kEnumeratedKinds)) return false;
    for (;;) {
        bool end = false;
        ShellItemInfo* item = shell.NextItem(end);
        if (end) break;
        if (!item) continue;
        if (IsListed(item->attributes))
            InsertItem(parentItem, item);
        else
            shell.FreeItem(item);
    }
    shell.EndEnumeration();
    return true;
}

// File-system folders, and the virtual folders that lead to some.
bool ShellFolderTree::IsListed(DWORD attributes) const {
    if (fileSystemFoldersOnly)
        return HasAll(attributes, SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER) ||
               HasAll(attributes, SFGAO_FILESYSTEM | SFGAO_FOLDER);
    return (attributes & (SFGAO_HASSUBFOLDER | SFGAO_FOLDER)) != 0;
}

// The expand button comes from the attributes alone, before any child exists.
void ShellFolderTree::InsertItem(HTREEITEM parentItem, ShellItemInfo* item) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = item->displayName;
    insert.item.iImage = item->smallIcon;
    insert.item.iSelectedImage = item->smallOpenIcon;
    insert.item.lParam = reinterpret_cast<LPARAM>(item);
    if (item->attributes & (SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR)) {
        insert.item.mask |= TVIF_CHILDREN;
        insert.item.cChildren = 1;
    }
    if (SendMessageW(hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)) == 0) {
        shell.FreeItem(item);
        return;
    }
    items.push_back(item);
}

void ShellFolderTree::SortChildren(HTREEITEM parentItem) {
    TVSORTCB sort{};
    sort.hParent = parentItem;
    sort.lpfnCompare = CompareItems;
    sort.lParam = 0;
    Send(TVM_SORTCHILDRENCB, FALSE, reinterpret_cast<LPARAM>(&sort));
}

// The folder's own name order; a failed comparison counts as equal.
int CALLBACK ShellFolderTree::CompareItems(LPARAM first, LPARAM second, LPARAM) {
    auto* one = reinterpret_cast<const ShellItemInfo*>(first);
    auto* other = reinterpret_cast<const ShellItemInfo*>(second);
    if (!one || !other) return 0;
    HRESULT order = one->parentFolder->CompareIDs(0, one->relativeIdList, other->relativeIdList);
    if (FAILED(order)) return 0;
    return static_cast<short>(static_cast<unsigned short>(HRESULT_CODE(order)));
}

// A folder is enumerated on its first expansion only and never refreshed;
// one in which it finds nothing to list loses its expand button.
LRESULT ShellFolderTree::OnItemExpanding(NMHDR* header) {
    auto* change = reinterpret_cast<NMTREEVIEWA*>(header);
    if (change->itemNew.state & TVIS_EXPANDEDONCE) return 0;
    HTREEITEM expanded = change->itemNew.hItem;
    FillChildren(expanded, reinterpret_cast<const ShellItemInfo*>(change->itemNew.lParam));
    if (!Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(expanded))) RemoveExpandButton(expanded);
    return 0;
}

void ShellFolderTree::FillChildren(HTREEITEM parentItem, const ShellItemInfo* item) {
    if (!item) return;
    win::WaitCursor wait;
    IShellFolder* folder = shell.BindToFolder(item->parentFolder, item->relativeIdList);
    if (!folder) return;
    InsertChildren(parentItem, folder, item->absoluteIdList);
    folder->Release();  // the children's records hold their own references
    SortChildren(parentItem);
}

void ShellFolderTree::RemoveExpandButton(HTREEITEM item) {
    TVITEMA leaf{};
    leaf.mask = TVIF_HANDLE | TVIF_CHILDREN;
    leaf.hItem = item;
    leaf.cChildren = 0;
    Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&leaf));
}

LRESULT ShellFolderTree::OnRightClick(NMHDR*) {
    if (!showContextMenu) return 0;
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return 0;
    ScreenToClient(hwnd, &cursor);
    TVHITTESTINFO hit{};
    hit.pt = cursor;
    auto item = reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (!item || !(hit.flags & kHitOnRow)) return 0;
    // The selection follows the click even when the menu is then dismissed.
    Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    ShowContextMenu(item, hit.pt);
    return 0;
}

// Only IContextMenu is used: no menu messages go to the shell object.
void ShellFolderTree::ShowContextMenu(HTREEITEM item, POINT clientPoint) {
    const ShellItemInfo* info = GetItemInfo(item);
    if (!info) return;
    HMENU menu = shell.BuildContextMenu(info->parentFolder, info->relativeIdList, CMF_EXPLORE);
    if (!menu) return;
    POINT screenPoint = clientPoint;
    ClientToScreen(hwnd, &screenPoint);
    UINT command = TrackContextMenu(menu, screenPoint);
    if (command != 0) shell.InvokeContextCommand(info->parentFolder, info->relativeIdList, command, CMF_EXPLORE);
    DestroyMenu(menu);
}

UINT ShellFolderTree::TrackContextMenu(HMENU menu, POINT screenPoint) {
    return static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, hwnd, nullptr));
}

// Walks down from the top level, one id-list element per level; the
// expansions made on the way stay when the walk fails.
bool ShellFolderTree::SelectPath(const std::wstring& path) {
    if (path.empty()) return true;
    ITEMIDLIST* ids = nullptr;
    if (!shell.GetIdList(path, ids)) return false;
    bool found = false;
    auto level = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (LPCITEMIDLIST id = ids; id;) {
        LPCITEMIDLIST next = ShellNamespaceService::NextIdListItem(id);
        HTREEITEM match = FindChild(level, id);
        found = match != nullptr;
        if (!match) break;
        if (!next) {
            Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(match));
            Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(match));
            break;
        }
        Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(match));
        level = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(match)));
        id = next;
    }
    shell.FreeIdList(ids);
    return found;
}

// The id the parent's enumeration gave is matched byte for byte; failing
// that, an item its folder compares as the same one: an id also carries
// times, and parsing a path reads, and so touches, the folders on the way.
HTREEITEM ShellFolderTree::FindChild(HTREEITEM first, LPCITEMIDLIST id) const {
    for (HTREEITEM item = first; item; item = NextSibling(item)) {
        const ShellItemInfo* info = GetItemInfo(item);
        if (info && SameId(info->relativeIdList, id)) return item;
    }
    for (HTREEITEM item = first; item; item = NextSibling(item)) {
        const ShellItemInfo* info = GetItemInfo(item);
        if (info && shell.IsSameItem(info->parentFolder, info->relativeIdList, id)) return item;
    }
    return nullptr;
}

HTREEITEM ShellFolderTree::NextSibling(HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
}

const ShellItemInfo* ShellFolderTree::GetItemInfo(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMA data{};
    data.mask = TVIF_HANDLE | TVIF_PARAM;
    data.hItem = item;
    if (!Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
    return reinterpret_cast<const ShellItemInfo*>(data.lParam);
}

std::wstring ShellFolderTree::GetItemPath(HTREEITEM item) const {
    const ShellItemInfo* info = GetItemInfo(item);
    if (!info) return {};
    wchar_t path[MAX_PATH] = L"";
    if (!SHGetPathFromIDListW(info->absoluteIdList, path)) return {};
    return path;
}

// Clearing WS_VISIBLE without repositioning keeps the tree on the screen but
// stops its painting; calls nest, the last TRUE paints once.
void ShellFolderTree::EnableRedraw(bool enable) {
    if (!enable) {
        if (redrawSuspendCount == 0) SetWindowLongPtrA(hwnd, GWL_STYLE, Style() & ~static_cast<LONG_PTR>(WS_VISIBLE));
        ++redrawSuspendCount;
        return;
    }
    if (redrawSuspendCount > 0) --redrawSuspendCount;
    if (redrawSuspendCount != 0) return;
    SetWindowLongPtrA(hwnd, GWL_STYLE, Style() | WS_VISIBLE);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}
