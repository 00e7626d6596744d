// A tree saved at one place and restored where it is now: after a move
// (Restore and Check ask where it went) or as a copy ("Восстановить в
// каталог..."), with the first place left as it was.
#include <doctest.h>

#include <set>

#include "main_window_fixture.h"
#include "program_texts.h"
#include "win/code_page.h"

namespace {

using Names = std::set<std::string>;

// Every item below `dir`, by its path relative to it, exactly as listed.
void CollectNames(const std::string& dir, const std::string& prefix, Names& names) {
    // Folders go into the set as items and are then walked with their own name as prefix, giving
    // "Long Folder Name" and "Long Folder Name\Another Long File.txt". The listing must leave out
    // "." and "..", or the recursion would not end.
    for (const WIN32_FIND_DATAA& item : support::ListDirectory(dir)) {
        names.insert(prefix + item.cFileName);
        if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CollectNames(dir + "\\" + item.cFileName, prefix + item.cFileName + "\\", names);
    }
}

// Paths are relative to `dir`, so one tree has equal sets at two places; the tests compare a moved
// or copied tree with the original this way.
Names NamesIn(const std::string& dir) {
    Names names;
    CollectNames(dir, "", names);
    return names;
}

std::string RootQuestion(const std::string& root) {
    return "Каталог '" + root + "' из файла восстановления не найден. Выбрать каталог, в котором теперь лежит дерево?";
}

// The bottom line names the folder between `before` and `after`, whole or
// shortened in the middle with its last name kept, and fits its label.
void CheckFolderLine(const MainDialog& dialog, const std::string& before, const std::string& folder,
                     const std::string& after) {
    const std::string line = ItemText(dialog, IDC_STATUS_LINE);
    CAPTURE(line);
    // Stops the test before the subtractions below: sizes are unsigned, and a shorter line would
    // wrap to a huge length. It also keeps `before` and `after` from overlapping.
    REQUIRE(line.size() > before.size() + after.size());
    CHECK(line.compare(0, before.size(), before) == 0);
    CHECK(line.compare(line.size() - after.size(), after.size(), after) == 0);
    const std::string shown = line.substr(before.size(), line.size() - before.size() - after.size());
    // The separator stays in, so a path ending in "\moved tree" gives "\moved tree". `folder` must
    // contain a backslash, as substr throws on npos.
    const std::string last = folder.substr(folder.find_last_of('\\'));
    // A shortened path has "..." in it, ends with the whole last name and has something before
    // that: "C:\...\moved tree" passes, "\moved tree" does not. The size comparison stands before
    // the subtraction in the && chain so that the subtraction cannot wrap.
    const bool shortened = shown.find("...") != std::string::npos && shown.size() > last.size() &&
                           shown.compare(shown.size() - last.size(), last.size(), last) == 0;
    // The extra parentheses hand doctest one bool; it does not take || in an expression it splits
    // up.
    CHECK((shown == folder || shortened));
    HWND label = GetDlgItem(dialog.Handle(), IDC_STATUS_LINE);
    HDC dc = GetDC(label);
    // A DC from GetDC starts with the system font, so the label's own font is selected, or the
    // width would be measured in the wrong one. The font belongs to the label: it is deselected
    // before the release and not deleted.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    RECT client{};
    GetClientRect(label, &client);
    CHECK(size.cx <= client.right);
}

// The sentence goes on after the folder with "' не удалось" for a restore or "' не удалось бы" for
// a check, which the callers pass as `after`.
const std::string kFailedIn = "В списке указаны файлы (каталоги), восстановить которые в каталоге '";
const std::string kAllRestoredIn = std::string(kAllRestored) + " в каталоге '";
const std::string kChosen = "Восстановление в каталог '";

// The sample tree saved at `saved` and spoiled there by a window of its own.
struct SpoiledTree {
    TempFolder folder;
    // Initialised from `folder`, so `folder` has to stay declared above them.
    std::string saved = folder / "tree", backup = folder / "names.bkp";
    Names intact, spoiled;
    std::string cyrillicAlias;

    SpoiledTree() {
        MakeSampleTree(folder);
        intact = NamesIn(saved);
        // Read while the long name still exists. After the spoiling the file is found under this
        // alias.
        cyrillicAlias = folder.ShortNameOf("tree\\Отчёт за год.txt");
        TestMainDialog spoiler;
        REQUIRE(spoiler.Create());
        SaveThroughWindow(spoiler, saved, backup);
        spoiler.HoldSpoilChord();
        Command(spoiler, IDC_RESTORE);
        spoiled = NamesIn(saved);
        // If the spoiling changed nothing, the later comparisons with `intact` would pass without
        // a restore, so the setup stops here.
        REQUIRE(spoiled != intact);
    }
};

}  // namespace

TEST_CASE("a moved tree: Restore asks where it is now and restores it there") {
    SpoiledTree tree;
    const std::string moved = tree.folder / "moved tree";
    // The backup file still names the old root, which is now missing; that is what brings up the
    // question.
    REQUIRE(MoveFileA(tree.saved.c_str(), moved.c_str()));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {tree.backup};
    Command(dialog, IDC_LOAD);
    dialog.messages.clear();
    dialog.chosenDirectories = {moved};
    Command(dialog, IDC_RESTORE);

    CHECK(dialog.MessageTexts() == std::vector<std::string>{RootQuestion(tree.saved), kConfirmRestore, kRestored});
    CHECK(dialog.messages[0].type == (MB_YESNO | MB_ICONQUESTION));
    // The chooser opens at the nearest folder of the root that is still there.
    CHECK(dialog.chooserStarts == std::vector<std::wstring>{win::FromCodePage(tree.folder.Path(), CP_ACP)});
    CHECK(NamesIn(moved) == tree.intact);
    CHECK_FALSE(tree.folder.Exists("tree"));
    CHECK(ListRows(dialog).empty());
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов, уже на месте 0");
    CheckFolderLine(dialog, kAllRestoredIn, moved, "'");
    // The field still names the file's root, which a save would scan.
    CHECK(ItemText(dialog, IDC_DIRECTORY) == tree.saved);
    CHECK_FALSE(IsItemEnabled(dialog, IDC_DIRECTORY));

    SUBCASE("the folder stays with the file for the next Restore and Check") {
        dialog.messages.clear();
        Command(dialog, IDM_CHECK);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{"Проверка завершена"});
        // Still the one opening from the first Restore: the check used the folder already chosen.
        CHECK(dialog.chooserOpened == 1);
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) ==
              "Будет восстановлено 0 каталогов и 0 файлов, уже на месте 3, не удастся 0");
        CheckFolderLine(dialog, kFailedIn, moved, "' не удалось бы");
        dialog.messages.clear();
        Command(dialog, IDC_RESTORE);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore, kRestored});
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) ==
              "Восстановлено 0 (из 1) каталогов и 0 (из 2) файлов, уже на месте 3");
    }
    SUBCASE("a new load and New drop the folder: the question comes again") {
        // Both rounds run in one window. Each chooses the folder again, lets the command drop it,
        // and then answers No to Restore's question.
        for (int command : {IDC_LOAD, IDM_NEW}) {
            CAPTURE(command);
            dialog.chosenDirectories = {moved};
            dialog.answers = {IDNO};
            Command(dialog, IDM_RESTORE_INTO);  // chosen again, nothing renamed
            REQUIRE_FALSE(dialog.Engine().GetTargetDir().empty());
            dialog.filesToOpen = {tree.backup};  // for the load, or for the restore after New
            Command(dialog, command);
            CHECK(dialog.Engine().GetTargetDir().empty());
            dialog.messages.clear();
            dialog.answers = {IDNO};
            Command(dialog, IDC_RESTORE);
            // This question alone proves the folder is gone: with it kept, the confirmation would
            // have come instead. After New no file is open, so Restore first opens the one queued
            // above.
            CHECK(dialog.MessageTexts() == std::vector<std::string>{RootQuestion(tree.saved)});
        }
        // One opening by the first Restore and one in each round; the No kept the last Restore of
        // a round from opening another.
        CHECK(dialog.chooserOpened == 3);
    }
}

TEST_CASE("a moved tree: the failures listed and the counters are what the new place holds") {
    SpoiledTree tree;
    const std::string moved = tree.folder / "moved tree";
    REQUIRE(MoveFileA(tree.saved.c_str(), moved.c_str()));
    // The spoiled file bears its alias, so the deletion goes by that and not by the long name.
    const std::string gone = moved + "\\" + tree.cyrillicAlias;
    REQUIRE(DeleteFileA(gone.c_str()));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {tree.backup};
    dialog.chosenDirectories = {moved};
    Command(dialog, IDC_RESTORE);

    const std::vector<ListRow> rows = ListRows(dialog);
    // Only the deleted file stays in the list; the folder and the file inside it succeed, hence 1
    // of 1 and 1 of 2 below.
    REQUIRE(rows.size() == 1);
    CHECK(rows[0].longName == "Отчёт за год.txt");
    CHECK(rows[0].reason == "не найден");
    CHECK(rows[0].image == kFileFailed);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 1 (из 1) каталогов и 1 (из 2) файлов, уже на месте 0");
    CheckFolderLine(dialog, kFailedIn, moved, "' не удалось");
    Names expected = tree.intact;
    expected.erase("Отчёт за год.txt");
    CHECK(NamesIn(moved) == expected);
}

TEST_CASE("a root that is gone: No, or no folder chosen, renames nothing") {
    SpoiledTree tree;
    const std::string moved = tree.folder / "moved tree";
    REQUIRE(MoveFileA(tree.saved.c_str(), moved.c_str()));
    struct Case {
        const char* name;
        int command;
        int answer;
        int chooserOpened;
    };
    // With No the chooser must not open. With Yes it opens once and, with nothing queued in
    // chosenDirectories, is cancelled.
    const Case cases[] = {
        {"Restore, No", IDC_RESTORE, IDNO, 0},
        {"Restore, the chooser cancelled", IDC_RESTORE, IDYES, 1},
        {"Check, No", IDM_CHECK, IDNO, 0},
        {"Check, the chooser cancelled", IDM_CHECK, IDYES, 1},
    };
    // The rounds share one tree, which works only because none of them renames anything; the last
    // check holds each round to that.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {tree.backup};
        dialog.answers = {c.answer};
        Command(dialog, c.command);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{RootQuestion(tree.saved)});
        CHECK(dialog.chooserOpened == c.chooserOpened);
        CHECK(dialog.Engine().GetTargetDir().empty());
        CHECK(ListRows(dialog).size() == 3);  // the loaded rows, no pass over them
        CHECK(NamesIn(moved) == tree.spoiled);
    }
}

TEST_CASE("a tree moved into a folder whose path the code page cannot hold is restored there, and the bottom line names it exactly") {
    SpoiledTree tree;
    const std::wstring name = L"\u0141\u00f3d\u017a \u4e2d\u6587 \u043a\u043e\u043f\u0438\u044f";
    const std::wstring moved = win::FromCodePage(tree.folder.Path(), CP_ACP) + L"\\" + name;
    REQUIRE(MoveFileW(win::FromCodePage(tree.saved, CP_ACP).c_str(), moved.c_str()));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {tree.backup};
    dialog.chosenDirectories = {moved};
    Command(dialog, IDC_RESTORE);
    CHECK(dialog.MessageTexts() == std::vector<std::string>{RootQuestion(tree.saved), kConfirmRestore, kRestored});
    CHECK(dialog.Engine().GetTargetDir() == moved);
    for (const wchar_t* item : {L"\\Long Folder Name", L"\\Long Folder Name\\Another Long File.txt",
                                L"\\\u041e\u0442\u0447\u0451\u0442 \u0437\u0430 \u0433\u043e\u0434.txt"})
        CHECK(GetFileAttributesW((moved + item).c_str()) != INVALID_FILE_ATTRIBUTES);
    // Read as wide text: through the ANSI call the letters outside the code page would be lost and
    // the comparison would mean nothing.
    const std::wstring line = WideItemText(dialog, IDC_STATUS_LINE);
    // `after` starts with the backslash, so the last name must be there in full even when the
    // middle of the path was shortened.
    const std::wstring before = win::FromCodePage(kAllRestoredIn, CP_ACP), after = L"\\" + name + L"'";
    CHECK(line.compare(0, before.size(), before) == 0);
    CHECK(line.size() > after.size());
    CHECK(line.compare(line.size() - after.size(), after.size(), after) == 0);
}

TEST_CASE("\"Восстановить в каталог...\" restores a copy while the original stays as it is") {
    SpoiledTree tree;
    const std::string copy = tree.folder / "copied tree";
    // Copied after the spoiling, so both places start with the same spoiled names and a change in
    // either one shows.
    REQUIRE(support::CopyTree(tree.saved, copy));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {tree.backup};

    SUBCASE("from the idle state: the file, the folder, the confirmation") {
        dialog.chosenDirectories = {copy};
        Command(dialog, IDM_RESTORE_INTO);
        CHECK(dialog.openAsked == 1);
        // No question about the root: it is still there, and this command asks for the folder
        // itself.
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore, kRestored});
        // The root is there: the chooser opens on it.
        CHECK(dialog.chooserStarts == std::vector<std::wstring>{win::FromCodePage(tree.saved, CP_ACP)});
        CHECK(NamesIn(copy) == tree.intact);
        CHECK(NamesIn(tree.saved) == tree.spoiled);
        CheckFolderLine(dialog, kAllRestoredIn, copy, "'");
    }
    SUBCASE("declined: the folder is chosen and shown, nothing is renamed, and Restore then works there") {
        Command(dialog, IDC_LOAD);
        dialog.messages.clear();
        dialog.chosenDirectories = {copy};
        dialog.answers = {IDNO};
        Command(dialog, IDM_RESTORE_INTO);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore});
        CheckFolderLine(dialog, kChosen, copy, "'");
        CHECK(NamesIn(copy) == tree.spoiled);
        // The one queued No is used up, so the confirmation is a Yes now. The saved root still
        // exists, yet the chosen folder is the one restored.
        Command(dialog, IDC_RESTORE);
        CHECK(NamesIn(copy) == tree.intact);
        CHECK(NamesIn(tree.saved) == tree.spoiled);
        CHECK(dialog.chooserOpened == 1);
    }
    SUBCASE("the chooser cancelled: no question, nothing renamed, the folder chosen before kept") {
        Command(dialog, IDC_LOAD);
        dialog.chosenDirectories = {copy};
        dialog.answers = {IDNO};
        // The first run only gets the folder chosen: No at the confirmation leaves the names
        // alone. The second finds no folder queued and is cancelled.
        Command(dialog, IDM_RESTORE_INTO);
        dialog.messages.clear();
        Command(dialog, IDM_RESTORE_INTO);
        CHECK(dialog.messages.empty());
        // The second opening starts at the folder chosen before.
        CHECK(dialog.chooserStarts ==
              std::vector<std::wstring>{win::FromCodePage(tree.saved, CP_ACP), win::FromCodePage(copy, CP_ACP)});
        CHECK(dialog.Engine().GetTargetDir() == win::FromCodePage(copy, CP_ACP));
        CHECK(NamesIn(copy) == tree.spoiled);
    }
}

TEST_CASE("Save with a folder chosen for restores scans the directory field's folder, never that folder") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::string saved = folder / "tree", copy = folder / "copied tree", backup = folder / "names.bkp";
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, saved, backup);
    REQUIRE(support::CopyTree(saved, copy));
    // One new long name at each place shows which folder the save walked: the first must be in the
    // file, the second must not. They are made after the copying, or the first would be in both
    // places.
    folder.MakeFile("tree\\Only At The Root.txt");
    folder.MakeFile("copied tree\\Only In The Copy.txt");
    dialog.chosenDirectories = {copy};
    Command(dialog, IDM_RESTORE_INTO);
    dialog.messages.clear();
    Command(dialog, IDC_SAVE);

    CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave, kSaved});
    CHECK(dialog.Engine().GetRootDir() == saved);
    const std::string written = folder.ReadFile("names.bkp");
    CHECK(written.find("Only At The Root.txt") != std::string::npos);
    CHECK(written.find("Only In The Copy.txt") == std::string::npos);
    CHECK(written.find(copy) == std::string::npos);
    // The folder stays chosen, and the bottom line says so.
    const std::string line = ItemText(dialog, IDC_STATUS_LINE);
    CHECK(line.size() > copy.size());
    // Searched for anywhere in the line, so other text around it does not matter.
    CHECK(line.find("Восстановление в каталог '" + copy + "'") != std::string::npos);
    CHECK(dialog.Engine().GetTargetDir() == win::FromCodePage(copy, CP_ACP));
}
