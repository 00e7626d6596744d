// Loading backup files: the reading rules, the callbacks and the model.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

// What an engine holds after a load: root and flag come from its getters, the entries from what
// the owner was told, so they stand in the order of the reports.
struct LoadedModel {
    std::string rootDir;
    bool includeSubdirs;
    std::vector<std::string> entries;  // "dir long|short|directory" / "file ..."
};

// Loads `bytes` with an engine of its own that already holds a chosen root and subdirectory flag.
// A value the bytes do not carry then shows up as the one passed in, and a value they do carry
// shows up as a change.
LoadedModel LoadBytes(const std::string& bytes, const std::string& rootBefore = "before",
                      bool subdirsBefore = true) {
    TempDir dir;
    WriteFile(dir / "in.bkp", bytes);
    ObservedEngine observed;
    auto& [engine, owner] = observed;
    // A save of an empty tree sets the flag; the root is set directly.
    engine.SetRootDir(dir / "empty");
    MakeDir(dir / "empty");
    // A path apart from in.bkp, so that this save does not write over the bytes to be loaded.
    engine.SetBackupPath(dir / "scratch.bkp");
    engine.Save(subdirsBefore);
    // Set only after the save, which needs the empty tree as its root; "before" and the like need
    // not exist on disk.
    engine.SetRootDir(rootBefore);
    engine.SetBackupPath(dir / "in.bkp");
    // Drops what the save reported, so that the texts below come from the load alone.
    owner.events.clear();
    engine.Load();
    LoadedModel model{engine.GetRootDir(), engine.GetIncludeSubdirs(), {}};
    for (const std::string& text : owner.Texts())
        if (text.rfind("loaded ", 0) == 0) model.entries.push_back(text.substr(7));
    return model;
}

}  // namespace

// Every case starts from root "before" and flag true. A case that expects just these has no line
// that changes them; "SubDir 0 is false", for instance, must turn true into false.
TEST_CASE("the reading rules") {
    const std::string header = "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\nInfo\tSubDir\t1\t\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string root;
        bool subdirs;
        std::vector<std::string> entries;
    };
    // A line has four fields: kind, long name, short name, directory. The first three end at a TAB
    // and the fourth runs to the LF, which is why a CR or further TABs stay in the directory.
    // Fields that a short line lacks come out empty, so "File\tonly" gives "file only||".
    const Case cases[] = {
        {"empty file", "", "before", true, {}},
        {"no LF at all", "File\ta\tb\tc", "before", true, {}},
        {"header only", header, "c:\\Data", true, {}},
        {"the first line is never read", "File\tLost Entry\tLOST~1\tc:\\x\nFile\tKept Entry\tKEPT~1\tc:\\x\n",
         "before", true, {"file Kept Entry|KEPT~1|c:\\x"}},
        {"CR stays at the end of field 4", "x\r\nDir\tLong Dir\tLONG~1\tc:\\x\r\n", "before", true,
         {"dir Long Dir|LONG~1|c:\\x\r"}},
        {"a last line without LF is read whole", "x\nFile\tLast Item\tLAST~1\tc:\\end", "before", true,
         {"file Last Item|LAST~1|c:\\end"}},
        {"field 4 keeps further TABs", "x\nFile\ta\tb\tc:\\d\textra\tmore\n", "before", true,
         {"file a|b|c:\\d\textra\tmore"}},
        {"kind words compare with case", "x\nfile\ta\tb\tc\nDIR\ta\tb\tc\ninfo\tRoot\tz\t\n", "before", true, {}},
        {"SubDir 0 is false", "x\nInfo\tSubDir\t0\t\n", "before", false, {}},
        {"SubDir other word is false", "x\nInfo\tSubDir\tyes\t\n", "before", false, {}},
        {"SubDir empty is false", "x\nInfo\tSubDir\t\t\n", "before", false, {}},
        {"SubDir 1 is true", "x\nInfo\tSubDir\t1\t\n", "before", true, {}},
        {"an empty Root is taken", "x\nInfo\tRoot\t\t\n", "", true, {}},
        {"a later Root overrides", "x\nInfo\tRoot\tc:\\one\t\nInfo\tRoot\tc:\\two\t\n", "c:\\two", true, {}},
        {"empty lines have no effect", "x\n\n\nFile\ta\tb\tc\n\n", "before", true, {"file a|b|c"}},
        {"fewer than three TABs", "x\nFile\tonly\nDir\n", "before", true, {"file only||", "dir ||"}},
        {"entries keep file order and are not validated",
         "x\nDir\t..\\up\t\tc:\\a\nFile\tdup\tDUP\tc:\\a\nFile\tdup\tDUP\tc:\\a\n", "before", true,
         {"dir ..\\up||c:\\a", "file dup|DUP|c:\\a", "file dup|DUP|c:\\a"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        LoadedModel model = LoadBytes(c.bytes, "before", true);
        CHECK(model.rootDir == c.root);
        CHECK(model.includeSubdirs == c.subdirs);
        CHECK(model.entries == c.entries);
    }
}

// Both values differ from the defaults of a fresh engine, "c:\\" and true, so a load that put the
// defaults back would fail here as well.
TEST_CASE("a missing Root or SubDir keeps what the engine had") {
    LoadedModel model = LoadBytes("x\nFile\ta\tb\tc\n", "c:\\Kept", false);
    CHECK(model.rootDir == "c:\\Kept");
    CHECK_FALSE(model.includeSubdirs);
}

// The 300 short lines place line ends at many offsets before the one name of 5000 bytes. For i = 7
// the line is "File\tItem 7\tITEM~7\tc:\\d" and the owner should hear "file Item 7|ITEM~7|c:\\d".
TEST_CASE("a line of several thousand bytes and lines across block boundaries are read whole") {
    std::string longName(5000, 'L');
    std::string bytes = "x\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        std::string name = "Item " + std::to_string(i);
        bytes += "File\t" + name + "\tITEM~" + std::to_string(i) + "\tc:\\d\n";
        expected.push_back("file " + name + "|ITEM~" + std::to_string(i) + "|c:\\d");
    }
    bytes += "Dir\t" + longName + "\tLLLL~1\tc:\\d\n";
    expected.push_back("dir " + longName + "|LLLL~1|c:\\d");
    CHECK(LoadBytes(bytes).entries == expected);
}

// Each recorded event carries the engine's counts at the moment of the call. The first entry, a
// directory, is reported with dirCount 0 and the next event shows 1, so an entry is counted only
// after its report returns.
TEST_CASE_FIXTURE(ObservedEngine, "loading reports each entry before it enters the model") {
    TempDir dir;
    WriteFile(dir / "in.bkp", "x\nDir\tA Dir\tADIR~1\tc:\\\nFile\tA File\tAFIL~1\tc:\\\nFile\tB\tB~1\tc:\\\n");
    Load(dir / "in.bkp");
    // A start, three entries and a finish; the indexes below rely on this.
    REQUIRE(owner.events.size() == 5);
    CHECK(owner.events[0].text == "load started");
    CHECK(owner.events[1].dirCount == 0);
    CHECK(owner.events[1].fileCount == 0);
    CHECK(owner.events[2].dirCount == 1);
    CHECK(owner.events[2].fileCount == 0);
    CHECK(owner.events[3].fileCount == 1);
    CHECK(owner.events[4].text == "load finished");
    CHECK(owner.events[4].dirCount == 1);
    CHECK(owner.events[4].fileCount == 2);

    // doctest runs the whole test case again for each SUBCASE, so both start from one finished
    // load. Here the counts stay at 2 and 1 instead of growing to 4 and 2: a load replaces the
    // entries and does not add to them.
    SUBCASE("loading twice gives the same model") {
        owner.events.clear();
        engine.Load();
        CHECK(owner.events.size() == 5);
        CHECK(engine.GetFileCount() == 2);
        CHECK(engine.GetDirCount() == 1);
    }
    // Reset also puts the root and the backup path back to their defaults, so a caller has to set
    // them again before the next job.
    SUBCASE("Reset empties the model, so a restore reports nothing") {
        engine.Reset();
        owner.events.clear();
        engine.Restore();
        CHECK(owner.events.empty());
        CHECK(engine.GetRootDir() == "c:\\");
        CHECK(engine.GetBackupPath() == "Save.bkp");
    }
}

namespace {

// What an engine tells of the jobs before, as one text.
std::string JobsBefore(const NameBackup& engine) {
    // One cast serves flags, counts and the load status alike: true becomes "1", and a status
    // becomes its number.
    auto number = [](auto value) { return std::to_string(static_cast<long long>(value)); };
    // The root, the backup path and the subdirectory flag are left out, because a load may rightly
    // keep them from before. Of the target directory it says only whether one is set.
    return "load " + number(engine.GetLoadStatus()) + " stopped " + number(engine.WasStopped()) + " in place " +
           number(engine.GetSaveInPlace()) + " write failed " + number(engine.GetWriteFailed()) + " '" +
           engine.GetWriteFailureReason() + "' kept '" + engine.GetKeptCopyPath() + "' not saved " +
           number(engine.GetNotSavedCount()) + " entries " + number(engine.GetEntryCount(false)) + "/" +
           number(engine.GetEntryCount(true)) + " counters " + number(engine.GetDirCount()) + "/" +
           number(engine.GetFileCount()) + " target '" + (engine.GetTargetDir().empty() ? "" : "set") + "'";
}

// Stops a pass at its first report.
class StoppingAtFirstRename : public RecordingOwner {
public:
    explicit StoppingAtFirstRename(NameBackup& engine) : RecordingOwner(&engine), engine(engine) {}
    void OnRenameResult(const std::string& l, const std::string& s, const std::string& d, bool ok,
                        bool isFile) override {
        // Recorded first, so the report that leads to the stop is itself among the events. The
        // stop is asked for from inside the callback, while the pass is still running.
        RecordingOwner::OnRenameResult(l, s, d, ok, isFile);
        engine.RequestStop();
    }

private:
    // Not owned; the engine has to outlive this owner, so the test declares the engine first.
    NameBackup& engine;
};

}  // namespace

// Each round gives a new engine as many traces as it can: entries, a kept copy, a name not saved,
// a stopped pass and a target directory. Then it clears them, once by Reset and once by a load,
// and compares with an engine that never ran a job.
TEST_CASE("Reset and a load leave nothing of the jobs before them") {
    TempDir tree, out;
    WriteFile(tree / "First Long Name.txt", "a");
    WriteFile(tree / "Second Long Name.txt", "b");
    // A device's name, which the save does not record.
    const std::wstring device = L"\\\\?\\" + Wide(tree.Path()) + L"\\aux.txt";
    HANDLE made = CreateFileW(device.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    REQUIRE(made != INVALID_HANDLE_VALUE);
    CloseHandle(made);
    // The text of an engine that has done nothing, which both ways of clearing must lead back to.
    const std::string fresh = JobsBefore(TestEngine());
    for (bool reset : {true, false}) {
        CAPTURE(reset);
        TestEngine engine;
        StoppingAtFirstRename owner(engine);
        engine.SetOwner(&owner);
        engine.SetRootDir(tree.Path());
        engine.SetBackupPath(out / "jobs.bkp");
        engine.Save(true);
        engine.Save(true);  // keeps the first file as its ".bak"
        REQUIRE(engine.GetKeptCopyPath() == out / "jobs.bkp.bak");
        REQUIRE(engine.GetNotSavedCount() == 1);
        // Two files are recorded, so a pass stopped at its first report still has one ahead of it
        // and ends as stopped, not as done.
        engine.Check();
        REQUIRE(engine.WasStopped());
        engine.SetTargetDir(L"C:\\Elsewhere");
        // Without this the last check could pass even if nothing had been cleared.
        REQUIRE(JobsBefore(engine) != fresh);
        if (reset) {
            engine.Reset();
        } else {
            // A file that does not exist brings no entries and no status of its own, so what is
            // gone afterwards was cleared by the load itself.
            engine.SetBackupPath(out / "missing.bkp");
            engine.Load();
        }
        CHECK(JobsBefore(engine) == fresh);
    }
}

// The start and finish reports still come as a pair, so an owner cannot tell this load from one of
// a file without entries by its callbacks. The root set before stays.
TEST_CASE_FIXTURE(ObservedEngine, "a backup file that cannot be opened loads nothing and says so to nobody") {
    TempDir dir;
    engine.SetRootDir("c:\\Before");
    Load(dir / "missing.bkp");
    CHECK(owner.Texts() == std::vector<std::string>{"load started", "load finished"});
    CHECK(engine.GetRootDir() == "c:\\Before");
    CHECK(engine.GetFileCount() + engine.GetDirCount() == 0);
}

TEST_CASE_FIXTURE(ObservedEngine, "what a save writes loads back into the same model") {
    TempDir tree, out;
    MakeDir(tree / "Long Folder");
    WriteFile(tree / "Long Folder\\Long File Name.txt", "a");
    WriteFile(tree / "Отчёт.txt", "b");
    CheckAliasesDistinct(tree.Path());
    Save(tree.Path(), out / "round.bkp", true);
    std::vector<std::string> saved;
    for (const std::string& t : owner.Texts()) {
        if (t.rfind("dir ", 0) == 0 || t.rfind("file ", 0) == 0) {
            // The last field says whether the entry was recorded; entries that were not are absent
            // from the file and cannot load back.
            if (t.substr(t.size() - 2) != "|1") continue;
            // A scan text reads "file LONG|SHORT|DIR|FULLPATH|1" and a load text "loaded file
            // LONG|SHORT|DIR", so the last two fields are cut off. Windows allows no '|' in names,
            // so searching for it from the end finds the right places.
            std::string body = t.substr(t.find(' ') + 1);
            body = body.substr(0, body.rfind('|'));  // drop recorded
            body = body.substr(0, body.rfind('|'));  // drop the full path
            saved.push_back(t.substr(0, t.find(' ')) + " " + body);
        }
    }
    // Empties the model, so that what is compared below can only come from the file. Reset also
    // changes the backup path, hence the next line.
    engine.Reset();
    engine.SetBackupPath(out / "round.bkp");
    owner.events.clear();
    engine.Load();
    std::vector<std::string> loaded;
    for (const std::string& t : owner.TextsStartingWith("loaded ")) loaded.push_back(t.substr(7));
    CHECK(loaded == saved);
    // One folder and two files; it also rules out that two empty lists were found equal.
    CHECK(saved.size() == 3);
    CHECK(engine.GetLoadStatus() == LoadStatus::CompleteBackup);
    CHECK(engine.GetRootDir() == tree.Path());
    CHECK(engine.GetIncludeSubdirs());
    CHECK(engine.GetDirCount() == 1);
    CHECK(engine.GetFileCount() == 2);
}

namespace {

// A small complete save: a folder and four files.
std::string SmallSave(const TempDir& tree, const TempDir& out) {
    // Makes five entries: this folder, the file in it and three files beside it. The backup goes
    // to `out`, outside the tree, so it does not become an entry itself.
    MakeDir(tree / "Long Folder Name");
    WriteFile(tree / "Long Folder Name\\Inner Long File.txt", "a");
    MakeLongNamedFiles(tree.Path(), 3);
    ObservedEngine observed;
    observed.Save(tree.Path(), out / "small.bkp", true);
    REQUIRE(observed.engine.GetSaveInPlace());
    return ReadFile(out / "small.bkp");
}

// The entries of the whole lines of `bytes`, as the owner hears of them.
std::vector<std::string> WholeEntryLines(const std::string& bytes) {
    std::vector<std::string> entries;
    const std::vector<std::string> lines = Lines(bytes);
    // Starts at 1 because a load never reads the first line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The lines keep their LF. Only the last can lack one, and that is the cut line, which
        // does not count as whole.
        if (line.back() != '\n') break;
        const bool isDir = line.rfind("Dir\t", 0) == 0, isFile = line.rfind("File\t", 0) == 0;
        if (!isDir && !isFile) continue;
        // "Dir\tA\tB\tc:\\x\n" becomes "dir A|B|c:\\x", the form in which LoadedFileAt gives its
        // entries.
        std::string body = line.substr(line.find('\t') + 1);
        body.pop_back();
        std::replace(body.begin(), body.end(), '\t', '|');
        entries.push_back((isDir ? "dir " : "file ") + body);
    }
    return entries;
}

}  // namespace

TEST_CASE("a save cut at any byte loads its whole entries and is said to be incomplete") {
    TempDir tree, out;
    const std::string bytes = SmallSave(tree, out);
    REQUIRE(LoadedFileAt(out / "small.bkp").status == LoadStatus::CompleteBackup);
    REQUIRE(WholeEntryLines(bytes).size() == 5);
    // Runs from the empty file up to and including the uncut one, the only length that may count
    // as complete. Losing just the last LF already makes the save incomplete.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        CAPTURE(cut);
        const std::string prefix = bytes.substr(0, cut);
        WriteFile(out / "cut.bkp", prefix);
        const LoadedFile loaded = LoadedFileAt(out / "cut.bkp");
        // A cut entry is never read: a cut name or directory would send a
        // rename astray.
        CHECK(loaded.entries == WholeEntryLines(prefix));
        // Only LFs are counted, so a line that is cut does not add to the number.
        const std::size_t wholeLines = static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '\n'));
        if (cut == bytes.size()) {
            CHECK(loaded.status == LoadStatus::CompleteBackup);
        } else if (wholeLines >= 9) {
            // The ninth line names the format. Once it is there whole, the file is known to need
            // an end mark, and its absence shows.
            CHECK(loaded.status == LoadStatus::IncompleteBackup);
        } else {
            // Cut within its first nine lines: it looks like a file of an
            // older writer, and is taken as one.
            const bool infoRead = prefix.find("\nInfo\t") != std::string::npos ||
                                  (cut >= 5 && prefix.compare(cut - 5, 5, "\nInfo") == 0);
            // One Info line after the first is enough for Backup. It counts as soon as its kind
            // word is whole, with or without a TAB: "\nInfo" at the cut will do, "\nInf" will not.
            // The first line begins with no LF before it and so is not found here.
            CHECK(loaded.status == (infoRead ? LoadStatus::Backup : LoadStatus::NotBackup));
        }
    }
}

// Whatever the status, the entries that can be read are still loaded. The status depends on the
// format line first: without the expected one the end mark is not held against the file, and it is
// a plain Backup.
TEST_CASE("a damaged save loads with what it holds and is said to be incomplete; a file of an older writer loads as before") {
    TempDir tree, out;
    const std::string bytes = SmallSave(tree, out);
    const std::string endMark = bytes.substr(bytes.rfind("Info\tEnd\t"));
    const std::string body = bytes.substr(0, bytes.size() - endMark.size());
    // From the D of the first Dir line through its LF: the search position is that of the LF
    // before the line, so the difference is one more than the text's length and takes in the
    // closing LF.
    const std::string firstEntry = bytes.substr(bytes.find("\nDir\t") + 1, bytes.find('\n', bytes.find("\nDir\t") + 1) - bytes.find("\nDir\t"));
    // The lines before the format line, which is the ninth.
    const std::string header = bytes.substr(0, bytes.find("Info\tFormat"));
    const std::string extra = "File\tExtra Long Name.txt\tEXTR~1.TXT\tc:\\x\n";
    struct Case {
        const char* what;
        std::string bytes;
        LoadStatus status;
    };
    std::string longerEntry = bytes;
    // The 5 skips "\nDir\t", so the X becomes the first byte of the long name. The number of
    // entries stays the same, but all that follows moves by one byte.
    longerEntry.insert(longerEntry.find("\nDir\t") + 5, "X");
    std::string entryTakenOut = bytes;
    entryTakenOut.erase(entryTakenOut.find(firstEntry), firstEntry.size());
    std::string countsChanged = endMark;
    // Position 5 is just past "Info\t", so the TAB found is the one after "End", and the character
    // after it, the first of the next field, becomes 7.
    countsChanged[countsChanged.find('\t', 5) + 1] = '7';
    // In the case with another format, 15 is the length of "Info\tFormat\t3\t\n", so the new line
    // takes the place of the old one and the rest follows unchanged.
    const Case cases[] = {
        {"a line after the end mark", bytes + extra, LoadStatus::IncompleteBackup},
        {"an end mark twice", bytes + endMark, LoadStatus::IncompleteBackup},
        {"an end mark that counts otherwise", body + countsChanged, LoadStatus::IncompleteBackup},
        {"an entry line taken out", entryTakenOut, LoadStatus::IncompleteBackup},
        {"a longer entry: the end mark stands elsewhere", longerEntry, LoadStatus::IncompleteBackup},
        {"the ninth line names another format", header + "Info\tFormat\t3\t\n" + bytes.substr(header.size() + 15),
         LoadStatus::Backup},
        {"CR LF line ends", [&] {
             // Each line then has a CR in its last field, so even the format line differs from
             // what a save writes. The entries load with that CR at the end of their directory.
             std::string crlf;
             for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }(),
         LoadStatus::Backup},
        {"an older writer's file, its last line without an LF",
         header + firstEntry + extra.substr(0, extra.size() - 1), LoadStatus::Backup},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        WriteFile(out / "damaged.bkp", c.bytes);
        const LoadedFile loaded = LoadedFileAt(out / "damaged.bkp");
        CHECK(loaded.status == c.status);
        std::vector<std::string> expected = WholeEntryLines(c.bytes);
        // WholeEntryLines leaves out a last line without an LF, but in a file of an older writer
        // such a line is read as an entry, unlike in a cut save.
        if (c.bytes.back() != '\n') expected.push_back("file Extra Long Name.txt|EXTR~1.TXT|c:\\x");
        CHECK(loaded.entries == expected);
    }
}
