#include <doctest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_shell_folder.h"
#include "folder/shell_namespace_service.h"

using namespace fixture;

namespace {

bool SameBytes(LPCITEMIDLIST list, const std::vector<BYTE>& id) {
    return list && list->mkid.cb + sizeof(USHORT) == id.size() && std::memcmp(list, id.data(), id.size()) == 0;
}

int ElementCount(LPCITEMIDLIST list) {
    int count = 0;
    for (LPCITEMIDLIST at = list; at; at = ShellNamespaceService::NextIdListItem(at)) ++count;
    return count;
}

// Enumerates the fake folder's one item.
ShellItemInfo* FirstItem(ShellNamespaceService& shell, FakeFolder& folder, bool& end) {
    REQUIRE(shell.BeginEnumeration(&folder, nullptr, SHCONTF_FOLDERS));
    ShellItemInfo* item = shell.NextItem(end);
    shell.EndEnumeration();
    return item;
}

}  // namespace

TEST_CASE("NextIdListItem steps through the elements of a list") {
    std::vector<BYTE> two = CraftedId("first");
    std::vector<BYTE> second = CraftedId("second");
    two.resize(two.size() - sizeof(USHORT));
    two.insert(two.end(), second.begin(), second.end());
    const auto* list = reinterpret_cast<LPCITEMIDLIST>(two.data());
    const BYTE empty[2] = {0, 0};

    CHECK(ShellNamespaceService::NextIdListItem(nullptr) == nullptr);
    CHECK(ShellNamespaceService::NextIdListItem(reinterpret_cast<LPCITEMIDLIST>(empty)) == nullptr);
    LPCITEMIDLIST next = ShellNamespaceService::NextIdListItem(list);
    CHECK(SameBytes(next, second));
    CHECK(ShellNamespaceService::NextIdListItem(next) == nullptr);
}

TEST_CASE("a record takes its name from every kind of STRRET; items without a name have none") {
    struct Case {
        const char* what;
        UINT kind;
        HRESULT result;
        const char* narrow;
        const wchar_t* wide;
        UINT offset;
        const wchar_t* name;  // null: no record
    };
    const Case cases[] = {
        {"wide, as it is", STRRET_WSTR, S_OK, "", L"\u041f\u0430\u043f\u043a\u0430", 0, L"\u041f\u0430\u043f\u043a\u0430"},
        {"wide, with what the code page lacks", STRRET_WSTR, S_OK, "", L"\u0141\u00f3d\u017a \u4e2d", 0,
         L"\u0141\u00f3d\u017a \u4e2d"},
        {"narrow, in the code page", STRRET_CSTR, S_OK, "Папка", L"", 0, L"\u041f\u0430\u043f\u043a\u0430"},
        {"narrow", STRRET_CSTR, S_OK, "Narrow", L"", 0, L"Narrow"},
        {"inside the id", STRRET_OFFSET, S_OK, "", L"", 3, L"Inside"},
        {"an offset past the id's end", STRRET_OFFSET, S_OK, "", L"", 200, nullptr},
        {"empty", STRRET_CSTR, S_OK, "", L"", 0, nullptr},
        {"the call failed", STRRET_CSTR, E_FAIL, "Narrow", L"", 0, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        FakeFolder folder;
        folder.ids = {CraftedId("Inside")};
        folder.nameKind = c.kind;
        folder.nameResult = c.result;
        folder.narrowName = c.narrow;
        folder.wideName = c.wide;
        folder.nameOffset = c.offset;
        const long itemsBefore = ShellNamespaceService::LiveItems();
        const long idListsBefore = ShellNamespaceService::LiveIdLists();
        ShellNamespaceService shell;

        bool end = true;
        ShellItemInfo* item = FirstItem(shell, folder, end);
        CHECK_FALSE(end);
        CHECK(folder.attributesAsked == 0xFFFFFFFF);
        if (!c.name) {
            CHECK(item == nullptr);
        } else {
            REQUIRE(item);
            CHECK(std::wstring(item->displayName) == c.name);
            CHECK(item->attributes == (SFGAO_FOLDER | SFGAO_FILESYSTEM));
            CHECK(item->parentFolder == &folder);
            CHECK(folder.references == 2);
            CHECK(SameBytes(item->relativeIdList, folder.ids[0]));
            CHECK(SameBytes(item->absoluteIdList, folder.ids[0]));
            shell.FreeItem(item);
        }
        CHECK(folder.references == 1);
        CHECK(ShellNamespaceService::LiveItems() == itemsBefore);
        CHECK(ShellNamespaceService::LiveIdLists() == idListsBefore);
    }
}

TEST_CASE("an item whose attributes cannot be had has no record") {
    FakeFolder folder;
    folder.ids = {CraftedId("item")};
    folder.narrowName = "item";
    folder.attributesResult = E_FAIL;
    ShellNamespaceService shell;
    bool end = true;
    CHECK(FirstItem(shell, folder, end) == nullptr);
    CHECK_FALSE(end);
    CHECK(folder.references == 1);
}

TEST_CASE("one enumeration at a time, each ended exactly once") {
    FakeFolder folder;
    FakeFolder other;
    ShellNamespaceService shell;
    CHECK_FALSE(shell.EndEnumeration());
    REQUIRE(shell.BeginEnumeration(&folder, nullptr, SHCONTF_FOLDERS));
    CHECK_FALSE(shell.BeginEnumeration(&other, nullptr, SHCONTF_FOLDERS));
    bool end = false;
    CHECK(shell.NextItem(end) == nullptr);
    CHECK(end);
    CHECK(shell.EndEnumeration());
    CHECK_FALSE(shell.EndEnumeration());
    CHECK(folder.references == 1);
    CHECK(other.references == 1);
}

TEST_CASE("a folder that cannot be enumerated, or gives no enumerator") {
    FakeFolder folder;
    folder.ids = {CraftedId("item")};
    ShellNamespaceService shell;
    SUBCASE("EnumObjects fails") {
        folder.enumResult = E_FAIL;
        CHECK_FALSE(shell.BeginEnumeration(&folder, nullptr, SHCONTF_FOLDERS));
        CHECK_FALSE(shell.EndEnumeration());
    }
    SUBCASE("EnumObjects succeeds without an enumerator: an empty folder") {
        folder.enumResult = S_FALSE;
        folder.givesEnumerator = false;
        REQUIRE(shell.BeginEnumeration(&folder, nullptr, SHCONTF_FOLDERS));
        bool end = false;
        CHECK(shell.NextItem(end) == nullptr);
        CHECK(end);
        CHECK(shell.EndEnumeration());
    }
    CHECK(folder.references == 1);
}

TEST_CASE("without a shell allocator nothing is parsed or enumerated") {
    FakeFolder folder;
    ShellNamespaceService shell(nullptr);
    ITEMIDLIST* ids = nullptr;
    CHECK(shell.GetIdList(L"", ids));
    CHECK(ids == nullptr);
    CHECK_FALSE(shell.GetIdList(L"c:\\", ids));
    CHECK_FALSE(shell.BeginEnumeration(&folder, nullptr, SHCONTF_FOLDERS));
    IShellFolder* desktop = shell.GetFolder(L"c:\\");
    CHECK(desktop != nullptr);
    if (desktop) desktop->Release();
}

TEST_CASE("paths parse into desktop-relative id lists") {
    ShellNamespaceService shell;
    ITEMIDLIST* ids = nullptr;
    SUBCASE("a drive root: the computer folder, then the drive") {
        REQUIRE(shell.GetIdList(L"c:\\", ids));
        CHECK(ElementCount(ids) == 2);
        char path[MAX_PATH] = "";
        CHECK(SHGetPathFromIDListA(ids, path));
        CHECK(std::string(path) == "C:\\");
        shell.FreeIdList(ids);
    }
    SUBCASE("a path that does not exist") {
        CHECK_FALSE(shell.GetIdList(L"c:\\tolvaan-no-such-folder", ids));
        CHECK(ids == nullptr);
    }
}

TEST_CASE("an item's context menu is the shell's") {
    ShellNamespaceService shell;
    ITEMIDLIST* ids = nullptr;
    REQUIRE(shell.GetIdList(L"c:\\", ids));
    LPITEMIDLIST computerId = nullptr;
    REQUIRE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerId)));
    IShellFolder* desktop = shell.GetFolder(L"");
    IShellFolder* computer = shell.BindToFolder(desktop, computerId);
    desktop->Release();
    CoTaskMemFree(computerId);
    REQUIRE(computer);
    LPCITEMIDLIST drive = ShellNamespaceService::NextIdListItem(ids);

    HMENU menu = shell.BuildContextMenu(computer, drive, CMF_EXPLORE);
    REQUIRE(menu);
    CHECK(GetMenuItemCount(menu) > 0);
    DestroyMenu(menu);
    CHECK_FALSE(shell.InvokeContextCommand(computer, drive, 0, CMF_EXPLORE));
    computer->Release();
    shell.FreeIdList(ids);
}
