// What the window refuses or warns about instead of reporting success: a
// directory the code page cannot name, a file that is no backup file, a
// backup file cut short.
#include <doctest.h>

#include "main_window_fixture.h"
#include "program_texts.h"

TEST_CASE("a directory whose name the code page cannot hold is refused before anything is written") {
    TempFolder folder;
    const std::wstring wideRoot = std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\caf\u00e9 tree";
    REQUIRE(CreateDirectoryW(wideRoot.c_str(), nullptr));
    folder.MakeDirectory("cafe tree");  // what the ANSI text would name instead
    folder.MakeFile("cafe tree\\Some Long File Name.txt");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDlgItemTextW(dialog.Handle(), IDC_DIRECTORY, wideRoot.c_str());
    dialog.filesToSave = {folder / "names.bkp"};
    Command(dialog, IDC_SAVE);
    REQUIRE(dialog.messages.size() == 1);
    CHECK(dialog.messages[0].text.find("Windows-1251") != std::string::npos);
    CHECK(dialog.saveAsked == 0);
    CHECK_FALSE(folder.Exists("names.bkp"));
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
}

TEST_CASE("a relative directory is handed to the engine, and written, as a full path") {
    TempFolder folder;
    folder.MakeDirectory("here");
    folder.MakeFile("here\\Some Long File Name.txt");
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    REQUIRE(SetCurrentDirectoryA((folder / "here").c_str()));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, ".");
    dialog.filesToSave = {folder / "names.bkp"};
    Command(dialog, IDC_SAVE);
    SetCurrentDirectoryA(before);
    CHECK(dialog.Engine().GetRootDir() == folder / "here");
    CHECK(folder.ReadFile("names.bkp").find("Info\tRoot\t" + (folder / "here") + "\t\n") != std::string::npos);
    CHECK(dialog.Engine().GetFileCount() == 1);
}

TEST_CASE("a file that is no backup file, or cannot be read, is said to be so, and Restore renames nothing") {
    TempFolder folder;
    folder.MakeFile("notes.bkp", "my own notes\nnothing else\n");
    folder.MakeFile("locked.bkp", "Info\t\t\t\nInfo\tRoot\tc:\\x\t\n");
    HANDLE locked = CreateFileA((folder / "locked.bkp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(locked != INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        std::string warning;
    };
    const Case cases[] = {
        {"notes.bkp", NotBackupWarning(folder / "notes.bkp")},
        {"locked.bkp", UnreadableWarning(folder / "locked.bkp")},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {folder / c.name};
        Command(dialog, IDC_LOAD);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{c.warning});
        // The file shows as open, as a missing file does.
        CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (folder / c.name) + "'");

        TestMainDialog restoring;
        REQUIRE(restoring.Create());
        restoring.filesToOpen = {folder / c.name};
        Command(restoring, IDC_RESTORE);
        CHECK(restoring.MessageTexts() == std::vector<std::string>{c.warning});
    }
    CloseHandle(locked);
    SUBCASE("a missing file still loads as a new one") {
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {folder / "new.bkp"};
        Command(dialog, IDC_LOAD);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kLoaded});
    }
}

TEST_CASE("a backup file cut short loads what it holds with a warning, and a restore from it still runs") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::string backup = folder / "names.bkp";
    {
        TestMainDialog saving;
        REQUIRE(saving.Create());
        SetDirectory(saving, folder / "tree");
        saving.filesToSave = {backup};
        Command(saving, IDC_SAVE);
    }
    // Cut in the middle of the last entry, as an interrupted copy leaves it.
    std::string bytes = folder.ReadFile("names.bkp");
    bytes.erase(bytes.rfind("Info\tEnd\t"));
    bytes.erase(bytes.size() - 8);
    folder.MakeFile("names.bkp", bytes);
    const std::string warning = IncompleteWarning(backup, 1, 1);

    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {backup};
    Command(dialog, IDC_LOAD);
    CHECK(dialog.MessageTexts() == std::vector<std::string>{warning});
    CHECK(ListRows(dialog).size() == 2);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Загружено 1 каталогов и 1 файлов");

    TestMainDialog restoring;
    REQUIRE(restoring.Create());
    restoring.filesToOpen = {backup};
    Command(restoring, IDC_RESTORE);
    CHECK(restoring.MessageTexts() == std::vector<std::string>{warning, kConfirmRestore, kRestored});
}
