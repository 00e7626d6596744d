#include "folder/shell_namespace_service.h"

#include <shellapi.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

// Leak checks count what the services hand out, over the whole process.
long liveItems = 0;
long liveIdLists = 0;

size_t IdListSize(LPCITEMIDLIST list) {
    size_t size = 0;
    if (!list) return 0;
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
    const int converted =
        length == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), name, MAX_PATH - 1);
    name[converted > 0 ? converted : 0] = L'\0';
}

// A STRRET_OFFSET name lies inside the id; it must not be read past its end.
void CopyNameInsideId(LPCITEMIDLIST id, UINT offset, wchar_t* name) {
    const UINT size = id->mkid.cb;
    const char* text = reinterpret_cast<const char*>(id) + offset;
    size_t room = offset < size ? size - offset : 0;
    if (room > static_cast<size_t>(MAX_PATH - 1)) room = MAX_PATH - 1;
    CopyAnsiName(text, room, name);
}

int SystemIconIndex(LPCITEMIDLIST absoluteIdList, UINT flags) {
    SHFILEINFOA info{};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(absoluteIdList), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags);
    return info.iIcon;
}

// Command ids 1 to 32767: an id minus one is the shell's command offset.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;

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

using folder::ComHolder;

ShellNamespaceService::ShellNamespaceService() {
    if (FAILED(SHGetMalloc(allocator.Out()))) allocator.Reset();
}

ShellNamespaceService::ShellNamespaceService(IMalloc* shellAllocator)
    : allocator(ComHolder<IMalloc>::Share(shellAllocator)) {}

ShellNamespaceService::~ShellNamespaceService() { EndEnumeration(); }

long ShellNamespaceService::LiveItems() { return liveItems; }
long ShellNamespaceService::LiveIdLists() { return liveIdLists; }

HIMAGELIST ShellNamespaceService::GetSystemImageList(bool smallIcons) const {
    SHFILEINFOA info{};
    DWORD_PTR list = SHGetFileInfoA("C:\\", 0, &info, sizeof info,
                                    SHGFI_SYSICONINDEX | (smallIcons ? SHGFI_SMALLICON : 0));
    return reinterpret_cast<HIMAGELIST>(list);
}

ComHolder<IShellFolder> ShellNamespaceService::GetFolder(const std::wstring& path) const {
    ComHolder<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Out())) || !desktop) return {};
    if (path.empty()) return desktop;
    const folder::ShellIdList parsed = Held(ParsePath(path));
    if (!parsed) return desktop;
    ComHolder<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(parsed.Get(), nullptr, IID_IShellFolder, folder.OutVoid())) || !folder)
        return desktop;
    return folder;
}

bool ShellNamespaceService::GetIdList(const std::wstring& path, ITEMIDLIST*& idList) const {
    idList = nullptr;
    if (path.empty()) return true;
    const folder::ShellIdList parsed = Held(ParsePath(path));
    if (!parsed) return false;
    idList = CopyIdList(parsed.Get(), nullptr);
    return idList != nullptr;
}

// The shell's own id list of a path, freed by the caller with the allocator.
ITEMIDLIST* ShellNamespaceService::ParsePath(const std::wstring& path) const {
    if (!allocator) return nullptr;
    std::wstring text = path;  // the call takes a writable string
    ComHolder<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Out())) || !desktop) return nullptr;
    LPITEMIDLIST parsed = nullptr;
    if (FAILED(desktop->ParseDisplayName(ownerWindow, nullptr, &text[0], nullptr, &parsed, nullptr))) return nullptr;
    return parsed;
}

ComHolder<IShellFolder> ShellNamespaceService::BindToFolder(IShellFolder* parent,
                                                           LPCITEMIDLIST relativeIdList) const {
    ComHolder<IShellFolder> folder;
    if (!parent || FAILED(parent->BindToObject(relativeIdList, nullptr, IID_IShellFolder, folder.OutVoid())))
        return {};
    return folder;
}

bool ShellNamespaceService::BeginEnumeration(IShellFolder* folder, LPCITEMIDLIST folderIdList, DWORD flags) {
    if (enumerating || !allocator || !folder) return false;
    ComHolder<IEnumIDList> items;
    if (FAILED(folder->EnumObjects(ownerWindow, flags, items.Out()))) return false;
    // A folder may report success and give no enumerator: it has no items.
    if (items) items->Reset();
    enumerator = std::move(items);
    enumeratedFolder = ComHolder<IShellFolder>::Share(folder);
    enumeratedIdList = folderIdList;
    enumerating = true;
    return true;
}

ShellItemInfo* ShellNamespaceService::NextItem(bool& end) {
    end = true;
    if (!enumerating || !enumerator) return nullptr;
    folder::ShellIdList fetched(allocator.Get());
    ULONG count = 0;
    if (enumerator->Next(1, fetched.Out(), &count) != S_OK || !fetched) return nullptr;
    end = false;
    return BuildItem(fetched.Get());
}

bool ShellNamespaceService::EndEnumeration() {
    if (!enumerating) return false;
    enumerator.Reset();
    enumeratedFolder.Reset();
    enumeratedIdList = nullptr;
    enumerating = false;
    return true;
}

ShellItemInfo* ShellNamespaceService::BuildItem(LPCITEMIDLIST relativeIdList) const {
    DWORD attributes = 0xFFFFFFFF;
    LPCITEMIDLIST items[] = {relativeIdList};
    if (FAILED(enumeratedFolder->GetAttributesOf(1, items, &attributes))) return nullptr;

    void* memory = allocator->Alloc(sizeof(ShellItemInfo));
    if (!memory) return nullptr;
    auto* item = new (memory) ShellItemInfo{};
    ++liveItems;
    item->attributes = attributes;
    // The record holds a reference of its own, which FreeItem gives back.
    item->parentFolder = enumeratedFolder.Get();
    item->parentFolder->AddRef();
    item->relativeIdList = CopyIdList(relativeIdList, nullptr);
    item->absoluteIdList = CopyIdList(enumeratedIdList, relativeIdList);
    if (item->relativeIdList && item->absoluteIdList) ReadDisplayName(relativeIdList, item->displayName);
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
    case STRRET_WSTR: {
        const folder::TaskMemText shellText(text.pOleStr);
        lstrcpynW(name, shellText.Get(), MAX_PATH);
        break;
    }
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

void ShellNamespaceService::FreeIdList(ITEMIDLIST* idList) const {
    if (!idList) return;
    allocator->Free(idList);
    --liveIdLists;
}

void ShellNamespaceService::FreeItem(ShellItemInfo* item) const {
    if (!item) return;
    if (item->parentFolder) item->parentFolder->Release();
    FreeIdList(item->relativeIdList);
    FreeIdList(item->absoluteIdList);
    allocator->Free(item);
    --liveItems;
}

LPCITEMIDLIST ShellNamespaceService::NextIdListItem(LPCITEMIDLIST item) {
    if (!item || item->mkid.cb == 0) return nullptr;
    auto next = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(item) + item->mkid.cb);
    return next->mkid.cb == 0 ? nullptr : next;
}

bool ShellNamespaceService::IsSameItem(IShellFolder* folder, LPCITEMIDLIST child, LPCITEMIDLIST element) const {
    if (!folder || !allocator || !element || element->mkid.cb == 0) return false;
    // The folder compares whole lists: the element alone, as a list of one.
    const UINT size = element->mkid.cb;
    const folder::ShellIdList single = Held(static_cast<ITEMIDLIST*>(allocator->Alloc(size + sizeof(USHORT))));
    if (!single) return false;
    auto* bytes = reinterpret_cast<BYTE*>(single.Get());
    std::memcpy(bytes, element, size);
    std::memset(bytes + size, 0, sizeof(USHORT));
    HRESULT order = folder->CompareIDs(0, child, single.Get());
    return SUCCEEDED(order) && HRESULT_CODE(order) == 0;
}

ComHolder<IContextMenu> ShellNamespaceService::GetContextMenuObject(IShellFolder* folder,
                                                                   LPCITEMIDLIST relativeIdList) const {
    ComHolder<IContextMenu> menu;
    if (!folder) return {};
    LPCITEMIDLIST items[] = {relativeIdList};
    if (FAILED(folder->GetUIObjectOf(ownerWindow, 1, items, IID_IContextMenu, nullptr, menu.OutVoid()))) return {};
    return menu;
}

HMENU ShellNamespaceService::BuildContextMenu(IShellFolder* folder, LPCITEMIDLIST relativeIdList,
                                              UINT flags) const {
    const ComHolder<IContextMenu> object = GetContextMenuObject(folder, relativeIdList);
    return object ? FillMenu(object.Get(), flags) : nullptr;
}

// The shell object is asked afresh and fills a fresh menu, so the ids match
// those of the menu that was shown.
bool ShellNamespaceService::InvokeContextCommand(IShellFolder* folder, LPCITEMIDLIST relativeIdList,
                                                 UINT commandId, UINT flags) const {
    if (commandId < kFirstCommand) return false;
    const ComHolder<IContextMenu> object = GetContextMenuObject(folder, relativeIdList);
    if (!object) return false;
    HMENU menu = FillMenu(object.Get(), flags);
    bool invoked = false;
    if (menu) {
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof command;
        command.hwnd = ownerWindow;
        command.lpVerb = MAKEINTRESOURCEA(commandId - kFirstCommand);
        command.nShow = SW_SHOWNORMAL;
        invoked = SUCCEEDED(object->InvokeCommand(&command));
        DestroyMenu(menu);
    }
    return invoked;
}
