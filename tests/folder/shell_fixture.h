#pragma once
// Helpers for the shell tests: a message pump, real folders on disk, and a
// host dialog for a tree whose context menu the test dismisses.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "folder/ole_scope.h"
#include "folder/shell_folder_tree.h"
#include "temp_tree.h"
#include "win/dialog.h"

namespace fixture {

// Runs every queued message, through the dialog's keyboard handling.
void Pump(HWND dialog = nullptr);

// A fresh folder, removed with all it holds.
using TempDir = support::TempFolder;

void MakeDir(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
void WriteFile(const std::string& path);
std::string DesktopDirectory();
// A path in the code page as the tree takes it.
std::wstring Wide(const std::string& ansi);

// Puts the cursor on a point of a window's client area and waits until the
// system reports it there (a warp can be undone by a pointer event still on
// its way).
void MoveCursorTo(HWND window, POINT client);
POINT CentreOf(HWND tree, HTREEITEM item);
// A right click on a point of the tree (where the cursor must be too): the
// button comes up at once, so the tree sends NM_RCLICK rather than drag.
void RightClick(HWND tree, POINT client);

// Tree items, read through the control.
HTREEITEM Root(HWND tree);
HTREEITEM Child(HWND tree, HTREEITEM item);
HTREEITEM Next(HWND tree, HTREEITEM item);
HTREEITEM Selected(HWND tree);
std::vector<HTREEITEM> Children(HWND tree, HTREEITEM parent);
std::string Text(HWND tree, HTREEITEM item);
std::wstring WideText(HWND tree, HTREEITEM item);
UINT State(HWND tree, HTREEITEM item);
int ChildCount(HWND tree, HTREEITEM item);  // the item's cChildren
// The child whose id is the last element of the shell folder's id.
HTREEITEM FindSpecial(const ShellFolderTree& tree, HTREEITEM parent, int csidl);
HTREEITEM FindByPath(const ShellFolderTree& tree, HTREEITEM parent, const std::string& path);

// A tree that records the menus it was to show and dismisses them.
class TestTree : public ShellFolderTree {
public:
    using ShellFolderTree::ShellFolderTree;

    int menusShown = 0;
    int lastMenuItems = 0;
    HTREEITEM selectedWhenShown = nullptr;

protected:
    UINT TrackContextMenu(HMENU menu, POINT screenPoint) override;
};

// Template 26401 with nothing but a TestTree, its notifications forwarded.
class TreeHost : public win::Dialog {
public:
    TreeHost(bool showContextMenu, bool fileSystemFoldersOnly);

private:
    folder::OleScope ole;  // outlives the tree's shell objects

public:
    TestTree tree;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    bool HandleMessage(win::Message& message) override;

private:
    LRESULT OnItemExpanding(NMHDR* header);
    LRESULT OnRightClick(NMHDR* header);
    static const win::MessageHandler<TreeHost> messageMap[];
};

}  // namespace fixture
