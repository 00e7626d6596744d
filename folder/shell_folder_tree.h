#pragma once
// A tree-view control showing the shell namespace: the children of a root
// folder at the top, each folder filled on its first expansion, shell names,
// icons and order, the shell's context menu on a right click. The parent
// forwards TVN_ITEMEXPANDING and NM_RCLICK to OnItemExpanding and
// OnRightClick.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "folder/shell_namespace_service.h"
#include "win/window.h"

class ShellFolderTree : public win::Window {
public:
    ShellFolderTree(bool showContextMenu, bool fileSystemFoldersOnly, bool shellOwnerWindow);
    ~ShellFolderTree() override;

    void Attach(HWND handle) override;

    // Paths are wide: a folder whose path the code page cannot hold is one
    // like any other.
    bool SetRootFolder(const std::wstring& path);
    bool InsertChildren(HTREEITEM parentItem, IShellFolder* folder, LPCITEMIDLIST folderIdList);
    void SortChildren(HTREEITEM parentItem);
    bool SelectPath(const std::wstring& path);
    std::wstring GetItemPath(HTREEITEM item) const;
    void EnableRedraw(bool enable);

    LRESULT OnItemExpanding(NMHDR* header);
    LRESULT OnRightClick(NMHDR* header);

    // The record behind an item, or null.
    const ShellItemInfo* GetItemInfo(HTREEITEM item) const;

protected:
    // Shows the menu and returns the chosen command, 0 when it was dismissed.
    virtual UINT TrackContextMenu(HMENU menu, POINT screenPoint);

private:
    bool IsListed(DWORD attributes) const;
    void InsertItem(HTREEITEM parentItem, ShellItemInfo* item);
    void FillChildren(HTREEITEM parentItem, const ShellItemInfo* item);
    void RemoveExpandButton(HTREEITEM item);
    void DeleteAllItems();
    void FreeItems();
    HTREEITEM FindChild(HTREEITEM first, LPCITEMIDLIST id) const;
    HTREEITEM NextSibling(HTREEITEM item) const;
    void ShowContextMenu(HTREEITEM item, POINT clientPoint);
    void UpdateOwnerWindow();
    static int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM);

    ShellNamespaceService shell;
    bool showContextMenu;
    bool fileSystemFoldersOnly;
    bool shellOwnerWindow;
    int redrawSuspendCount = 0;
    // Every record an item carries; freed when the items go and with the tree.
    std::vector<ShellItemInfo*> items;
};
