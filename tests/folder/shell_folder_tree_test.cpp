#include <doctest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "shell_fixture.h"

using namespace fixture;

namespace {

// A tree host filled from the desktop.
struct DesktopTree {
    explicit DesktopTree(bool showContextMenu = true, bool fileSystemFoldersOnly = true)
        : host(showContextMenu, fileSystemFoldersOnly) {
        REQUIRE(host.Create());
        REQUIRE(host.tree.SetRootFolder(L""));
    }
    HWND Tree() const { return host.tree.Handle(); }
    HTREEITEM Computer() const { return FindSpecial(host.tree, nullptr, CSIDL_DRIVES); }
    HTREEITEM DriveC() const {
        HTREEITEM computer = Computer();
        TreeView_Expand(Tree(), computer, TVE_EXPAND);
        return FindByPath(host.tree, computer, "C:\\");
    }
    std::vector<std::string> ChildTexts(HTREEITEM parent) const {
        std::vector<std::string> texts;
        for (HTREEITEM item : Children(Tree(), parent)) texts.push_back(Text(Tree(), item));
        return texts;
    }
    bool Lists(HTREEITEM parent, const std::string& path) const {
        return FindByPath(host.tree, parent, path) != nullptr;
    }

    win::Modeless<TreeHost> host;
};

// A file on the desktop, deleted at the end.
struct DesktopFile {
    explicit DesktopFile(std::string path) : path(std::move(path)) { WriteFile(this->path); }
    ~DesktopFile() { DeleteFileA(path.c_str()); }
    std::string path;
};

// Parsing a path then reads the folder, and its id's access time changes.
void SetOldAccessTime(const std::string& path) {
    HANDLE folder = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    REQUIRE(folder != INVALID_HANDLE_VALUE);
    SYSTEMTIME old{2001, 1, 0, 1, 12, 0, 0, 0};
    FILETIME time{};
    SystemTimeToFileTime(&old, &time);
    CHECK(SetFileTime(folder, nullptr, &time, nullptr));
    CloseHandle(folder);
}

}  // namespace

TEST_CASE("the desktop lists the file-system folders and the folders that lead to them") {
    TempDir plain("tolvaan-folder-", DesktopDirectory());
    TempDir hidden("tolvaan-folder-", DesktopDirectory());
    SetFileAttributesA(hidden.Path().c_str(), FILE_ATTRIBUTE_HIDDEN);
    DesktopFile file(DesktopDirectory() + "\\tolvaan-note.txt");

    SUBCASE("folders only") {
        DesktopTree desktop;
        HTREEITEM computer = desktop.Computer();
        REQUIRE(computer);
        CHECK(desktop.host.tree.GetItemPath(computer).empty());
        // The expand button comes before any child exists.
        CHECK(ChildCount(desktop.Tree(), computer) == 1);
        CHECK(Child(desktop.Tree(), computer) == nullptr);
        CHECK(desktop.Lists(nullptr, plain.Path()));
        CHECK(desktop.Lists(nullptr, hidden.Path()));
        CHECK_FALSE(desktop.Lists(nullptr, file.path));
        CHECK(FindSpecial(desktop.host.tree, nullptr, CSIDL_BITBUCKET) == nullptr);

        HTREEITEM driveC = desktop.DriveC();
        REQUIRE(driveC);
        CHECK(desktop.host.tree.GetItemPath(driveC) == L"C:\\");
    }
    SUBCASE("every folder, a folder without subfolder attributes as a leaf") {
        DesktopTree desktop(true, false);
        HTREEITEM bin = FindSpecial(desktop.host.tree, nullptr, CSIDL_BITBUCKET);
        REQUIRE(bin);
        const ShellItemInfo* info = desktop.host.tree.GetItemInfo(bin);
        REQUIRE((info->attributes & (SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR)) == 0);
        CHECK(ChildCount(desktop.Tree(), bin) == 0);
        TreeView_Expand(desktop.Tree(), bin, TVE_EXPAND);
        CHECK(Child(desktop.Tree(), bin) == nullptr);
        CHECK_FALSE(desktop.Lists(nullptr, file.path));
    }
}

TEST_CASE("a folder is filled on its first expansion only, sorted in the shell's order") {
    TempDir dir;
    MakeDir(dir / "b-second");
    MakeDir(dir / "b-second\\inner");
    MakeDir(dir / "A-first", FILE_ATTRIBUTE_HIDDEN);
    WriteFile(dir / "c-note.txt");
    DesktopTree desktop;

    REQUIRE(desktop.host.tree.SelectPath(Wide(dir / "b-second")));
    HTREEITEM second = Selected(desktop.Tree());
    HTREEITEM folder = TreeView_GetParent(desktop.Tree(), second);
    CHECK(desktop.ChildTexts(folder) == std::vector<std::string>{"A-first", "b-second"});
    CHECK(ChildCount(desktop.Tree(), second) == 1);
    CHECK(Child(desktop.Tree(), second) == nullptr);

    MakeDir(dir / "later");
    TreeView_Expand(desktop.Tree(), folder, TVE_COLLAPSE);
    TreeView_Expand(desktop.Tree(), folder, TVE_EXPAND);
    CHECK(desktop.ChildTexts(folder) == std::vector<std::string>{"A-first", "b-second"});

    TreeView_Expand(desktop.Tree(), second, TVE_EXPAND);
    CHECK(desktop.ChildTexts(second) == std::vector<std::string>{"inner"});
}

TEST_CASE("an expansion that finds nothing to list removes the expand button") {
    TempDir dir;
    MakeDir(dir / "empty");
    MakeDir(dir / "files only");
    WriteFile(dir / "files only\\note.txt");
    MakeDir(dir / "parent");
    MakeDir(dir / "parent\\child");
    DesktopTree desktop;
    REQUIRE(desktop.host.tree.SelectPath(Wide(dir / "parent")));
    HTREEITEM folder = TreeView_GetParent(desktop.Tree(), Selected(desktop.Tree()));
    struct Case {
        const char* name;
        int childCount;
    } cases[] = {{"empty", 0}, {"files only", 0}, {"parent", 1}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        HTREEITEM item = FindByPath(desktop.host.tree, folder, dir / c.name);
        REQUIRE(item);
        CHECK(ChildCount(desktop.Tree(), item) == 1);  // before: from the attributes
        TreeView_Expand(desktop.Tree(), item, TVE_EXPAND);
        CHECK(ChildCount(desktop.Tree(), item) == c.childCount);
        TreeView_Expand(desktop.Tree(), item, TVE_COLLAPSE);
        TreeView_Expand(desktop.Tree(), item, TVE_EXPAND);
        CHECK(ChildCount(desktop.Tree(), item) == c.childCount);
    }
}

TEST_CASE("SelectPath walks down the tree to the item of a path") {
    TempDir dir;
    MakeDir(dir / "sub");
    WriteFile(dir / "note.txt");
    DesktopTree desktop;
    HTREEITEM computer = desktop.Computer();
    TreeView_SelectItem(desktop.Tree(), computer);

    SUBCASE("the empty path changes nothing") {
        CHECK(desktop.host.tree.SelectPath(L""));
        CHECK(Selected(desktop.Tree()) == computer);
        CHECK((State(desktop.Tree(), computer) & TVIS_EXPANDED) == 0);
    }
    SUBCASE("a drive root") {
        CHECK(desktop.host.tree.SelectPath(L"c:\\"));
        CHECK(desktop.host.tree.GetItemPath(Selected(desktop.Tree())) == L"C:\\");
    }
    SUBCASE("a folder") {
        CHECK(desktop.host.tree.SelectPath(Wide(dir / "sub")));
        CHECK(lstrcmpiW(desktop.host.tree.GetItemPath(Selected(desktop.Tree())).c_str(),
                        Wide(dir / "sub").c_str()) == 0);
    }
    SUBCASE("a folder whose id changed after the path was parsed") {
        SetOldAccessTime(dir.Path());
        CHECK(desktop.host.tree.SelectPath(Wide(dir / "sub")));
        CHECK(lstrcmpiW(desktop.host.tree.GetItemPath(Selected(desktop.Tree())).c_str(),
                        Wide(dir / "sub").c_str()) == 0);
    }
    SUBCASE("a file is not listed; the folders on the way stay expanded") {
        CHECK_FALSE(desktop.host.tree.SelectPath(Wide(dir / "note.txt")));
        CHECK(Selected(desktop.Tree()) == computer);
        REQUIRE(desktop.host.tree.SelectPath(Wide(dir / "sub")));
        HTREEITEM folder = TreeView_GetParent(desktop.Tree(), Selected(desktop.Tree()));
        CHECK((State(desktop.Tree(), folder) & TVIS_EXPANDED) != 0);
    }
    SUBCASE("a path that does not exist") {
        CHECK_FALSE(desktop.host.tree.SelectPath(Wide(dir / "missing")));
        CHECK(Selected(desktop.Tree()) == computer);
    }
}

TEST_CASE("a right click selects the item under the cursor and offers its shell menu") {
    SUBCASE("on an item, the menu dismissed") {
        DesktopTree desktop;
        HTREEITEM driveC = desktop.DriveC();
        TreeView_SelectItem(desktop.Tree(), desktop.Computer());
        MoveCursorTo(desktop.Tree(), CentreOf(desktop.Tree(), driveC));
        RightClick(desktop.Tree(), CentreOf(desktop.Tree(), driveC));
        CHECK(desktop.host.tree.menusShown == 1);
        CHECK(desktop.host.tree.selectedWhenShown == driveC);
        CHECK(desktop.host.tree.lastMenuItems > 0);
        CHECK(Selected(desktop.Tree()) == driveC);
    }
    SUBCASE("on empty space nothing happens") {
        DesktopTree desktop;
        TreeView_SelectItem(desktop.Tree(), desktop.Computer());
        RECT client = desktop.host.tree.ClientRect();
        POINT below{client.right / 2, client.bottom - 2};
        MoveCursorTo(desktop.Tree(), below);
        RightClick(desktop.Tree(), below);
        CHECK(desktop.host.tree.menusShown == 0);
        CHECK(Selected(desktop.Tree()) == desktop.Computer());
    }
    SUBCASE("without the context-menu option nothing happens") {
        DesktopTree desktop(false, true);
        HTREEITEM driveC = desktop.DriveC();
        TreeView_SelectItem(desktop.Tree(), desktop.Computer());
        MoveCursorTo(desktop.Tree(), CentreOf(desktop.Tree(), driveC));
        RightClick(desktop.Tree(), CentreOf(desktop.Tree(), driveC));
        CHECK(desktop.host.tree.menusShown == 0);
        CHECK(Selected(desktop.Tree()) == desktop.Computer());
    }
}

TEST_CASE("EnableRedraw nests: drawing resumes with the last TRUE") {
    DesktopTree desktop;
    ShellFolderTree& tree = desktop.host.tree;
    tree.EnableRedraw(false);
    tree.EnableRedraw(false);
    tree.EnableRedraw(true);
    CHECK_FALSE(tree.IsVisible());
    tree.EnableRedraw(true);
    CHECK(tree.IsVisible());
    tree.EnableRedraw(true);
    CHECK(tree.IsVisible());
    tree.EnableRedraw(false);
    CHECK_FALSE(tree.IsVisible());
    tree.EnableRedraw(true);
    CHECK(tree.IsVisible());
}

TEST_CASE("records and id lists live exactly as long as their items") {
    const long itemsBefore = ShellNamespaceService::LiveItems();
    const long idListsBefore = ShellNamespaceService::LiveIdLists();
    {
        DesktopTree desktop;
        desktop.DriveC();
        long shown = static_cast<long>(TreeView_GetCount(desktop.Tree()));
        CHECK(ShellNamespaceService::LiveItems() - itemsBefore == shown);
        CHECK(ShellNamespaceService::LiveIdLists() - idListsBefore == 2 * shown);

        REQUIRE(desktop.host.tree.SetRootFolder(L""));
        shown = static_cast<long>(TreeView_GetCount(desktop.Tree()));
        CHECK(ShellNamespaceService::LiveItems() - itemsBefore == shown);
    }
    CHECK(ShellNamespaceService::LiveItems() == itemsBefore);
    CHECK(ShellNamespaceService::LiveIdLists() == idListsBefore);
}
