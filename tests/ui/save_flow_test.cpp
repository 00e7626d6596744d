// The Save command: its checks, questions and what a save shows.
#include <doctest.h>

#include <algorithm>

#include "main_window_fixture.h"
#include "win/code_page.h"
#include "program_texts.h"

// The sample tree yields one folder and two files with long names: "Long Folder Name", "Another
// Long File.txt" inside it, and "Отчёт за год.txt" at the root. The counts below come from these
// three; a short name such as readme.txt adds nothing.
TEST_CASE("a save records the tree, shows its rows newest first and keeps the file open") {
    TempFolder folder;
    MakeSampleTree(folder);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    std::string root = folder / "tree";
    std::string backup = folder / "names.bkp";
    // The backslash typed here lets the checks below tell the field's own text from the root the
    // engine gets.
    SetDirectory(dialog, root + "\\");
    dialog.filesToSave = {backup};

    // BM_CLICK makes the button notify the window as a mouse click would. It is sent, not posted,
    // so the save and its questions are over when the call returns.
    SendDlgItemMessageA(dialog.Handle(), IDC_SAVE, BM_CLICK, 0, 0);

    REQUIRE(dialog.messages.size() == 2);
    CHECK(dialog.messages[0].text == kConfirmSave);
    CHECK(dialog.messages[0].type == (MB_YESNO | MB_ICONQUESTION));
    CHECK(dialog.messages[1].text == kSaved);
    CHECK(dialog.messages[1].type == MB_ICONINFORMATION);
    CHECK(dialog.messages[1].statusText == "Сохранено 1 каталогов и 2 файлов");

    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + backup + "'");
    CHECK(ItemText(dialog, IDC_DIRECTORY) == root + "\\");  // the field keeps what was typed
    CHECK(dialog.Engine().GetRootDir() == root);             // one trailing "\" removed
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 1 каталогов и 2 файлов");
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // line is left open.
    CHECK(ItemText(dialog, IDC_STATUS_LINE).rfind("Файл: '" + root + "\\", 0) == 0);
    for (int id : {IDC_DIRECTORY, IDC_SUBDIRECTORIES, IDC_BROWSE, IDC_LOAD}) CHECK_FALSE(IsItemEnabled(dialog, id));
    CHECK(IsItemEnabled(dialog, IDC_SAVE));
    CHECK(IsItemEnabled(dialog, IDC_RESTORE));

    // The walk sees the folder before the file inside it; the newest row is on top.
    std::vector<ListRow> rows = ListRows(dialog);
    REQUIRE(rows.size() == 3);
    std::vector<std::string> longNames;
    for (const ListRow& row : rows) longNames.push_back(row.longName);
    CHECK(std::find(longNames.begin(), longNames.end(), "Отчёт за год.txt") != longNames.end());
    auto folderRow = std::find(longNames.begin(), longNames.end(), "Long Folder Name");
    auto fileRow = std::find(longNames.begin(), longNames.end(), "Another Long File.txt");
    REQUIRE(folderRow != longNames.end());
    REQUIRE(fileRow != longNames.end());
    // Both iterators point into names kept in row order, so the smaller one is the higher row: the
    // file, seen after its folder, stands above it.
    CHECK(fileRow < folderRow);
    // longNames was filled row by row, so a position in it is also the index of the row.
    const ListRow& inner = rows[static_cast<size_t>(fileRow - longNames.begin())];
    // The short name is read from the disk, since Windows chooses the alias and it can differ
    // between volumes.
    CHECK(inner.shortName == folder.ShortNameOf("tree\\Long Folder Name\\Another Long File.txt"));
    CHECK(inner.directory == root + "\\Long Folder Name");
    CHECK(inner.image == kFileHandled);
    CHECK(rows[static_cast<size_t>(folderRow - longNames.begin())].image == kDirectoryHandled);
    CHECK(ListView_GetTextColor(GetDlgItem(dialog.Handle(), IDC_RESULT_LIST)) == RGB(0, 0, 100));

    std::string written = folder.ReadFile("names.bkp");
    CHECK(written.find("Another Long File.txt") != std::string::npos);
    CHECK(written.find("readme.txt") == std::string::npos);

    SUBCASE("a second save writes the same file without a file dialog") {
        folder.MakeFile("tree\\One More Long Name.txt");
        dialog.messages.clear();
        Command(dialog, IDC_SAVE);
        // The count goes on from the first save, so 1 means that the second opened no file dialog.
        CHECK(dialog.saveAsked == 1);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave, kSaved});
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 1 каталогов и 3 файлов");
        CHECK(ListRows(dialog).size() == 4);
        CHECK(folder.ReadFile("names.bkp").find("One More Long Name.txt") != std::string::npos);
        CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + backup + "'");
    }
}

TEST_CASE("a save removes only one trailing backslash from the field, and hands the engine a full path") {
    TempFolder folder;
    MakeSampleTree(folder);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    // The literal is two backslashes: the field ends with both, the window's path keeps one of
    // them, and the engine's root has none.
    SaveThroughWindow(dialog, (folder / "tree") + "\\\\", folder / "twice.bkp");
    CHECK(win::ToShownAnsi(dialog.DirectoryPath()) == (folder / "tree") + "\\");
    // The engine is handed the full path of that directory, which ends with no separator.
    CHECK(dialog.Engine().GetRootDir() == folder / "tree");
    CHECK(ItemText(dialog, IDC_DIRECTORY) == (folder / "tree") + "\\\\");
}

TEST_CASE("a save without subdirectories records only the root's own items") {
    TempFolder folder;
    MakeSampleTree(folder);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, folder / "tree");
    // The click toggles the check box, so the test relies on it being ticked in a new window.
    SendDlgItemMessageA(dialog.Handle(), IDC_SUBDIRECTORIES, BM_CLICK, 0, 0);
    dialog.filesToSave = {folder / "flat.bkp"};
    Command(dialog, IDC_SAVE);
    // The folder is then an item like a file: recorded as a file line.
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 0 каталогов и 2 файлов");
    CHECK(ListRows(dialog).size() == 2);
}

// doctest runs the body anew for each SUBCASE, with a fresh folder and window, and the checks at
// the end follow every one of them: title, controls and list must be as in a window that has done
// nothing.
TEST_CASE("a save that cannot start changes nothing") {
    TempFolder folder;
    MakeSampleTree(folder);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());

    SUBCASE("missing or empty directory") {
        for (std::string text : {folder / "no such folder", std::string()}) {
            CAPTURE(text);
            dialog.messages.clear();
            SetDirectory(dialog, text);
            Command(dialog, IDC_SAVE);
            REQUIRE(dialog.messages.size() == 1);
            CHECK(dialog.messages[0].text == kNoDirectory);
            CHECK(dialog.messages[0].type == MB_ICONWARNING);
            CHECK(dialog.saveAsked == 0);
        }
    }
    SUBCASE("file dialog cancelled") {
        SetDirectory(dialog, folder / "tree");
        // filesToSave was left empty, which stands for a cancelled dialog; the confirmation is
        // then not reached.
        Command(dialog, IDC_SAVE);
        CHECK(dialog.saveAsked == 1);
        CHECK(dialog.messages.empty());
        CHECK(dialog.Engine().GetBackupPath() == "Save.bkp");
    }
    SUBCASE("confirmation declined: only the backup path is set") {
        SetDirectory(dialog, folder / "tree");
        dialog.filesToSave = {folder / "declined.bkp"};
        dialog.answers = {IDNO};
        Command(dialog, IDC_SAVE);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave});
        // The file is chosen before the question is asked, so No comes when the engine already has
        // the new path, but nothing has been written yet.
        CHECK(dialog.Engine().GetBackupPath() == folder / "declined.bkp");
        CHECK_FALSE(folder.Exists("declined.bkp"));
        CHECK_FALSE(dialog.IsBackupFileOpen());
    }
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
    CHECK(IsItemEnabled(dialog, IDC_DIRECTORY));
    CHECK(IsItemEnabled(dialog, IDC_LOAD));
    CHECK(ListRows(dialog).empty());
}

TEST_CASE("a tree without long names saves no rows and two zeros") {
    TempFolder folder;
    folder.MakeDirectory("plain");
    folder.MakeFile("plain\\readme.txt");
    // Mixed case alone does not make a name long: 5 + 3 characters fit 8.3, so there is nothing to
    // record.
    folder.MakeFile("plain\\MiXed.Txt");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, folder / "plain", folder / "plain.bkp");
    CHECK(ListRows(dialog).empty());
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 0 каталогов и 0 файлов");
    CHECK(dialog.MessageTexts().back() == kSaved);
}

TEST_CASE("a save never destroys the only record of the names: load, spoil, save, save again") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::string backup = folder / "Save.bkp";
    {
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        SaveThroughWindow(dialog, folder / "tree", backup);
    }
    const std::string good = folder.ReadFile("Save.bkp");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {backup};
    Command(dialog, IDC_LOAD);
    dialog.HoldSpoilChord();
    Command(dialog, IDC_RESTORE);
    // The chord turns Restore into the command that spoils the names; it is released here so that
    // the saves run without it.
    dialog.keys.clear();
    // The names are lost; a save now records nothing, and keeps the good file.
    Command(dialog, IDC_SAVE);
    CHECK(folder.ReadFile("Save.bkp.bak") == good);
    CHECK(ItemText(dialog, IDC_STATUS_LINE) == "Прежний файл сохранён как '" + backup + ".bak'");
    Command(dialog, IDC_SAVE);
    // The file replaced this time is the one without names. Putting it over the .bak would lose
    // the good record, so the .bak must keep its bytes and the status line must not announce a new
    // copy.
    CHECK(folder.ReadFile("Save.bkp.bak") == good);
    CHECK(ItemText(dialog, IDC_STATUS_LINE) != "Прежний файл сохранён как '" + backup + ".bak'");
    // And the kept copy brings the names back.
    TestMainDialog restoring;
    REQUIRE(restoring.Create());
    restoring.filesToOpen = {backup + ".bak"};
    // No file is loaded first: Restore in an idle window asks for one and takes the .bak queued
    // above.
    Command(restoring, IDC_RESTORE);
    CHECK(restoring.Engine().GetFileCount() == 2);
    CHECK(folder.Exists("tree\\Long Folder Name\\Another Long File.txt"));
}
