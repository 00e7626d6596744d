// The console program end to end: its output and exit codes with the
// output redirected, as a script sees them.
#include <doctest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "console_run.h"
#include "console_tree.h"
#include "engine/name_backup.h"
#include "linux_trees.h"

namespace {

using Lines = std::vector<std::string>;

// The expected texts are ANSI literals while the program writes UTF-8, so they are converted
// before the comparison.
Lines Utf8Lines(std::initializer_list<const char*> ansiLines) {
    Lines lines;
    for (const char* line : ansiLines) lines.push_back(Utf8(line));
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The one file of `dir` that bears a short name made by the system.
std::wstring SpoiledFileIn(const std::wstring& dir) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
    REQUIRE(find != INVALID_HANDLE_VALUE);
    std::wstring spoiled;
    do {
        // A tilde marks a generated alias such as OUTSID~1.TXT. Folders are passed over because a
        // spoiled subfolder has one too. With several matches the last would win, so callers need
        // a folder with a single spoiled file.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::wcschr(data.cFileName, L'~'))
            spoiled = dir + L"\\" + data.cFileName;
    } while (FindNextFileW(find, &data));
    // Closed before the REQUIRE, which leaves the function by an exception when nothing was found.
    FindClose(find);
    REQUIRE(!spoiled.empty());
    return spoiled;
}

}  // namespace

TEST_CASE("save, check and restore give the window's totals in UTF-8, and exit 0 when all is done") {
    ConsoleTree tree;
    ConsoleResult saved = tree.Save();
    CHECK(saved.exitCode == 0);
    CHECK(saved.error.empty());
    CHECK(LinesOf(saved.out) == Utf8Lines({"Сохранено 1 каталогов и 2 файлов", "Сохранение завершено"}));

    tree.Spoil();
    ConsoleResult checked = RunConsole({L"check", Wide(tree.backup)});
    CHECK(checked.exitCode == 0);
    CHECK(LinesOf(checked.out) ==
          Utf8Lines({"Будет восстановлено 1 каталогов и 2 файлов, уже на месте 0, не удастся 0", "Проверка завершена"}));
    // The check just announced one folder and two files to restore, yet the names on disk must
    // still be the spoiled ones: it predicts without renaming.
    CHECK_FALSE(tree.HasLongNames());

    // The upper-case command word shows that commands are matched without regard to case.
    ConsoleResult restored = RunConsole({L"RESTORE", Wide(tree.backup)});
    CHECK(restored.exitCode == 0);
    CHECK(restored.error.empty());
    CHECK(LinesOf(restored.out) == Utf8Lines({"Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов, уже на месте 0",
                                              "Восстановление завершено"}));
    CHECK(tree.HasLongNames());

    // Items already in place are not counted as restored.
    ConsoleResult again = RunConsole({L"restore", Wide(tree.backup)});
    CHECK(again.exitCode == 0);
    // The 3 in place are the one folder and two files that the run before put back. A restore with
    // nothing left to do still counts as success.
    CHECK(LinesOf(again.out).front() == Utf8("Восстановлено 0 (из 1) каталогов и 0 (из 2) файлов, уже на месте 3"));
}

TEST_CASE("a save replaces a backup file or an empty file") {
    ConsoleTree tree;
    // An empty file has no header, but unlike a text file it holds nothing to lose, so the save
    // may take its place. The second save then meets a real backup file.
    support::WriteWholeFile(tree.backup, "");
    CHECK(tree.Save().exitCode == 0);
    CHECK(tree.Save().exitCode == 0);
    NameBackup loaded;
    loaded.SetBackupPath(tree.backup);
    loaded.Load();
    CHECK(loaded.GetLoadStatus() == LoadStatus::CompleteBackup);
    // Still two after two saves: the second run replaced the entries instead of adding to them.
    CHECK(loaded.GetEntryCount(true) == 2);
}

TEST_CASE("a backup file cut short: the check says so and works from what it holds, exit 1") {
    ConsoleTree tree;
    REQUIRE(tree.Save().exitCode == 0);
    // Cut in the middle of the last entry, as an interrupted copy leaves it.
    std::string bytes = support::ReadWholeFile(tree.backup);
    // First the end marker goes with what follows it, then eight more bytes, which reach back into
    // the last entry. That entry no longer counts, so one of the two files drops out of the totals
    // below.
    bytes.erase(bytes.rfind("Info\tEnd\t"));
    bytes.erase(bytes.size() - 8);
    support::WriteWholeFile(tree.backup, bytes);
    ConsoleResult checked = RunConsole({L"check", Wide(tree.backup)});
    CHECK(checked.exitCode == 1);
    // Nothing was spoiled here, so the folder and the file that are still listed are both in
    // place: 1 + 1 gives the 2, with nothing to restore. The exit code is 1 only because the file
    // is incomplete.
    CHECK(LinesOf(checked.out) ==
          Lines{Utf8("Файл восстановления '" + tree.backup +
                     "' неполон: он обрезан или повреждён. В нём 1 каталогов и 1 файлов; восстановить можно только их."),
                Utf8("Будет восстановлено 0 каталогов и 0 файлов, уже на месте 2, не удастся 0"),
                Utf8("Проверка завершена")});
}

TEST_CASE("a relative directory is saved as its absolute path, and /nosub records only what lies in it") {
    ConsoleTree tree;
    // Both paths are resolved against the directory the child starts in, not the test's own. The
    // root is written with a trailing backslash, which must be gone from the Root line checked
    // below.
    ConsoleResult saved = RunConsole({L"save", L"tree\\", L"names.bkp", L"/NoSub"}, Wide(tree.folder.Path()));
    CHECK(saved.exitCode == 0);
    CHECK(LinesOf(saved.out).front() == Utf8("Сохранено 0 каталогов и 2 файлов"));
    const std::string file = support::ReadWholeFile(tree.backup);
    CHECK(Contains(file, "\nInfo\tRoot\t" + tree.root + "\t\n"));
    CHECK(Contains(file, "\nInfo\tSubDir\t0\t\n"));
    // With /nosub the subfolder is an item like any other and is recorded as a File entry. That is
    // why the totals say 0 folders and 2 files: the two are this folder and the one file beside
    // it.
    CHECK(Contains(file, "\nFile\tLong Folder Name\t"));
}

TEST_CASE("every item that failed or was not saved is one line, its reason in the window's words; exit 1") {
    ConsoleTree tree;
    SUBCASE("a spoiled file that is gone: the check predicts it, the restore reports it") {
        REQUIRE(tree.Save().exitCode == 0);
        tree.Spoil();
        // The file now bears its generated name, so it has to be deleted under that one. The
        // expected line still gives the long name, which the program can know only from the backup
        // file.
        REQUIRE(DeleteFileA(tree.SpoiledCyrillicFile().c_str()));
        const std::string line = Utf8("не найден\t" + tree.root + "\\Отчёт за год.txt");
        ConsoleResult checked = RunConsole({L"check", Wide(tree.backup)});
        CHECK(checked.exitCode == 1);
        CHECK(LinesOf(checked.out) == Lines{line, Utf8("Будет восстановлено 1 каталогов и 1 файлов, уже на месте 0, "
                                                       "не удастся 1"),
                                            Utf8("Проверка завершена")});
        // The same line as the check gave, and the missing file does not stop the rest: the folder
        // and the other file are restored, and the exit code 1 reports the one failure.
        ConsoleResult restored = RunConsole({L"restore", Wide(tree.backup)});
        CHECK(restored.exitCode == 1);
        CHECK(LinesOf(restored.out) ==
              Lines{line, Utf8("Восстановлено 1 (из 1) каталогов и 1 (из 2) файлов, уже на месте 0"),
                    Utf8("Восстановление завершено")});
    }
}

TEST_CASE("/into: a moved tree and a copy on another drive are checked and restored where they are now") {
    ConsoleTree tree;
    REQUIRE(tree.Save().exitCode == 0);
    tree.Spoil();
    SUBCASE("moved beside it, /into given relative to the current directory") {
        const std::string moved = tree.folder / "moved tree";
        // The backup file lies beside the tree, not in it, so its path still holds after the move.
        // The paths recorded in it now lead nowhere, and /into has to replace their root.
        REQUIRE(MoveFileA(tree.root.c_str(), moved.c_str()));
        ConsoleResult checked = RunConsole({L"check", Wide(tree.backup), L"/into", Wide(moved)});
        CHECK(checked.exitCode == 0);
        CHECK(LinesOf(checked.out) == Utf8Lines({"Будет восстановлено 1 каталогов и 2 файлов, уже на месте 0, не удастся 0",
                                                 "Проверка завершена"}));
        CHECK_FALSE(tree.HasLongNames(moved));
        // This time the folder is relative and the switch is in capitals. The relative name works
        // because the child starts in the folder that holds the moved tree.
        ConsoleResult restored =
            RunConsole({L"restore", Wide(tree.backup), L"/INTO", L"moved tree"}, Wide(tree.folder.Path()));
        CHECK(restored.exitCode == 0);
        CHECK(restored.error.empty());
        CHECK(LinesOf(restored.out) == Utf8Lines({"Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов, уже на месте 0",
                                                  "Восстановление завершено"}));
        CHECK(tree.HasLongNames(moved));
        // The old place must not be created again by a restore that was sent elsewhere.
        CHECK_FALSE(tree.folder.Exists("tree"));
    }
    SUBCASE("copied to another drive with two spoiled files gone: the lines name them in the copy") {
        REQUIRE_MESSAGE(GetFileAttributesA("T:\\") != INVALID_FILE_ATTRIBUTES, "drive T: of the tests: run under ctest");
        const std::string copy = "T:\\Console Copy";
        // An earlier run that stopped halfway may have left its copy on the drive, and old files
        // there would spoil the counts.
        support::RemoveTree(copy);
        tree.CopyTo(copy);
        REQUIRE(DeleteFileA(tree.SpoiledCyrillicFile(copy).c_str()));
        std::string inner;
        // The subfolder has a generated name by now, so it is found by its attribute instead of by
        // name.
        for (const WIN32_FIND_DATAA& item : support::ListDirectory(copy))
            if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) inner = copy + "\\" + item.cFileName;
        const std::vector<WIN32_FIND_DATAA> innerFiles = support::ListDirectory(inner);
        REQUIRE(innerFiles.size() == 1);
        REQUIRE(DeleteFileA((inner + "\\" + innerFiles[0].cFileName).c_str()));
        // The trailing backslash must be accepted and must not show up doubled in the reported
        // paths. As the path also holds a space, the closing quote of the argument depends on
        // AppendQuoted doubling that backslash.
        ConsoleResult restored = RunConsole({L"restore", Wide(tree.backup), L"/into", Wide(copy + "\\")});
        // Removed before the assertions, so that a REQUIRE that fails below does not leave the
        // copy on the drive.
        support::RemoveTree(copy);
        CHECK(restored.exitCode == 1);
        Lines lines = LinesOf(restored.out);
        REQUIRE(lines.size() == 4);
        // The two failures may come in either order, so just these lines are sorted; the totals
        // and the closing line must stay last.
        std::sort(lines.begin(), lines.begin() + 2);
        CHECK(lines == Utf8Lines({"не найден\tT:\\Console Copy\\Long Folder Name\\Another Long File.txt",
                                  "не найден\tT:\\Console Copy\\Отчёт за год.txt",
                                  "Восстановлено 1 (из 1) каталогов и 0 (из 2) файлов, уже на месте 0",
                                  "Восстановление завершено"}));
        // The first place is as the spoil left it.
        CHECK_FALSE(tree.HasLongNames());
        // The file deleted in the copy still exists in the first tree, so the restore worked on
        // the copy alone.
        CHECK(support::ExistsByName(tree.SpoiledCyrillicFile()));
    }
    SUBCASE("an entry outside the file's root is refused and named as the file names it") {
        const std::string outside = tree.folder / "elsewhere";
        tree.folder.MakeDirectory("elsewhere");
        tree.folder.MakeFile("elsewhere\\OUTSID~1.TXT");
        const std::string crafted = tree.folder / "crafted.bkp";
        // Each File line holds the long name, the short name and the folder. The first entry has a
        // matching file on disk but lies outside Root; the second lies under Root, where there is
        // no such file. So one is turned down for its place, the other for being absent.
        support::WriteWholeFile(crafted, "Info\t\t\t\nInfo\tRoot\t" + tree.root + "\t\n"
                                         "File\tOutside Long.txt\tOUTSID~1.TXT\t" + outside + "\n"
                                         "File\tMissing Long.txt\tMISSIN~1.TXT\t" + tree.root + "\n");
        const std::string copy = tree.folder / "copied tree";
        tree.CopyTo(copy);
        ConsoleResult checked = RunConsole({L"check", Wide(crafted), L"/into", Wide(copy)});
        CHECK(checked.exitCode == 1);
        Lines lines = LinesOf(checked.out);
        REQUIRE(lines.size() == 4);
        // In UTF-8 byte order the line for the outside entry sorts before the one for the missing
        // file, which fixes the indexes used below.
        std::sort(lines.begin(), lines.begin() + 2);
        // An outside path has no counterpart under /into, so it is shown as recorded, while the
        // missing item is shown where it would lie in the copy.
        CHECK(lines[0] == Utf8("вне каталога\t" + outside + "\\Outside Long.txt"));
        CHECK(lines[1] == Utf8("не найден\t" + copy + "\\Missing Long.txt"));
        CHECK(tree.folder.Exists("elsewhere\\OUTSID~1.TXT"));
    }
}

TEST_CASE("control characters in names are escaped: every item stays one line of reason, TAB and path") {
    const std::string names = support::LinuxTree("names");
    support::TempFolder folder("tvc");
    ConsoleResult saved = RunConsole({L"save", Wide(names) + L"\\tree", Wide(folder / "names.bkp")});
    CHECK(saved.exitCode == 1);
    Lines lines = LinesOf(saved.out);
    // The last two lines are the totals and the closing message, so more than two means that at
    // least one item was listed as not saved.
    REQUIRE(lines.size() > 2);
    const std::string tree = Utf8(names + "\\tree\\");
    for (auto line = lines.begin(); line != lines.end() - 2; ++line) {
        CAPTURE(*line);
        // The one TAB is the separator after the reason. A raw TAB in a name would add a second,
        // and a script splitting on TAB would read a wrong path.
        CHECK(std::count(line->begin(), line->end(), '\t') == 1);
        CHECK(Contains(*line, "\t" + tree));
    }
    const std::string control = Utf8("управляющий символ\t") + tree;
    CHECK(std::count(lines.begin(), lines.end(), control + "tab\\tname long.txt") == 1);
    // This name holds a line break followed by what looks like a File entry. Written raw it would
    // pass for a record of its own; escaped, it stays part of a single path.
    CHECK(std::count(lines.begin(), lines.end(),
                     control + "line\\nFile\\tForged Name.txt\\tFORGED.TXT\\tC:\\ long.txt") == 1);
    // Each unsaved item has one line, so the count in the totals equals the number of lines before
    // them: with 7 lines in all it would be 5.
    CHECK(Contains(lines[lines.size() - 2], Utf8(", не сохранено " + std::to_string(lines.size() - 2))));
}

TEST_CASE("a command that cannot run says why on the error stream and exits 2") {
    ConsoleTree tree;
    REQUIRE(tree.Save().exitCode == 0);
    const std::string notes = tree.folder / "notes.txt";
    const std::string notesText = "Not a backup file\nat all\n";
    support::WriteWholeFile(notes, notesText);
    const std::string held = tree.folder / "held.bkp";
    support::WriteWholeFile(held, support::ReadWholeFile(tree.backup));
    // Share mode 0 keeps other programs from opening the file while this handle is open. Its
    // content is a copy of a valid backup, so the lock alone can make the two cases that use it
    // fail.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(holder != INVALID_HANDLE_VALUE);
    const std::wstring root = Wide(tree.root), backup = Wide(tree.backup);
    struct Case {
        std::string name;
        std::vector<std::wstring> arguments;
        std::string says;  // ANSI, a part of the error stream
    };
    // Each text is a part of the message to be found in the error stream, so a case can stop where
    // the wording goes on with a path or a question.
    const Case cases[] = {
        {"no command", {}, "Не задана команда"},
        {"an unknown command", {L"bogus"}, "Неизвестная команда: 'bogus'"},
        {"an unknown switch", {L"save", root, backup, L"/sub"}, "Неизвестный или повторный ключ: '/sub'"},
        {"a switch of another command", {L"restore", backup, L"/nosub"}, "Неизвестный или повторный ключ: '/nosub'"},
        {"no backup file", {L"restore"}, "Нужен файл восстановления"},
        {"a save without its file", {L"save", root}, "Нужны каталог и файл восстановления"},
        {"a word too many", {L"check", backup, L"more"}, "Лишний аргумент: 'more'"},
        {"/into without its directory", {L"check", backup, L"/into"}, "После ключа нужен каталог: '/into'"},
        {"a missing backup file", {L"restore", Wide(tree.folder / "missing.bkp")},
         "Файл восстановления '" + (tree.folder / "missing.bkp") + "' не найден"},
        {"a file that is no backup file", {L"check", Wide(notes)},
         "Файл '" + notes + "' не является файлом восстановления"},
        {"a backup file another program holds", {L"restore", Wide(held)}, "Не удалось прочитать файл '" + held + "'"},
        {"a missing directory", {L"save", Wide(tree.folder / "nowhere"), backup}, "Указанный каталог не найден: '"},
        {"a save over a file that is no backup file", {L"save", root, Wide(notes)},
         "Файл '" + notes + "' не является файлом восстановления: в нём нет заголовка. Записать на его место"},
        {"a save over a file another program holds", {L"save", root, Wide(held)},
         "Не удалось прочитать файл '" + held + "'"},
        {"a missing /into folder", {L"restore", backup, L"/into", Wide(tree.folder / "nowhere")},
         "Каталог, в котором теперь лежит дерево, не найден или недоступен: '" + (tree.folder / "nowhere") + "'"},
        {"a file as the /into folder", {L"check", backup, L"/into", Wide(notes)},
         "Каталог, в котором теперь лежит дерево, не найден или недоступен: '" + notes + "'"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ConsoleResult result = RunConsole(c.arguments);
        CHECK(result.exitCode == 2);
        // A refused command leaves standard output empty, so a script that reads results there
        // gets no half answer.
        CHECK(result.out.empty());
        CHECK(Contains(result.error, Utf8(c.says)));
        CHECK(result.error.size() >= 2);
        CHECK(result.error.compare(result.error.size() - 2, 2, "\r\n") == 0);
    }
    // Held until the loop is over, because both the restore and the save over the held file rely
    // on the lock.
    CloseHandle(holder);
    // The refused save must leave the text file as it was, neither overwritten nor moved aside to
    // a .bak name.
    CHECK(support::ReadWholeFile(notes) == notesText);
    WIN32_FIND_DATAA kept;
    CHECK_FALSE(support::FindItem(notes + ".bak", kept));
}

TEST_CASE("a backup file that cannot be written: the error says so, exit 2") {
    ConsoleTree tree;
    // The folder in this path does not exist, so the tree can be read but the backup file cannot
    // be created.
    const std::string file = tree.folder / "no folder\\names.bkp";
    ConsoleResult saved = RunConsole({L"save", Wide(tree.root), Wide(file)});
    CHECK(saved.exitCode == 2);
    CHECK(Contains(saved.error, Utf8("Ошибка при записи в файл '" + file + "': ")));
    CHECK_FALSE(Contains(saved.out, Utf8("Сохранение завершено")));
}

TEST_CASE("paths and names outside the code page are saved, checked and restored, and every line names them exactly") {
    support::TempFolder folder("tvc");
    // The name mixes Polish letters, Chinese characters and an emoji, which takes two UTF-16
    // units. The tests' code page 1251 cannot hold them, so a pass through ANSI anywhere would
    // change the path.
    const std::wstring name = L"\u0141\u00f3d\u017a \u4e2d\u6587 \U0001F600";  // Łódź 中文 😀
    const std::wstring root = Wide(folder.Path()) + L"\\" + name;
    const std::wstring kazakh = root + L"\\\u049a\u0430\u0437\u0430\u049b long name.txt";  // Қазақ
    const std::wstring device = root + L"\\aux";
    const std::wstring backup = Wide(folder.Path()) + L"\\\u10e5\u10d0\u10e0\u10d7\u10e3\u10da\u10d8.bkp";
    for (const std::wstring& directory : {root, root + L"\\Long Folder Name", L"\\\\?\\" + device})
        REQUIRE(CreateDirectoryW(directory.c_str(), nullptr));
    for (const std::wstring& file : {kazakh, root + L"\\Long Folder Name\\Another Long File.txt",
                                     L"\\\\?\\" + device + L"\\Inside Device Folder.txt"}) {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        REQUIRE(handle != INVALID_HANDLE_VALUE);
        CloseHandle(handle);
    }
    // A folder named as a device is not saved, and what it holds is listed.
    const Lines notSaved{Utf8("недопустимое имя\t") + Utf8(device),
                         Utf8("в несохранённом каталоге\t") + Utf8(device + L"\\Inside Device Folder.txt")};
    ConsoleResult saved = RunConsole({L"save", root, backup});
    CHECK(saved.exitCode == 1);
    CHECK(saved.error.empty());
    Lines lines = LinesOf(saved.out);
    // Two items not saved, then the totals and the closing line.
    REQUIRE(lines.size() == 4);
    CHECK(Lines(lines.begin(), lines.begin() + 2) == notSaved);
    // The saved ones are the long-named folder, the Kazakh file and the file in that folder. The
    // device folder and its file make up the 2 not saved.
    CHECK(lines[2] == Utf8("Сохранено 1 каталогов и 2 файлов, не сохранено 2"));

    ConsoleResult again = RunConsole({L"save", root, backup});
    // Saving again keeps the earlier backup under the name with .bak added, and the message has to
    // spell that Georgian path correctly too.
    CHECK(Contains(again.out, Utf8("Прежний файл сохранён как '") + Utf8(backup + L".bak") + "'"));

    NameBackup spoiler;
    spoiler.SetBackupPath(backup);
    spoiler.Load();
    REQUIRE(spoiler.GetLoadStatus() == LoadStatus::CompleteBackup);
    CHECK(spoiler.GetRootDirWide() == root);
    spoiler.Spoil();
    WIN32_FIND_DATAW found;
    // The exact long name no longer finds anything, which proves that Spoil reached a name outside
    // the code page.
    CHECK(FindFirstFileW(kazakh.c_str(), &found) == INVALID_HANDLE_VALUE);
    // The Kazakh file is gone once spoiled: both commands name it exactly.
    REQUIRE(DeleteFileW(SpoiledFileIn(root).c_str()));
    const std::string gone = Utf8("не найден\t") + Utf8(kazakh);
    ConsoleResult checked = RunConsole({L"check", backup});
    CHECK(checked.exitCode == 1);
    CHECK(LinesOf(checked.out).front() == gone);
    ConsoleResult restored = RunConsole({L"restore", backup});
    CHECK(restored.exitCode == 1);
    // The file that is gone costs one line and one count. The folder and the file inside it are
    // restored all the same, as the attribute query below confirms on disk.
    CHECK(LinesOf(restored.out) ==
          Lines{gone, Utf8("Восстановлено 1 (из 1) каталогов и 1 (из 2) файлов, уже на месте 0"),
                Utf8("Восстановление завершено")});
    CHECK(GetFileAttributesW((root + L"\\Long Folder Name\\Another Long File.txt").c_str()) != INVALID_FILE_ATTRIBUTES);

    // Moved to a folder of another name: the line names the item where it
    // would lie now.
    const std::wstring moved = Wide(folder.Path()) + L"\\\u10d0\u10ee\u10d0\u10da\u10d8";  // ახალი
    REQUIRE(MoveFileW(root.c_str(), moved.c_str()));
    ConsoleResult into = RunConsole({L"check", backup, L"/into", moved});
    CHECK(into.exitCode == 1);
    // The part of the old path after the root starts with its backslash, so it can be joined
    // straight to the new folder. The item is expected under the new root, although it was
    // recorded under the old one.
    CHECK(LinesOf(into.out).front() == Utf8("не найден\t") + Utf8(moved + kazakh.substr(root.size())));
}
