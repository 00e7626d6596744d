/*
 * Walks the shell namespace through COM folder objects and hands out item records and id lists
 * copied into memory from the shell allocator. An enumeration runs from BeginEnumeration through
 * NextItem, until that sets end, to EndEnumeration; in between, the folder, its id list and the
 * enumerator are kept as members, and the private methods that build a record read them there. Two
 * process-wide counters rise with each record and copied list and fall when these are freed.
 * Context menus keep no state: building a menu and invoking a command each ask the folder for a
 * new shell object.
 */
#include "folder/shell_namespace_service.h"

#include <shellapi.h>

#include <cstring>
#include <new>

namespace {

// Leak checks count what the services hand out, over the whole process.
long liveItems = 0;
// Counts the lists CopyIdList makes. A list from ParsePath goes straight back to the allocator and
// never enters this count.
long liveIdLists = 0;

// Sums the elements without the terminator, so that CopyIdList can put two lists end to end and
// add one terminator itself. Elements of 20 and 14 bytes give 34; a null list and an empty one
// both give 0.
size_t IdListSize(LPCITEMIDLIST list) {
    size_t size = 0;
    if (!list) return 0;
    // An element begins with its size, cb, which includes the size field itself, so adding cb
    // leads to the next element. A cb of 0 is the terminator.
    for (auto* at = reinterpret_cast<const BYTE*>(list);
         reinterpret_cast<LPCITEMIDLIST>(at)->mkid.cb != 0;
         at += reinterpret_cast<LPCITEMIDLIST>(at)->mkid.cb) {
        size += reinterpret_cast<LPCITEMIDLIST>(at)->mkid.cb;
    }
    return size;
}

// A name in the code page's bytes, ended by its NUL or at `room`.
void CopyAnsiName(const char* text, size_t room, wchar_t* name) {
    size_t length = 0;
    while (length < room && text[length] != '\0') ++length;
    // The length leaves out the NUL, so the conversion writes none; the limit of MAX_PATH - 1
    // keeps a place for the one set below. The call treats a length of 0 as an error, hence the
    // shortcut.
    const int converted =
        length == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), name, MAX_PATH - 1);
    // A failed conversion returns 0 and leaves the empty name, which makes BuildItem drop the
    // item.
    name[converted > 0 ? converted : 0] = L'\0';
}

// A STRRET_OFFSET name lies inside the id; it must not be read past its end.
void CopyNameInsideId(LPCITEMIDLIST id, UINT offset, wchar_t* name) {
    const UINT size = id->mkid.cb;
    const char* text = reinterpret_cast<const char*>(id) + offset;
    // A 40-byte id with offset 12 leaves 28 bytes to search. An offset at or past the end gives 0
    // instead of wrapping round, and the name comes out empty without a byte being read.
    size_t room = offset < size ? size - offset : 0;
    if (room > static_cast<size_t>(MAX_PATH - 1)) room = MAX_PATH - 1;
    CopyAnsiName(text, room, name);
}

int SystemIconIndex(LPCITEMIDLIST absoluteIdList, UINT flags) {
    SHFILEINFOA info{};
    // SHGFI_PIDL makes the call take its first argument as an id list instead of a path; the list
    // has to start at the desktop.
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(absoluteIdList), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags);
    return info.iIcon;
}

// Command ids 1 to 32767: an id minus one is the shell's command offset.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;

// The caller destroys the menu it gets. When the shell object fails to fill it, the menu is
// destroyed here and the caller gets null.
HMENU FillMenu(IContextMenu* object, UINT flags) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    if (FAILED(object->QueryContextMenu(menu, 0, kFirstCommand, kLastCommand, flags))) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

}  // namespace

ShellNamespaceService::ShellNamespaceService() {
    // ParsePath and BeginEnumeration test for this null and refuse, so CopyIdList and BuildItem
    // are reached only with an allocator.
    if (FAILED(SHGetMalloc(&allocator))) allocator = nullptr;
}

ShellNamespaceService::ShellNamespaceService(IMalloc* shellAllocator) : allocator(shellAllocator) {
    // Takes a reference of its own, since the destructor releases one; SHGetMalloc in the other
    // constructor already returns a counted pointer.
    if (allocator) allocator->AddRef();
}

ShellNamespaceService::~ShellNamespaceService() {
    // Gives back the folder and enumerator of an enumeration the caller left open.
    EndEnumeration();
    if (allocator) allocator->Release();
}

long ShellNamespaceService::LiveItems() { return liveItems; }
long ShellNamespaceService::LiveIdLists() { return liveIdLists; }

HIMAGELIST ShellNamespaceService::GetSystemImageList(bool smallIcons) const {
    SHFILEINFOA info{};
    // With SHGFI_SYSICONINDEX the return value is the system image list itself; the drive root is
    // only a path to ask about. The list belongs to the system, so the caller must not destroy it.
    DWORD_PTR list = SHGetFileInfoA("C:\\", 0, &info, sizeof info,
                                    SHGFI_SYSICONINDEX | (smallIcons ? SHGFI_SMALLICON : 0));
    return reinterpret_cast<HIMAGELIST>(list);
}

IShellFolder* ShellNamespaceService::GetFolder(const std::wstring& path) const {
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
    if (path.empty()) return desktop;
    ITEMIDLIST* parsed = ParsePath(path);
    if (!parsed) return desktop;
    IShellFolder* folder = nullptr;
    HRESULT bound = desktop->BindToObject(parsed, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    // This list was never counted, so it bypasses FreeIdList, which would lower liveIdLists.
    allocator->Free(parsed);
    if (FAILED(bound) || !folder) return desktop;
    desktop->Release();
    return folder;
}

bool ShellNamespaceService::GetIdList(const std::wstring& path, ITEMIDLIST*& idList) const {
    idList = nullptr;
    // Success with a null list stands for the desktop, so callers must tell failure by the return
    // value, not by the pointer.
    if (path.empty()) return true;
    ITEMIDLIST* parsed = ParsePath(path);
    if (!parsed) return false;
    // A counted copy replaces the shell's list, so the caller can return it through FreeIdList
    // like the lists in a record.
    idList = CopyIdList(parsed, nullptr);
    allocator->Free(parsed);
    return idList != nullptr;
}

// The shell's own id list of a path, freed by the caller with the allocator.
ITEMIDLIST* ShellNamespaceService::ParsePath(const std::wstring& path) const {
    if (!allocator) return nullptr;
    std::wstring text = path;  // the call takes a writable string
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
    LPITEMIDLIST parsed = nullptr;
    HRESULT result = desktop->ParseDisplayName(ownerWindow, nullptr, &text[0], nullptr, &parsed, nullptr);
    desktop->Release();
    if (FAILED(result)) return nullptr;
    return parsed;
}

// The caller releases the folder. Unlike GetFolder, a failure gives null and does not fall back to
// the desktop.
IShellFolder* ShellNamespaceService::BindToFolder(IShellFolder* parent, LPCITEMIDLIST relativeIdList) const {
    IShellFolder* folder = nullptr;
    if (!parent) return nullptr;
    if (FAILED(parent->BindToObject(relativeIdList, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
        return nullptr;
    return folder;
}

bool ShellNamespaceService::BeginEnumeration(IShellFolder* folder, LPCITEMIDLIST folderIdList, DWORD flags) {
    // A second call while an enumeration is open fails and leaves the open one untouched.
    if (enumerating || !allocator || !folder) return false;
    IEnumIDList* items = nullptr;
    if (FAILED(folder->EnumObjects(ownerWindow, flags, &items))) return false;
    // A folder may report success and give no enumerator: it has no items.
    if (items) items->Reset();
    // NextItem still asks the folder for attributes and names after the caller may have released
    // its own reference.
    folder->AddRef();
    enumerator = items;
    enumeratedFolder = folder;
    enumeratedIdList = folderIdList;
    // This flag, not the enumerator, marks an open enumeration: a folder without items has a null
    // enumerator and must still be ended.
    enumerating = true;
    return true;
}

// There are three outcomes: a record with end clear; null with end clear, where the caller can go
// on to the next item; and null with end set, at the end, on an error or with no enumeration open.
ShellItemInfo* ShellNamespaceService::NextItem(bool& end) {
    end = true;
    if (!enumerating || !enumerator) return nullptr;
    LPITEMIDLIST fetched = nullptr;
    ULONG count = 0;
    HRESULT result = enumerator->Next(1, &fetched, &count);
    // Next answers S_FALSE when no item is left, which SUCCEEDED would let through, so the test is
    // for S_OK exactly.
    if (result != S_OK || !fetched) {
        if (fetched) allocator->Free(fetched);
        return nullptr;
    }
    end = false;
    ShellItemInfo* item = BuildItem(fetched);
    // The record holds copies, so the shell's list is freed whether or not a record was built.
    allocator->Free(fetched);
    return item;
}

// Records handed out before stay usable, as each has its own folder reference and list copies. A
// call with nothing open returns false and changes nothing.
bool ShellNamespaceService::EndEnumeration() {
    if (!enumerating) return false;
    if (enumerator) enumerator->Release();
    enumeratedFolder->Release();
    enumerator = nullptr;
    enumeratedFolder = nullptr;
    enumeratedIdList = nullptr;
    enumerating = false;
    return true;
}

ShellItemInfo* ShellNamespaceService::BuildItem(LPCITEMIDLIST relativeIdList) const {
    // The mask is input and output: set bits ask for attributes, and the folder leaves set those
    // the item has.
    DWORD attributes = 0xFFFFFFFF;
    LPCITEMIDLIST items[] = {relativeIdList};
    if (FAILED(enumeratedFolder->GetAttributesOf(1, items, &attributes))) return nullptr;

    void* memory = allocator->Alloc(sizeof(ShellItemInfo));
    if (!memory) return nullptr;
    // The zeroed record can go to FreeItem at any later step: its null pointers are skipped there,
    // and its empty name means failure below.
    auto* item = new (memory) ShellItemInfo{};
    ++liveItems;
    item->attributes = attributes;
    item->parentFolder = enumeratedFolder;
    enumeratedFolder->AddRef();
    item->relativeIdList = CopyIdList(relativeIdList, nullptr);
    // The folder's list comes first: 34 bytes of folder and 20 of item make 54 plus the
    // terminator. A null folder list, for the desktop, leaves just the item.
    item->absoluteIdList = CopyIdList(enumeratedIdList, relativeIdList);
    if (item->relativeIdList && item->absoluteIdList) ReadDisplayName(relativeIdList, item->displayName);
    // Catches both failures at once: if a list copy failed, the name was never read and is still
    // empty.
    if (item->displayName[0] == L'\0') {
        FreeItem(item);
        return nullptr;
    }
    item->smallIcon = SystemIconIndex(item->absoluteIdList, SHGFI_SMALLICON);
    item->smallOpenIcon = SystemIconIndex(item->absoluteIdList, SHGFI_SMALLICON | SHGFI_OPENICON);
    item->largeIcon = SystemIconIndex(item->absoluteIdList, 0);
    item->largeOpenIcon = SystemIconIndex(item->absoluteIdList, SHGFI_OPENICON);
    return item;
}

// Leaves the empty name when the shell gives none.
void ShellNamespaceService::ReadDisplayName(LPCITEMIDLIST relativeIdList, wchar_t* name) const {
    name[0] = L'\0';
    STRRET text{};
    if (FAILED(enumeratedFolder->GetDisplayNameOf(relativeIdList, SHGDN_NORMAL, &text))) return;
    switch (text.uType) {
    // The type says where the name lies and who frees it. This string was allocated for the caller
    // and is freed after the copy; the other two forms lie in the id or in text itself.
    case STRRET_WSTR:
        lstrcpynW(name, text.pOleStr, MAX_PATH);
        CoTaskMemFree(text.pOleStr);
        break;
    case STRRET_OFFSET:
        CopyNameInsideId(relativeIdList, text.uOffset, name);
        break;
    case STRRET_CSTR:
        CopyAnsiName(text.cStr, MAX_PATH - 1, name);
        break;
    default:
        break;
    }
}

// Either list may be null or empty; with both empty the result is a lone terminator, a valid list
// for the desktop. Null means that the allocation failed.
ITEMIDLIST* ShellNamespaceService::CopyIdList(LPCITEMIDLIST first, LPCITEMIDLIST second) const {
    const size_t firstSize = IdListSize(first);
    const size_t secondSize = IdListSize(second);
    auto* copy = static_cast<BYTE*>(allocator->Alloc(firstSize + secondSize + sizeof(USHORT)));
    if (!copy) return nullptr;
    if (firstSize) std::memcpy(copy, first, firstSize);
    if (secondSize) std::memcpy(copy + firstSize, second, secondSize);
    std::memset(copy + firstSize + secondSize, 0, sizeof(USHORT));
    ++liveIdLists;
    return reinterpret_cast<ITEMIDLIST*>(copy);
}

// Takes lists made by CopyIdList, whose count it lowers again.
void ShellNamespaceService::FreeIdList(ITEMIDLIST* idList) const {
    if (!idList) return;
    allocator->Free(idList);
    --liveIdLists;
}

// Also takes the half-built record of a failed BuildItem. The lists go before the record, because
// the pointers to them are stored in it.
void ShellNamespaceService::FreeItem(ShellItemInfo* item) const {
    if (!item) return;
    if (item->parentFolder) item->parentFolder->Release();
    FreeIdList(item->relativeIdList);
    FreeIdList(item->absoluteIdList);
    allocator->Free(item);
    --liveItems;
}

// The result points into the same list and lives no longer than it. Null, an empty list and the
// last element all give null, which ends a loop.
LPCITEMIDLIST ShellNamespaceService::NextIdListItem(LPCITEMIDLIST item) {
    if (!item || item->mkid.cb == 0) return nullptr;
    auto next = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(item) + item->mkid.cb);
    return next->mkid.cb == 0 ? nullptr : next;
}

bool ShellNamespaceService::IsSameItem(IShellFolder* folder, LPCITEMIDLIST child, LPCITEMIDLIST element) const {
    if (!folder || !allocator || !element || element->mkid.cb == 0) return false;
    // The folder compares whole lists: the element alone, as a list of one.
    const UINT size = element->mkid.cb;
    // The element sits inside a longer list with more elements behind it, so a copy gets a
    // terminator right after its bytes.
    auto* single = static_cast<BYTE*>(allocator->Alloc(size + sizeof(USHORT)));
    if (!single) return false;
    std::memcpy(single, element, size);
    std::memset(single + size, 0, sizeof(USHORT));
    HRESULT order = folder->CompareIDs(0, child, reinterpret_cast<LPCITEMIDLIST>(single));
    allocator->Free(single);
    // The order is in the low 16 bits of a successful result, 0 meaning equal, so an error code
    // has to be ruled out first.
    return SUCCEEDED(order) && HRESULT_CODE(order) == 0;
}

IContextMenu* ShellNamespaceService::GetContextMenuObject(IShellFolder* folder,
                                                         LPCITEMIDLIST relativeIdList) const {
    IContextMenu* menu = nullptr;
    if (!folder) return nullptr;
    LPCITEMIDLIST items[] = {relativeIdList};
    if (FAILED(folder->GetUIObjectOf(ownerWindow, 1, items, IID_IContextMenu, nullptr,
                                     reinterpret_cast<void**>(&menu))))
        return nullptr;
    return menu;
}

HMENU ShellNamespaceService::BuildContextMenu(IShellFolder* folder, LPCITEMIDLIST relativeIdList,
                                              UINT flags) const {
    IContextMenu* object = GetContextMenuObject(folder, relativeIdList);
    if (!object) return nullptr;
    HMENU menu = FillMenu(object, flags);
    object->Release();
    return menu;
}

// The shell object is asked afresh and fills a fresh menu, so the ids match
// those of the menu that was shown.
bool ShellNamespaceService::InvokeContextCommand(IShellFolder* folder, LPCITEMIDLIST relativeIdList,
                                                 UINT commandId, UINT flags) const {
    // A popup menu returns 0 when nothing was chosen, and subtracting one from it would wrap
    // round.
    if (commandId < kFirstCommand) return false;
    IContextMenu* object = GetContextMenuObject(folder, relativeIdList);
    if (!object) return false;
    // The flags must equal those given to BuildContextMenu, since other flags can bring other
    // commands and shift the ids.
    HMENU menu = FillMenu(object, flags);
    bool invoked = false;
    if (menu) {
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof command;
        command.hwnd = ownerWindow;
        // The command goes as a number in place of a verb string: id 18 is sent as offset 17.
        command.lpVerb = MAKEINTRESOURCEA(commandId - kFirstCommand);
        command.nShow = SW_SHOWNORMAL;
        invoked = SUCCEEDED(object->InvokeCommand(&command));
        DestroyMenu(menu);
    }
    object->Release();
    return invoked;
}
