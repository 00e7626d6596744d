// The help command: the Windows Help file when there is one, else the page
// shipped beside the program, else a message.
#include <windows.h>

#include <doctest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "temp_tree.h"
#include "ui/help.h"

namespace {

// The arguments of one message box that help asked for.
struct Shown {
    HWND owner;
    std::string text, caption;
    UINT type;
};

// Help with what it asks of the system recorded; the viewer and the page
// answer as told, or as the system does.
class RecordedHelp : public Help {
public:
    using Help::Help;

    // Left empty, a call goes on to the real Help; a value replaces its answer. The records are
    // mutable because the overridden methods are const.
    std::optional<bool> winHelpOpens, pageOpens;
    mutable std::vector<std::string> winHelpFiles, pages;
    mutable std::vector<Shown> messages;

protected:
    bool RunWinHelp(HWND owner, const std::string& helpFile) const override {
        winHelpFiles.push_back(helpFile);
        return winHelpOpens ? *winHelpOpens : Help::RunWinHelp(owner, helpFile);
    }
    bool OpenPage(HWND owner, const std::string& page) const override {
        pages.push_back(page);
        return pageOpens ? *pageOpens : Help::OpenPage(owner, page);
    }
    // Never passed on to Help, since a real message box would hold up the test until someone
    // closed it.
    void ShowMessage(HWND owner, const std::string& text, const std::string& caption, UINT type) const override {
        messages.push_back({owner, text, caption, type});
    }
};

}  // namespace

TEST_CASE("help takes the Windows Help file when there is one, else the page, else says it failed") {
    struct Case {
        std::string name;
        bool helpFileThere, winHelpOpens, pageOpens;
        int winHelpCalls, pageCalls;
        size_t messages;
    } cases[] = {
        {"help file opens", true, true, true, 1, 0, 0},
        {"help file fails, page opens", true, false, true, 1, 1, 0},
        {"no help file, page opens", false, false, true, 0, 1, 0},
        {"nothing opens", false, false, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new folder for each case, so a help file made for one case is not found by the next.
        support::TempFolder folder("tolvaan-help-");
        if (c.helpFileThere) folder.MakeFile("tolvaan.HLP", "help");
        // No tolvaan.exe is created: the path only says in which folder, and under which base
        // name, the help file and page are expected.
        RecordedHelp recorded(folder / "tolvaan.exe");
        recorded.winHelpOpens = c.winHelpOpens;
        recorded.pageOpens = c.pageOpens;
        recorded.Show(nullptr);
        // A list of n copies of the path checks the number of calls and their argument together; a
        // count of 0 gives an empty list.
        CHECK(recorded.winHelpFiles == std::vector<std::string>(c.winHelpCalls, folder / "tolvaan.HLP"));
        CHECK(recorded.pages == std::vector<std::string>(c.pageCalls, folder / "tolvaan.htm"));
        CHECK(recorded.messages.size() == c.messages);
    }
}

TEST_CASE("help opens the page shipped beside the program") {
    RecordedHelp recorded(Help::ProgramPath());
    // Only the viewer's answer is fixed. pageOpens stays empty, so the page goes through
    // Help::OpenPage, and the lack of a message below shows that it reported success.
    recorded.winHelpOpens = false;
    std::string page = support::ReadWholeFile(recorded.PagePath());
    // The page is Windows-1251 and says so.
    CHECK(page.find("charset=windows-1251") != std::string::npos);
    // The search compares bytes, so this literal must be compiled into the page's own encoding to
    // be found.
    CHECK(page.find("Восстановление имён") != std::string::npos);
    recorded.Show(nullptr);
    CHECK(recorded.messages.empty());
}

TEST_CASE("the page lists every shortcut key with the menu item it runs") {
    HINSTANCE module = GetModuleHandleA(nullptr);
    std::string page = support::ReadWholeFile(Help().PagePath());
    HACCEL table = LoadAcceleratorsA(module, MAKEINTRESOURCEA(IDR_MAIN_ACCELERATORS));
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    REQUIRE(table != nullptr);
    REQUIRE(menu != nullptr);
    std::vector<ACCEL> keys(8);
    // At most 8 entries are copied and the list is trimmed to the number returned. With more than
    // 8 shortcuts it would hold 8, and the count check would still fail.
    keys.resize(static_cast<size_t>(CopyAcceleratorTableA(table, keys.data(), 8)));
    CHECK(keys.size() == 5);
    for (const ACCEL& key : keys) {
        char text[64] = "";
        GetMenuStringA(menu, key.cmd, text, sizeof(text), MF_BYCOMMAND);
        std::string item = text;
        // Reduces the menu text to the bare name: "&Open\tCtrl+O", for example, becomes "Open".
        // Without a tab the whole text is kept.
        item = item.substr(0, item.find('\t'));
        item.erase(std::remove(item.begin(), item.end(), '&'), item.end());
        // For letters the virtual key code equals the upper-case character, so code 0x53 gives
        // "<td>Ctrl+S</td>".
        std::string cell = std::string("<td>Ctrl+") + static_cast<char>(key.key) + "</td>";
        CAPTURE(cell);
        CAPTURE(item);
        size_t row = page.find(cell);
        REQUIRE(row != std::string::npos);
        // The search is confined to the text up to the end of this table row, so the item's name
        // elsewhere on the page does not count.
        CHECK(page.substr(row, page.find("</tr>", row) - row).find(item) != std::string::npos);
    }
    DestroyMenu(menu);
    DestroyAcceleratorTable(table);
}

TEST_CASE("without a help file or page, help says \"Failed to launch help.\" under the program's name") {
    support::TempFolder folder("tolvaan-help-");
    // The folder is empty and neither answer is fixed, so the failure comes from Help itself. The
    // expected caption is the program's file name without its extension.
    RecordedHelp recorded(folder / "tolvaan.exe");
    recorded.Show(nullptr);
    REQUIRE(recorded.messages.size() == 1);
    CHECK(recorded.messages[0].text == "Failed to launch help.");
    CHECK(recorded.messages[0].caption == "tolvaan");
    CHECK(recorded.messages[0].type == (MB_OK | MB_ICONWARNING));
}

TEST_CASE("the failure message stands over the box that is open on the main window") {
    HINSTANCE module = GetModuleHandleA(nullptr);
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                module, nullptr);
    // Owned by main and then made active, as an open dialog would be. Show is given main, yet the
    // message has to name this box as its owner.
    HWND box = CreateWindowExA(0, "STATIC", "box", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, main, nullptr,
                               module, nullptr);
    REQUIRE(box != nullptr);
    SetActiveWindow(box);
    support::TempFolder folder("tolvaan-help-");
    RecordedHelp recorded(folder / "tolvaan.exe");
    recorded.Show(main);
    REQUIRE(recorded.messages.size() == 1);
    CHECK(recorded.messages[0].owner == box);
    // Destroying the main window also destroys the box it owns.
    DestroyWindow(main);
}
