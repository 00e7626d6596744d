// Saving a real tree: the bytes of every line, the walk order, what is
// recorded and what the owner hears.
#include <doctest.h>

#include <regex>

#include "fixture.h"

using namespace fixture;

namespace {

// What the engine should write for the items below `dir`, found by a walk of
// our own that asks GetShortPathNameA for each short name.
void ExpectedEntryLines(const std::string& dir, bool subdirs, std::vector<std::string>& lines) {
    // The callers compare the result with the backup unsorted, so this listing has to come in the
    // same order as the engine's walk.
    for (const WIN32_FIND_DATAA& data : support::ListDirectory(dir)) {
        std::string name = data.cFileName;
        std::string full = dir + "\\" + name;
        char shortPath[MAX_PATH] = {};
        // The call gives back a whole path, so only the part after the last backslash is kept as
        // the short name.
        REQUIRE(GetShortPathNameA(full.c_str(), shortPath, MAX_PATH) > 0);
        std::string shortName = shortPath;
        shortName = shortName.substr(shortName.find_last_of('\\') + 1);
        std::string upperLong = name, upperShort = shortName;
        // Both names are folded to upper case in place before they are compared: notes.txt with
        // the short name NOTES.TXT counts as equal and gets no line.
        CharUpperBuffA(&upperLong[0], static_cast<DWORD>(upperLong.size()));
        CharUpperBuffA(&upperShort[0], static_cast<DWORD>(upperShort.size()));
        // Without subdirectories a directory is treated like a file: it gets a "File" line and is
        // not entered.
        bool isDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && subdirs;
        if (upperLong != upperShort)
            lines.push_back(std::string(isDir ? "Dir" : "File") + "\t" + name + "\t" + shortName + "\t" + dir + "\n");
        // The descent does not depend on the directory having a line of its own: SHORT gets none,
        // yet Inner Long Name.txt below it does. A directory's line stands before those of its
        // contents.
        if (isDir) ExpectedEntryLines(full, subdirs, lines);
    }
}

// Collects the lines of the whole walk into a fresh vector; the overload above appends to the one
// it is handed as it recurses.
std::vector<std::string> ExpectedEntryLines(const std::string& root, bool subdirs) {
    std::vector<std::string> lines;
    ExpectedEntryLines(root, subdirs, lines);
    return lines;
}

// The nine header lines, and the end mark: how many "Dir", "File" and other
// entry lines stand before it, and at which byte it begins.
void CheckFrame(const std::vector<std::string>& lines, const std::string& root, const char* subdir) {
    // Nine header lines and the end mark are the least a complete file holds. REQUIRE stops the
    // test here, because the fixed indices below would run past the end of a shorter one.
    REQUIRE(lines.size() >= 10);
    CHECK(lines[0] == "Info\t\t\t\n");
    CHECK(lines[1] == "Info\tRoot\t" + root + "\t\n");
    CHECK(lines[2] == std::string("Info\tSubDir\t") + subdir + "\t\n");
    // Date and time differ from run to run, so only their form and the range of each part are
    // checked; a day such as 02.31 would still match.
    CHECK(std::regex_match(lines[3], std::regex("Info\tDate\t20[0-9]{2}\\.(0[1-9]|1[0-2])\\.(0[1-9]|[12][0-9]|3[01])\t\n")));
    CHECK(std::regex_match(lines[4], std::regex("Info\tTime\t([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\t\n")));
    CHECK(lines[5] == "Info\t\t\t\n");
    CHECK(lines[6] == "Info\tLong name\tShort name\tRoot directory\n");
    CHECK(lines[7] == "Info\t\t\t\n");
    CHECK(lines[8] == "Info\tFormat\t2\t\n");
    // Sums the bytes of every line but the last, which is the position where the end mark begins.
    // Header lines add to the offset but to neither count, since they start with "Info".
    std::size_t offset = 0, dirs = 0, files = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        offset += lines[i].size();
        dirs += lines[i].rfind("Dir\t", 0) == 0;
        files += lines[i].rfind("File\t", 0) == 0;
    }
    // The third number is fixed at 0, so this check suits only files without UTF-8 entry lines.
    CHECK(lines.back() == "Info\tEnd\t" + std::to_string(dirs) + " " + std::to_string(files) + " 0\t" +
                              std::to_string(offset) + "\n");
}

// The lines between the header and the end mark.
std::vector<std::string> EntryLines(const std::string& backup) {
    std::vector<std::string> lines = Lines(ReadFile(backup));
    REQUIRE(lines.size() >= 10);
    // Drops the nine header lines and the end mark; a file of exactly ten lines gives an empty
    // vector.
    return std::vector<std::string>(lines.begin() + 9, lines.end() - 1);
}

// A tree with the kinds of names a user's disk holds.
void MakeMixedTree(const TempDir& tree) {
    // Twelve items in all, seven of them directly in the root. Three have names that already fit
    // 8.3 (notes.txt, readme.txt and SHORT), which leaves nine to be recorded. The counts in the
    // tests below rest on these numbers, so a change here has to be carried over to them.
    MakeDir(tree / "Program Files");
    WriteFile(tree / "Program Files\\Annual Report.doc", "report");
    WriteFile(tree / "Program Files\\notes.txt", "8.3 in lower case");
    WriteFile(tree / "readme.txt", "8.3");
    WriteFile(tree / "My.Long.Name.txt", "dots");
    WriteFile(tree / "Отчёт за год.txt", "cyrillic");
    WriteFile(tree / "Hidden File.txt", "hidden");
    SetFileAttributesA((tree / "Hidden File.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteFile(tree / "System File.sys", "system");
    SetFileAttributesA((tree / "System File.sys").c_str(), FILE_ATTRIBUTE_SYSTEM);
    MakeDir(tree / "SHORT");
    WriteFile(tree / "SHORT\\Inner Long Name.txt", "inner");
    MakeDir(tree / "SHORT\\Deep Folder");
    WriteFile(tree / "SHORT\\Deep Folder\\Deepest File.txt", "deepest");
    CheckAliasesDistinct(tree.Path());
}

}  // namespace

TEST_CASE_FIXTURE(ObservedEngine, "a save writes the header and one line per item whose name differs from its short name") {
    TempDir tree, out;
    MakeMixedTree(tree);
    Save(tree.Path(), out / "names.bkp", true);

    std::vector<std::string> lines = Lines(ReadFile(out / "names.bkp"));
    CheckFrame(lines, tree.Path(), "1");
    std::vector<std::string> expected = ExpectedEntryLines(tree.Path(), true);
    // Compared without sorting, so the order of the walk is checked along with the text of the
    // lines.
    CHECK(EntryLines(out / "names.bkp") == expected);
    // Program Files, Annual Report.doc, My.Long.Name.txt, the Cyrillic name,
    // the hidden and system files, Inner Long Name.txt, Deep Folder and its file.
    CHECK(expected.size() == 9);
    // Program Files and Deep Folder. SHORT is walked but not counted, because its name equals its
    // short name.
    CHECK(engine.GetDirCount() == 2);
    CHECK(engine.GetFileCount() == 7);
    CHECK(engine.writeErrors == 0);
    CHECK(engine.GetIncludeSubdirs());

    SUBCASE("every item found is reported once, in walk order, counted before its callback") {
        std::vector<std::string> texts = owner.Texts();
        REQUIRE(texts.size() == 14);  // 12 items and the two frame calls
        CHECK(texts.front() == "scan started");
        CHECK(texts.back() == "scan finished");
        int recorded = 0;
        for (const Event& e : owner.events) {
            // The callback's last field is 1 for a recorded item and 0 for one that was only seen.
            // The size test comes first so that size() - 2 cannot wrap around on a short text.
            bool isRecorded = e.text.size() > 2 && e.text.compare(e.text.size() - 2, 2, "|1") == 0;
            if (isRecorded) ++recorded;
            if (e.text.rfind("dir ", 0) == 0 || e.text.rfind("file ", 0) == 0)
                CHECK(e.dirCount + e.fileCount == recorded);
        }
        CHECK(recorded == 9);
        std::string programFiles = tree / "Program Files";
        // The short name may be reported in either case, so both spellings are counted and exactly
        // one of them must have occurred, once.
        CHECK(std::count(texts.begin(), texts.end(),
                         "file notes.txt|NOTES.TXT|" + programFiles + "|" + programFiles + "\\notes.txt|0") +
                  std::count(texts.begin(), texts.end(),
                             "file notes.txt|notes.txt|" + programFiles + "|" + programFiles + "\\notes.txt|0") ==
              1);
        CHECK(std::count(texts.begin(), texts.end(),
                         "dir SHORT|SHORT|" + tree.Path() + "|" + (tree / "SHORT") + "|0") == 1);
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "a save without subdirectories records the root's directories as files and enters none") {
    TempDir tree, out;
    MakeMixedTree(tree);
    Save(tree.Path(), out / "flat.bkp", false);

    std::vector<std::string> lines = Lines(ReadFile(out / "flat.bkp"));
    CheckFrame(lines, tree.Path(), "0");
    std::vector<std::string> entries = EntryLines(out / "flat.bkp");
    CHECK(entries == ExpectedEntryLines(tree.Path(), false));
    CHECK(std::count(entries.begin(), entries.end(),
                     "File\tProgram Files\t" + AliasOf(tree / "Program Files") + "\t" + tree.Path() + "\n") == 1);
    CHECK(engine.GetDirCount() == 0);
    // Program Files, here counted as a file, My.Long.Name.txt, the Cyrillic name and the hidden
    // and system files; readme.txt and SHORT have no differing short name.
    CHECK(engine.GetFileCount() == 5);
    CHECK(owner.TextsStartingWith("dir ").empty());
    CHECK(owner.Texts().size() == 9);  // seven items of the root and the frame
    CHECK_FALSE(engine.GetIncludeSubdirs());
}

TEST_CASE_FIXTURE(ObservedEngine, "a root that cannot be enumerated still gives the header and the frame calls") {
    TempDir out;
    Save(out / "no such folder", out / "empty.bkp", true);
    std::vector<std::string> lines = Lines(ReadFile(out / "empty.bkp"));
    // Only the nine header lines and an end mark whose counts are all 0.
    CHECK(lines.size() == 10);
    CheckFrame(lines, out / "no such folder", "1");
    CHECK(owner.Texts() == std::vector<std::string>{"scan started", "scan finished"});
    CHECK(engine.GetDirCount() + engine.GetFileCount() == 0);
}

TEST_CASE("a backup file inside the scanned tree: the save's own new file is passed over, an earlier one is recorded") {
    TempDir tree;
    WriteFile(tree / "Long Document.txt", "x");
    TestEngine engine;
    engine.SetRootDir(tree.Path());
    const std::string document = "File\tLong Document.txt\t" + AliasOf(tree / "Long Document.txt") + "\t" + tree.Path() + "\n";
    // The first name is too long for 8.3 and the second fits it, so the loop covers an earlier
    // backup that needs a line and one that does not.
    for (const char* name : {"Names Backup.bkp", "SAVE.BKP"}) {
        CAPTURE(std::string(name));
        const std::string backup = tree / name;
        engine.SetBackupPath(backup);
        engine.Save(true);
        CHECK(EntryLines(backup) == std::vector<std::string>{document});
        // The second save finds the first one's file, recorded when its name is long.
        engine.Save(true);
        std::vector<std::string> entries = EntryLines(backup), expected{document};
        const std::string alias = AliasOf(backup);
        if (!alias.empty()) expected.push_back("File\t" + std::string(name) + "\t" + alias + "\t" + tree.Path() + "\n");
        // Sorted because the place of the backup file in the walk is not part of what is checked
        // here.
        std::sort(entries.begin(), entries.end());
        std::sort(expected.begin(), expected.end());
        CHECK(entries == expected);
        // Both files have to go before the next name is tried: its first save expects the document
        // to be the only entry in the tree.
        DeleteFileA(backup.c_str());
        DeleteFileA((backup + ".bak").c_str());
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "a second save replaces the file and appends its entries to the model") {
    TempDir tree, out;
    WriteFile(tree / "First Long Name.txt", "1");
    Save(tree.Path(), out / "twice.bkp", true);
    WriteFile(out / "twice.bkp", std::string(5000, 'x'));  // old content the next save must drop
    engine.Save(true);

    std::vector<std::string> lines = Lines(ReadFile(out / "twice.bkp"));
    // Nine header lines, one entry and the end mark. The entry from the first save stays in the
    // model but is not written again.
    CHECK(lines.size() == 11);
    CheckFrame(lines, tree.Path(), "1");
    CHECK(engine.GetFileCount() == 1);  // counts only the last save

    owner.events.clear();
    engine.Spoil();  // the model holds both saves' entry: the second attempt fails
    CHECK(owner.Texts().size() == 2);
}

TEST_CASE_FIXTURE(ObservedEngine, "a backup file that cannot be started shows the write error once and records nothing") {
    TempDir tree, out;
    WriteFile(tree / "Long Name One.txt", "1");
    WriteFile(tree / "Long Name Two.txt", "2");
    Save(tree.Path(), out / "missing folder\\names.bkp", true);
    CHECK(engine.writeErrors == 1);
    CHECK(engine.lastWriteError.find(out / "missing folder\\names.bkp") != std::string::npos);
    CHECK(engine.GetWriteFailed());
    CHECK(engine.GetFileCount() == 0);
    CHECK(engine.GetEntryCount(true) == 0);
    // Neither of the two long names is reported, and the discard is announced between the two
    // frame calls.
    CHECK(owner.Texts() == std::vector<std::string>{"scan started", "save discarded", "scan finished"});
    CHECK_FALSE(Exists(out / "missing folder"));
}

TEST_CASE_FIXTURE(ObservedEngine, "a drive root handed over as \"c:\" gives whole long names and the directory \"c:\"") {
    // The prefix's C: drive holds "Program Files" (a long name) at its root.
    TempDir out;
    // Subdirectories are off, so the drive is not walked and Program Files comes out as a "File"
    // line.
    Save("c:", out / "root.bkp", false);
    std::vector<std::string> entries = EntryLines(out / "root.bkp");
    std::string expected = "File\tProgram Files\t" + AliasOf("c:\\Program Files") + "\tc:\n";
    // Looks for this one line instead of comparing the whole list, since the other items at the
    // root of the drive are not under the test's control.
    CHECK(std::count(entries.begin(), entries.end(), expected) == 1);
    std::vector<std::string> texts = owner.Texts();
    CHECK(std::count(texts.begin(), texts.end(),
                     "file Program Files|" + AliasOf("c:\\Program Files") + "|c:|c:\\Program Files|1") == 1);
}

TEST_CASE_FIXTURE(ObservedEngine, "a name outside the ANSI code page is written in a File8 line beside the ANSI ones") {
    TempDir tree, out;
    const std::wstring name = L"\u6587\u4ef6 Name.txt";
    // Created through the wide function, because the name has characters that an ANSI path could
    // not carry.
    HANDLE file = CreateFileW((Wide(tree.Path()) + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    CloseHandle(file);
    WriteFile(tree / "Plain Long Name.txt", "x");
    Save(tree.Path(), out / "ansi.bkp", true);
    std::vector<std::string> entries = EntryLines(out / "ansi.bkp");
    // A tab sorts before the digit 8, so the "File" line comes first and the "File8" line second,
    // whatever order the walk took.
    std::sort(entries.begin(), entries.end());
    REQUIRE(entries.size() == 2);
    CHECK(entries[0].rfind("File\tPlain Long Name.txt\t", 0) == 0);
    // Every field in UTF-8, the ASCII alias and directory as they are.
    const std::string alias = Utf8(ShortNameOf(Wide(tree.Path()) + L"\\" + name));
    const std::string name8 = Utf8(name);
    CHECK(entries[1] == "File8\t" + name8 + "\t" + alias + "\t" + tree.Path() + "\n");
    // Entries in UTF-8 lines count as files just like the ANSI ones.
    CHECK(engine.GetFileCount() == 2);
    CHECK(engine.GetNotSavedCount() == 0);
    CHECK(owner.TextsStartingWith("file " + name8 + "|" + alias + "|" + tree.Path() + "|").size() == 1);
}

