#pragma once
// Our service over the Windows shell namespace: folder objects, parsed paths,
// one enumeration at a time that hands out item records, and an item's
// context menu. Id lists it hands out or takes back come from the shell
// allocator; records and id lists it hands out go back through FreeItem and
// FreeIdList.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

// One enumerated shell item; allocated from the shell allocator.
struct ShellItemInfo {
    IShellFolder* parentFolder;    // holds one reference
    ITEMIDLIST* relativeIdList;    // one element, relative to parentFolder
    ITEMIDLIST* absoluteIdList;    // relative to the desktop
    DWORD attributes;              // SFGAO_ bits, all of them asked for
    wchar_t displayName[MAX_PATH]; // SHGDN_NORMAL, exactly as the shell gives it
    int largeIcon;                 // system image list indices
    int largeOpenIcon;
    int smallIcon;
    int smallOpenIcon;
};

class ShellNamespaceService {
public:
    // Takes the shell allocator.
    ShellNamespaceService();
    // For a service without an allocator: it then parses no path and opens
    // no enumeration, so nothing is ever listed.
    explicit ShellNamespaceService(IMalloc* shellAllocator);
    ~ShellNamespaceService();
    ShellNamespaceService(const ShellNamespaceService&) = delete;
    ShellNamespaceService& operator=(const ShellNamespaceService&) = delete;

    void SetOwnerWindow(HWND window) { ownerWindow = window; }

    HIMAGELIST GetSystemImageList(bool smallIcons) const;
    // Null only without a desktop folder; the desktop for an empty path or
    // one that does not parse or bind. The caller releases it.
    IShellFolder* GetFolder(const std::wstring& path) const;
    // The desktop-relative id list of a path, or none for the empty path.
    bool GetIdList(const std::wstring& path, ITEMIDLIST*& idList) const;
    IShellFolder* BindToFolder(IShellFolder* parent, LPCITEMIDLIST relativeIdList) const;

    // folderIdList is borrowed until EndEnumeration.
    bool BeginEnumeration(IShellFolder* folder, LPCITEMIDLIST folderIdList, DWORD flags);
    // Null with end clear for an item without a record.
    ShellItemInfo* NextItem(bool& end);
    bool EndEnumeration();

    // The caller destroys the menu.
    HMENU BuildContextMenu(IShellFolder* folder, LPCITEMIDLIST relativeIdList, UINT flags) const;
    bool InvokeContextCommand(IShellFolder* folder, LPCITEMIDLIST relativeIdList, UINT commandId,
                              UINT flags) const;

    static LPCITEMIDLIST NextIdListItem(LPCITEMIDLIST item);
    // Whether the folder's name order puts its child and the first element
    // of a longer id list at the same place.
    bool IsSameItem(IShellFolder* folder, LPCITEMIDLIST child, LPCITEMIDLIST element) const;

    void FreeItem(ShellItemInfo* item) const;
    void FreeIdList(ITEMIDLIST* idList) const;

    // Records and id lists handed out by any service and not freed yet.
    static long LiveItems();
    static long LiveIdLists();

private:
    ITEMIDLIST* ParsePath(const std::wstring& path) const;
    ITEMIDLIST* CopyIdList(LPCITEMIDLIST first, LPCITEMIDLIST second) const;
    ShellItemInfo* BuildItem(LPCITEMIDLIST relativeIdList) const;
    void ReadDisplayName(LPCITEMIDLIST relativeIdList, wchar_t* name) const;
    IContextMenu* GetContextMenuObject(IShellFolder* folder, LPCITEMIDLIST relativeIdList) const;

    IMalloc* allocator = nullptr;
    HWND ownerWindow = nullptr;
    IEnumIDList* enumerator = nullptr;
    IShellFolder* enumeratedFolder = nullptr;
    LPCITEMIDLIST enumeratedIdList = nullptr;
    bool enumerating = false;
};
