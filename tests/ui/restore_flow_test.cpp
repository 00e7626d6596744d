// Load, Restore, the spoil chord and New, on a real tree.
#include <doctest.h>

#include <algorithm>

#include "main_window_fixture.h"
#include "program_texts.h"

namespace {

// A sample tree and its backup file, saved by a dialog of its own.
struct SavedTree {
    TempFolder folder;
    std::string root, backup;
    // folder is declared first and so built before the paths taken from it. The saving dialog ends
    // with the constructor, which leaves a test's own dialog nothing but the file to learn the
    // entries from.
    SavedTree() : root(folder / "tree"), backup(folder / "names.bkp") {
        MakeSampleTree(folder);
        TestMainDialog saver;
        REQUIRE(saver.Create());
        SaveThroughWindow(saver, root, backup);
        REQUIRE(folder.Exists("names.bkp"));
    }
    bool HasLongNames() const {
        return folder.Exists("tree\\Long Folder Name") && folder.Exists("tree\\Long Folder Name\\Another Long File.txt") &&
               folder.Exists("tree\\Отчёт за год.txt");
    }
};

// True when all four controls are in the asked state. Passing false therefore means that all are
// disabled, which is stricter than negating the call with true.
bool AllInputsEnabled(const MainDialog& dialog, bool enabled) {
    for (int id : {IDC_DIRECTORY, IDC_SUBDIRECTORIES, IDC_BROWSE, IDC_LOAD})
        if (IsItemEnabled(dialog, id) != enabled) return false;
    return true;
}

}  // namespace

TEST_CASE("load shows the file's entries and settings") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    // The click flips the box before the load, so the check mark found afterwards comes from the
    // file and not from the window's starting state.
    SendDlgItemMessageA(dialog.Handle(), IDC_SUBDIRECTORIES, BM_CLICK, 0, 0);  // the file says 1
    dialog.filesToOpen = {saved.backup};
    SendDlgItemMessageA(dialog.Handle(), IDC_LOAD, BM_CLICK, 0, 0);

    CHECK(dialog.MessageTexts() == std::vector<std::string>{kLoaded});
    CHECK(dialog.messages[0].type == MB_ICONINFORMATION);
    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + saved.backup + "'");
    CHECK(ItemText(dialog, IDC_DIRECTORY) == saved.root);
    CHECK(IsChecked(dialog, IDC_SUBDIRECTORIES));
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Загружено 1 каталогов и 2 файлов");
    CHECK(AllInputsEnabled(dialog, false));
    // The file's last entry is on top, its first at the bottom.
    std::vector<ListRow> rows = ListRows(dialog);
    // One folder and two files: short.txt and readme.txt fit 8.3 and have no entry.
    REQUIRE(rows.size() == 3);
    CHECK(rows.back().longName == "Long Folder Name");
    CHECK(rows.back().image == kDirectoryHandled);
    std::string lastLine = ItemText(dialog, IDC_STATUS_LINE);
    CHECK(lastLine == std::string(rows.front().image == kFileHandled ? "Файл" : "Каталог") + ": '" +
                          rows.front().longName + "'");

    SUBCASE("a header click sorts the rows by that column, ascending") {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = GetDlgItem(dialog.Handle(), IDC_RESULT_LIST);
        click.hdr.idFrom = IDC_RESULT_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = 1;
        SendMessageA(dialog.Handle(), WM_NOTIFY, IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&click));
        std::vector<ListRow> sorted = ListRows(dialog);
        REQUIRE(sorted.size() == 3);
        for (size_t i = 1; i < sorted.size(); ++i)
            CHECK(lstrcmpA(sorted[i - 1].longName.c_str(), sorted[i].longName.c_str()) <= 0);
    }
    SUBCASE("a second load, from the menu, replaces the open file") {
        // other.bkp doesn't exist, so what the first load showed has to go: the list empties and
        // the directory falls back to the root of drive C, while the inputs stay disabled because
        // a file counts as open.
        dialog.filesToOpen = {saved.folder / "other.bkp"};
        Command(dialog, IDC_LOAD);
        CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (saved.folder / "other.bkp") + "'");
        CHECK(ListRows(dialog).empty());
        CHECK(ItemText(dialog, IDC_DIRECTORY) == "c:\\");
        CHECK(AllInputsEnabled(dialog, false));
    }
    SUBCASE("a save then rewrites the loaded file from the loaded root") {
        // The load's box is removed first, so the last message can come only from the save. With a
        // file open no file dialog is asked for, which keeps saveAsked at 0.
        dialog.messages.clear();
        Command(dialog, IDC_SAVE);
        CHECK(dialog.saveAsked == 0);
        CHECK(dialog.Engine().GetRootDir() == saved.root);
        CHECK(dialog.MessageTexts().back() == "Сохранение завершено");
    }
}

TEST_CASE("load of a missing file still shows it open") {
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {folder / "missing.bkp"};
    Command(dialog, IDC_LOAD);
    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (folder / "missing.bkp") + "'");
    CHECK(ListRows(dialog).empty());
    CHECK(dialog.MessageTexts() == std::vector<std::string>{kLoaded});
    CHECK(ItemText(dialog, IDC_STATUS_LINE) == "c:\\");
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Загружено 0 каталогов и 0 файлов");

    SUBCASE("cancelled load changes nothing") {
        dialog.messages.clear();
        // The queue held one path and the first load took it, so this time the dialog answers with
        // an empty path, which stands for a cancel.
        Command(dialog, IDC_LOAD);
        CHECK(dialog.messages.empty());
        CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (folder / "missing.bkp") + "'");
    }
    SUBCASE("restore on a file without entries renames nothing") {
        dialog.messages.clear();
        Command(dialog, IDC_RESTORE);
        // The one request was made by the load; the restore uses the open file. Its question gets
        // IDYES because no answer is queued.
        CHECK(dialog.openAsked == 1);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore, kRestored});
        CHECK(ListRows(dialog).empty());
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Загружено 0 каталогов и 0 файлов");
        CHECK(ItemText(dialog, IDC_STATUS_LINE) == kAllRestored);
    }
}

TEST_CASE("spoil with the chord, then restore, puts every long name back") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {saved.backup};
    dialog.HoldSpoilChord();
    Command(dialog, IDC_RESTORE);

    // The idle window loads the file on the way without the load's closing box. The two boxes
    // before the renaming differ in kind: the first just warns, the second is a question.
    CHECK(dialog.MessageTexts() == std::vector<std::string>{kSpoilWarning, kConfirmSpoil, kSpoiled});
    CHECK(dialog.messages[0].type == MB_ICONWARNING);
    CHECK(dialog.messages[1].type == (MB_YESNO | MB_ICONWARNING));
    CHECK_FALSE(saved.folder.Exists("tree\\Отчёт за год.txt"));
    CHECK_FALSE(saved.folder.Exists("tree\\Long Folder Name"));
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов, уже на месте 0");
    // Directories go last, by directory and long name.
    CHECK(ItemText(dialog, IDC_STATUS_LINE) == "Каталог: '" + saved.root + "\\Long Folder Name'");
    CHECK(ListRows(dialog).size() == 3);  // the loaded rows stay; nothing failed

    // With no keys recorded KeyState answers 0, so the same command is a plain restore.
    dialog.keys.clear();
    dialog.messages.clear();
    Command(dialog, IDC_RESTORE);
    CHECK(dialog.openAsked == 1);  // the open file is used
    CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore, kRestored});
    CHECK(saved.HasLongNames());
    // A restore leaves just its failures in the list, so the loaded rows are gone when nothing
    // failed.
    CHECK(ListRows(dialog).empty());
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов, уже на месте 0");
    CHECK(ItemText(dialog, IDC_STATUS_LINE) == kAllRestored);

    SUBCASE("a second spoil adds its failures on top and counts on") {
        dialog.HoldSpoilChord();
        Command(dialog, IDC_RESTORE);
        dialog.messages.clear();
        Command(dialog, IDC_RESTORE);  // already spoiled: every rename fails
        std::vector<ListRow> rows = ListRows(dialog);
        CHECK(rows.size() == 3);
        for (const ListRow& row : rows) CHECK((row.image == kFileFailed || row.image == kDirectoryFailed));
        // The restore above left 1 and 2. The first spoil here adds 1 and 2 more, making 2 and 4,
        // and the failing one adds nothing; the totals in brackets stay those of the file, so a
        // count can exceed its total.
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) ==
              "Восстановлено 2 (из 1) каталогов и 4 (из 2) файлов, уже на месте 0");
    }
}

TEST_CASE("the chord needs all four keys; anything missing restores") {
    // Each row leaves out one key, or gives a held key only its toggle bit.
    struct Case {
        const char* name;
        int key;
        // The high bit says held and the low bit toggled. A value of 0x0001 for Ctrl or Alt is
        // thus not held, while for Caps Lock it is just what the chord asks for.
        SHORT state;
    };
    const Case cases[] = {
        {"no Ctrl", VK_CONTROL, 0}, {"no Shift", VK_SHIFT, 0}, {"no Alt", VK_MENU, 0},
        {"Caps Lock off", VK_CAPITAL, 0}, {"Ctrl only toggled", VK_CONTROL, 0x0001},
        {"Alt only toggled", VK_MENU, 0x0001},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.HoldSpoilChord();
        dialog.keys[c.key] = c.state;
        // The file needn't exist: the question comes even with no entries loaded, and IDNO ends
        // the command there.
        dialog.filesToOpen = {folder / "missing.bkp"};
        dialog.answers = {IDNO};
        Command(dialog, IDC_RESTORE);
        // A spoil would have opened with kSpoilWarning, so this single question shows that the
        // chord wasn't taken.
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore});
    }
}

TEST_CASE("a restore lists what failed and counts what was in place apart from what it renamed") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {saved.backup};
    dialog.HoldSpoilChord();
    Command(dialog, IDC_RESTORE);
    dialog.keys.clear();
    // The spoiled Cyrillic file is changed by hand before the restore.
    std::vector<ListRow> loaded = ListRows(dialog);
    // The short name is chosen by the file system, so the row is looked up by its long name and
    // the path on disk is built from the short name it holds.
    auto cyrillic = std::find_if(loaded.begin(), loaded.end(),
                                 [](const ListRow& row) { return row.longName == "Отчёт за год.txt"; });
    REQUIRE(cyrillic != loaded.end());
    const std::string spoiled = saved.root + "\\" + cyrillic->shortName;

    SUBCASE("gone: its restore fails, with the failed image") {
        REQUIRE(DeleteFileA(spoiled.c_str()));
        Command(dialog, IDC_RESTORE);
        std::vector<ListRow> rows = ListRows(dialog);
        REQUIRE(rows.size() == 1);
        CHECK(rows[0].longName == "Отчёт за год.txt");
        CHECK(rows[0].shortName == cyrillic->shortName);
        CHECK(rows[0].directory == saved.root);
        CHECK(rows[0].image == kFileFailed);
        // Of the two files one is renamed and one is missing; the missing one is counted neither
        // as restored nor as in place. The last check shows that a failure doesn't stop the other
        // renames.
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) ==
              "Восстановлено 1 (из 1) каталогов и 1 (из 2) файлов, уже на месте 0");
        CHECK(ItemText(dialog, IDC_STATUS_LINE) == kFailuresListed);
        CHECK(saved.folder.Exists("tree\\Long Folder Name\\Another Long File.txt"));
    }
    SUBCASE("back under its long name: in place, not counted as restored") {
        // The rename by hand does the restore's work for this file, so it moves from the restored
        // count to the one in place, 1 and 1, and adds no row.
        REQUIRE(MoveFileA(spoiled.c_str(), (saved.root + "\\Отчёт за год.txt").c_str()));
        Command(dialog, IDC_RESTORE);
        CHECK(saved.HasLongNames());
        CHECK(ListRows(dialog).empty());
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) ==
              "Восстановлено 1 (из 1) каталогов и 1 (из 2) файлов, уже на месте 1");
        CHECK(ItemText(dialog, IDC_STATUS_LINE) == kAllRestored);
    }
}

TEST_CASE("a failed folder restore shows a folder row with its short name") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {saved.backup};
    // Restore on the unspoiled tree: the short names resolve to the items,
    // which already have their long names; a folder that is gone fails.
    saved.folder.MakeDirectory("moved");
    // The target's parent is made first because MoveFileA doesn't create it. The long-named file
    // inside goes along with the folder, so two of the three entries have nothing to rename.
    REQUIRE(MoveFileA((saved.root + "\\Long Folder Name").c_str(), (saved.folder / "moved\\away").c_str()));
    Command(dialog, IDC_RESTORE);
    std::vector<ListRow> rows = ListRows(dialog);
    auto folderRow = std::find_if(rows.begin(), rows.end(), [](const ListRow& r) { return r.image == kDirectoryFailed; });
    REQUIRE(folderRow != rows.end());
    CHECK(folderRow->longName == "Long Folder Name");
    CHECK(folderRow->shortName != folderRow->longName);
    // The Cyrillic file kept its name: in place, not restored.
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 0 (из 1) каталогов и 0 (из 2) файлов, уже на месте 1");
}

TEST_CASE("restore in the idle state asks for a file first") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());

    SUBCASE("cancelled: nothing changes") {
        // No path is queued, so the file dialog is cancelled and the command ends before its
        // question.
        Command(dialog, IDC_RESTORE);
        CHECK(dialog.openAsked == 1);
        CHECK(dialog.messages.empty());
        CHECK(TextOf(dialog.Handle()) == "Tolvaan");
        CHECK(AllInputsEnabled(dialog, true));
    }
    SUBCASE("declined: the file stays open and nothing is renamed") {
        dialog.filesToOpen = {saved.backup};
        // Loading comes before the question, so IDNO refuses the renaming but leaves the file
        // open, its three rows listed and the inputs disabled.
        dialog.answers = {IDNO};
        Command(dialog, IDC_RESTORE);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore});
        CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + saved.backup + "'");
        CHECK(AllInputsEnabled(dialog, false));
        CHECK(ListRows(dialog).size() == 3);
        CHECK(saved.HasLongNames());
    }
}

TEST_CASE("New returns to the idle state and keeps the status counters") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {saved.backup};
    SendDlgItemMessageA(dialog.Handle(), IDC_SUBDIRECTORIES, BM_CLICK, 0, 0);
    Command(dialog, IDC_LOAD);
    // Read before New, because the text is compared with itself afterwards: New empties the status
    // line but leaves the counters of the load.
    std::string counters = ItemText(dialog, IDC_STATUS_TEXT);
    Command(dialog, IDM_NEW);
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
    CHECK(ItemText(dialog, IDC_DIRECTORY) == "c:\\");
    CHECK(IsChecked(dialog, IDC_SUBDIRECTORIES));
    CHECK(ListRows(dialog).empty());
    CHECK(ItemText(dialog, IDC_STATUS_LINE).empty());
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == counters);
    CHECK(AllInputsEnabled(dialog, true));
    CHECK_FALSE(dialog.IsBackupFileOpen());
    CHECK(dialog.Engine().GetBackupPath() == "Save.bkp");

    // Idle again: Save asks for a file.
    SetDirectory(dialog, saved.root);
    dialog.answers = {IDNO};
    Command(dialog, IDC_SAVE);
    CHECK(dialog.saveAsked == 1);
}

TEST_CASE("a command that arrives while another runs is not taken") {
    SavedTree saved;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {saved.backup};
    // New arrives while the load's closing box is open.
    dialog.commandDuringMessages = IDM_NEW;
    Command(dialog, IDC_LOAD);
    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + saved.backup + "'");
    CHECK(ListRows(dialog).size() == 3);
    dialog.commandDuringMessages = 0;
    // The same command works once the load is over, so it was its timing that kept it out.
    Command(dialog, IDM_NEW);
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
}
