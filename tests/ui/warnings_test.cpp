// What the window refuses or warns about instead of reporting success: a
// file that is no backup file, a backup file cut short; and paths the code
// page cannot name, which are taken as they are, never as another folder.
#include <doctest.h>

#include "main_window_fixture.h"
#include "program_texts.h"
#include "win/window.h"

// Two folders stand side by side: the accented one, left empty, and "cafe tree" with one
// long-named file. A walk of the wrong folder therefore shows itself twice, in the root the engine
// reports and in the file name that turns up in the backup.
TEST_CASE("a directory whose name the code page cannot hold is handed to the engine exactly, never as the folder its ANSI text names") {
    TempFolder folder;
    // Each char is widened by itself, with no code page conversion, which gives the right text for
    // an ASCII path.
    const std::wstring wideRoot = std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\caf\u00e9 tree";
    REQUIRE(CreateDirectoryW(wideRoot.c_str(), nullptr));
    folder.MakeDirectory("cafe tree");  // what the ANSI text would name instead
    folder.MakeFile("cafe tree\\Some Long File Name.txt");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    // The wide call puts the é into the box as it is. Text set through the ANSI call would pass
    // through the code page and could reach the box already changed.
    SetDlgItemTextW(dialog.Handle(), IDC_DIRECTORY, wideRoot.c_str());
    dialog.filesToSave = {folder / "names.bkp"};
    Command(dialog, IDC_SAVE);
    CHECK(dialog.saveAsked == 1);
    CHECK(dialog.Engine().GetRootDirWide() == wideRoot);
    CHECK(dialog.DirectoryPath() == wideRoot);
    CHECK(WideItemText(dialog, IDC_DIRECTORY) == wideRoot);
    // This long name exists below the decoy folder alone, so finding it in the backup would mean
    // the decoy had been walked.
    CHECK(folder.ReadFile("names.bkp").find("Some Long File Name.txt") == std::string::npos);
}

TEST_CASE("a relative directory is handed to the engine, and written, as a full path") {
    TempFolder folder;
    folder.MakeDirectory("here");
    folder.MakeFile("here\\Some Long File Name.txt");
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    // The "." typed into the window is resolved against the process's current directory, so that
    // has to be the test folder before the save.
    REQUIRE(SetCurrentDirectoryA((folder / "here").c_str()));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, ".", folder / "names.bkp");
    // The current directory belongs to the whole process. It is put back before the checks, so
    // that later tests start from the old one and the test folder can be removed, which Windows
    // refuses for a directory that is current.
    SetCurrentDirectoryA(before);
    CHECK(dialog.Engine().GetRootDir() == folder / "here");
    CHECK(folder.ReadFile("names.bkp").find("Info\tRoot\t" + (folder / "here") + "\t\n") != std::string::npos);
    CHECK(dialog.Engine().GetFileCount() == 1);
}

TEST_CASE("a file that is no backup file, or cannot be read, is said so and leaves nothing open") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::string notes = "my own notes\nnothing else\n";
    folder.MakeFile("notes.bkp", notes);
    // This text has the form of a backup file, so its warning can come from the failed read and
    // not from the content.
    folder.MakeFile("locked.bkp", "Info\t\t\t\nInfo\tRoot\tc:\\x\t\n");
    // Share mode 0 makes every further open fail, even from this process, until the handle is
    // closed after the loop.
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
    // Two files by three commands give six runs, each with a new dialog, so nothing left over from
    // one command can hide what the next one does.
    for (const Case& c : cases) {
        for (int command : {IDC_LOAD, IDC_RESTORE, IDM_CHECK}) {
            CAPTURE(std::string(c.name));
            CAPTURE(command);
            TestMainDialog dialog;
            REQUIRE(dialog.Create());
            dialog.filesToOpen = {folder / c.name};
            Command(dialog, command);
            // The whole list is compared: one warning and nothing else, so neither a question
            // before a restore nor a message of success may join it.
            CHECK(dialog.MessageTexts() == std::vector<std::string>{c.warning});
            // As after New: plain caption, inputs enabled, nothing listed.
            CHECK(TextOf(dialog.Handle()) == "Tolvaan");
            for (int id : {IDC_DIRECTORY, IDC_SUBDIRECTORIES, IDC_BROWSE, IDC_LOAD}) CHECK(IsItemEnabled(dialog, id));
            CHECK(ItemText(dialog, IDC_DIRECTORY) == "c:\\");
            CHECK(ListRows(dialog).empty());
            // A save asks for its file instead of writing over this one.
            SetDirectory(dialog, folder / "tree");
            Command(dialog, IDC_SAVE);
            // No answer stands ready in filesToSave; what counts here is that the question was
            // asked at all.
            CHECK(dialog.saveAsked == 1);
        }
    }
    CloseHandle(locked);
    CHECK(folder.ReadFile("notes.bkp") == notes);
    CHECK_FALSE(folder.Exists("notes.bkp.bak"));
    SUBCASE("a missing file still loads as a new one, and a save writes it without asking") {
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {folder / "new.bkp"};
        Command(dialog, IDC_LOAD);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kLoaded});
        CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (folder / "new.bkp") + "'");
        // New lets go of the path the first load took. The second load has to take it again, or
        // the save below would ask for a file.
        Command(dialog, IDM_NEW);
        SetDirectory(dialog, folder / "tree");
        dialog.filesToOpen = {folder / "new.bkp"};
        Command(dialog, IDC_LOAD);
        Command(dialog, IDC_SAVE);
        CHECK(dialog.saveAsked == 0);
    }
}

TEST_CASE("a backup file cut short loads what it holds with a warning, and a restore from it still runs") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::string backup = folder / "names.bkp";
    {
        // The inner block ends this dialog before the file it wrote is cut and loaded by others.
        TestMainDialog saving;
        REQUIRE(saving.Create());
        SaveThroughWindow(saving, folder / "tree", backup);
    }
    // Cut in the middle of the last entry, as an interrupted copy leaves it.
    std::string bytes = folder.ReadFile("names.bkp");
    // Takes away the end mark and all that follows it, so the last entry's line now closes the
    // text.
    bytes.erase(bytes.rfind("Info\tEnd\t"));
    // Eight bytes are the line's newline and the last seven characters of its final field, so the
    // entry is left without its end.
    bytes.erase(bytes.size() - 8);
    folder.MakeFile("names.bkp", bytes);
    // The sample tree gives 1 directory and 2 files. The entry cut in two is a file and is
    // dropped, not loaded with a shortened field, which leaves 1 and 1.
    const std::string warning = IncompleteWarning(backup, 1, 1);

    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {backup};
    Command(dialog, IDC_LOAD);
    CHECK(dialog.MessageTexts() == std::vector<std::string>{warning});
    CHECK(ListRows(dialog).size() == 2);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Загружено 1 каталогов и 1 файлов");

    // A second dialog makes the restore read the cut file itself, instead of going on from entries
    // loaded before.
    TestMainDialog restoring;
    REQUIRE(restoring.Create());
    restoring.filesToOpen = {backup};
    Command(restoring, IDC_RESTORE);
    // The order matters: the warning comes before the question, so the user knows the file is
    // incomplete when agreeing to the restore.
    CHECK(restoring.MessageTexts() == std::vector<std::string>{warning, kConfirmRestore, kRestored});
}

TEST_CASE("a backup file whose path the code page cannot hold is written and read at that path, not best-fitted into another") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::wstring wideFolder(folder.Path().begin(), folder.Path().end());
    const std::wstring cafe = wideFolder + L"\\caf\u00e9.bkp";
    // The decoy is well formed but lists no entries, so opening it by mistake would raise no error
    // and show up in the counts instead.
    const std::string decoy = "Info\t\t\t\nInfo\tRoot\tc:\\x\t\n";
    folder.MakeFile("cafe.bkp", decoy);  // what the ANSI path would name
    const std::wstring caption = L"Tolvaan - '" + cafe + L"'";
    TestMainDialog saver;
    REQUIRE(saver.Create());
    SaveThroughWindow(saver, folder / "tree", cafe);
    CHECK(saver.MessageTexts() == std::vector<std::string>{kConfirmSave, kSaved});
    CHECK(GetFileAttributesW(cafe.c_str()) != INVALID_FILE_ATTRIBUTES);
    CHECK(win::Window(saver.Handle()).ExactText() == caption);
    CHECK(saver.Engine().GetBackupPathWide() == cafe);

    for (int command : {IDC_LOAD, IDC_RESTORE}) {
        CAPTURE(command);
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {cafe};
        Command(dialog, command);
        // The sample tree has 3 entries and the decoy none, so a sum of 3 tells which of the two
        // files was read.
        CHECK(dialog.Engine().GetDirCount() + dialog.Engine().GetFileCount() == 3);
        CHECK(win::Window(dialog.Handle()).ExactText() == caption);
    }
    CHECK(folder.ReadFile("cafe.bkp") == decoy);
    CHECK_FALSE(folder.Exists("cafe.bkp.bak"));
}

TEST_CASE("a save that cannot write its file says so in the window's own box") {
    TempFolder folder;
    MakeSampleTree(folder);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, folder / "tree", folder / "names.bkp");
    const std::string saved = folder.ReadFile("names.bkp");
    const std::vector<ListRow> rows = ListRows(dialog);
    // Held with no sharing, the file of the first save can be neither opened nor replaced by the
    // second one.
    HANDLE held = CreateFileA((folder / "names.bkp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    // Drops the messages of the first save, so the indexes below count from the failing one.
    dialog.messages.clear();
    Command(dialog, IDC_SAVE);
    // Closed before the checks, as ReadFile below has to open the same file.
    CloseHandle(held);
    REQUIRE(dialog.messages.size() == 3);
    CHECK(dialog.messages[0].text == kConfirmSave);
    const ShownMessage& error = dialog.messages[1];
    // rfind with position 0 tests for a prefix: the heading and the path are fixed, and whatever
    // text follows them is left open.
    CHECK(error.text.rfind("Ошибка при записи в файл.\n" + (folder / "names.bkp") + "\n", 0) == 0);
    CHECK(error.type == (MB_OK | MB_ICONERROR));
    CHECK(dialog.messages[2].text == "Сохранение не выполнено. Файл '" + (folder / "names.bkp") + "' не изменён");
    CHECK(folder.ReadFile("names.bkp") == saved);
    // The window shows what the file holds: the entries of the first save.
    CHECK(ListRows(dialog).size() == rows.size());
    // The counters are worded as after a load, not a save: the window has gone back to what the
    // file on disk holds.
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Загружено 1 каталогов и 2 файлов");
    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (folder / "names.bkp") + "'");
}
