// The boxes the main window opens: the About box from both menus, help from
// its menu item (F1's help is with the other windows', in help_key_test.cpp),
// and the folder chooser from the browse button.
#include <doctest.h>

#include "main_window_fixture.h"
#include "win/code_page.h"

// These tests send menu and system commands to a created dialog whose boxes are replaced by
// counters and prepared answers. The chooser takes its answer from chosenDirectories and counts as
// cancelled when none is left, while chooserStarts records the folder each opening began on. The
// tests then compare the directory field with the value DirectoryPath gives, so the two cannot
// drift apart unnoticed.
TEST_CASE("the About box opens from its menu item and from any system command 16 to 31") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    Command(dialog, IDM_ABOUTBOX);
    CHECK(dialog.aboutOpened == 1);
    // Sixteen identifiers, 16 to 31, each open the box once; with the menu's one the count becomes
    // 17.
    for (WPARAM id = 16; id <= 31; ++id) SendMessageA(dialog.Handle(), WM_SYSCOMMAND, id, 0);
    CHECK(dialog.aboutOpened == 17);
    SendMessageA(dialog.Handle(), WM_SYSCOMMAND, 32, 0);  // not ours: left to the system
    CHECK(dialog.aboutOpened == 17);
}

TEST_CASE("help opens from its menu item") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    Command(dialog, IDM_HELP);
    CHECK(dialog.helpOpened == 1);
}

TEST_CASE("the folder chooser's OK sets the directory field and member; Cancel changes nothing") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, "d:\\typed");
    // No folder has been prepared yet, so the chooser returns without a choice.
    Command(dialog, IDC_BROWSE);  // cancelled
    CHECK(dialog.chooserOpened == 1);
    CHECK(ItemText(dialog, IDC_DIRECTORY) == "d:\\typed");

    dialog.chosenDirectories = {std::string("C:\\users")};
    Command(dialog, IDC_BROWSE);
    CHECK(dialog.chooserOpened == 2);
    CHECK(ItemText(dialog, IDC_DIRECTORY) == "C:\\users");
    // The member agrees at once, without a data exchange.
    CHECK(dialog.DirectoryPath() == L"C:\\users");
}

TEST_CASE("a folder the chooser gives whose path the code page cannot hold goes into the field exactly, and the chooser opens on it again") {
    TempFolder folder;
    // The added name mixes Polish, Chinese and Georgian letters, which no single-byte code page
    // holds together, so a narrow copy made anywhere on the way would change it.
    const std::wstring chosen =
        std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\\u0141\u00f3d\u017a \u4e2d\u6587 \u10e5\u10d0";
    REQUIRE(CreateDirectoryW(chosen.c_str(), nullptr));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.chosenDirectories = {chosen};
    Command(dialog, IDC_BROWSE);
    CHECK(WideItemText(dialog, IDC_DIRECTORY) == chosen);
    CHECK(dialog.DirectoryPath() == chosen);
    Command(dialog, IDC_BROWSE);  // cancelled
    REQUIRE(dialog.chooserStarts.size() == 2);
    CHECK(dialog.chooserStarts[1] == chosen);
    // A trailing backslash on an existing folder is kept.
    CHECK(ChooserStartPath(chosen + L"\\") == chosen + L"\\");
}

TEST_CASE("the folder chooser opens on the directory in the field when it exists, else on drive C:") {
    TempFolder folder;
    folder.MakeDirectory("Chosen Before");
    folder.MakeFile("note.txt");
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    // A missing folder, a plain file and an empty field all fall back to the root of C:. The bare
    // drive "c:" must gain its backslash, and "." must become the full current directory.
    struct Case {
        std::string field, start;
    } cases[] = {
        {folder / "Chosen Before", folder / "Chosen Before"},
        {folder / "Chosen Before\\", folder / "Chosen Before\\"},
        {"c:", "c:\\"},
        {".", current},
        {folder / "missing", "c:\\"},
        {folder / "note.txt", "c:\\"},
        {"", "c:\\"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.field);
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        SetDirectory(dialog, c.field);
        Command(dialog, IDC_BROWSE);
        REQUIRE(dialog.chooserStarts.size() == 1);
        // The comparison ignores letter case, as Windows paths do; 0 means equal.
        CHECK(lstrcmpiA(win::ToShownAnsi(dialog.chooserStarts[0]).c_str(), c.start.c_str()) == 0);
    }
}
