// Spoil and restore on real trees: the names on disk, the contents, and the
// order and outcome of every report.
#include <doctest.h>

#include <cstring>

#include "engine/temporary_name.h"
#include "fixture.h"

using namespace fixture;

namespace {

// A tree with its backup file in a second temporary directory, so that the file never shows up in
// a snapshot of the tree or gets an entry of its own.
struct SavedTree : ObservedEngine {
    TempDir tree, out;

    // Call it once the tree is complete and before any spoil, because the entries record the names
    // found at this moment. Clearing the events leaves Renames() and Failures() with the passes
    // only; both count from the last clear, so a test clears again between passes.
    void Save() {
        CheckAliasesDistinct(tree.Path());
        ObservedEngine::Save(tree.Path(), out / "tree.bkp", true);
        owner.events.clear();
    }
    std::vector<std::string> Renames() const { return owner.TextsStartingWith("rename "); }
    // A report ends in |1 for success or |0 for failure, so its last character is enough. The
    // comparison adds 1 or 0.
    int Failures() const {
        int n = 0;
        for (const std::string& t : Renames()) n += t.back() == '0';
        return n;
    }
};

// Every item of the tree under exactly its alias, found by the name on disk.
void CheckSpoiled(const std::string& dir, const std::map<std::string, std::string>& original,
                  const std::map<std::string, std::string>& now) {
    // Equal sizes show that no item vanished or took another's place.
    CHECK(now.size() == original.size());
    for (const auto& [path, content] : now) {
        // For an item at the top of the tree there is no backslash: find_last_of gives npos,
        // adding 1 wraps round to 0, and the whole path is the name.
        std::string name = path.substr(path.find_last_of('\\') + 1);
        CHECK_MESSAGE(name.size() <= 12, path);  // 8.3 names only
        // A file that still bore its long name would have an alias to report. Directories are held
        // to the length check above only.
        if (content != "<dir>") CHECK(AliasOf(dir + "\\" + path).empty());
    }
}

// Builds the text the recording owner is expected to hold: Rename("dir", "Long Folder",
// "LONGFO~1", "C:\\t", true) gives "rename dir Long Folder|LONGFO~1|C:\t|1". The names and
// directory are those of the entry, so the text is the same for a spoil and a restore.
std::string Rename(const char* kind, const std::string& longName, const std::string& shortName,
                   const std::string& directory, bool ok) {
    return std::string("rename ") + kind + " " + longName + "|" + shortName + "|" + directory + "|" + (ok ? "1" : "0");
}

}  // namespace

TEST_CASE("spoil then restore brings every name back with every file's bytes") {
    SavedTree t;
    MakeDir(t.tree / "Program Files");
    WriteFile(t.tree / "Program Files\\Annual Report.doc", "annual");
    MakeDir(t.tree / "Long Folder");
    MakeDir(t.tree / "Long Folder\\Second Level");
    WriteFile(t.tree / "Long Folder\\Second Level\\Deep File Name.txt", "deep");
    WriteFile(t.tree / "Отчёт за год.txt", "cyrillic");
    WriteFile(t.tree / "readme.txt", "short already");
    MakeDir(t.tree / "SHORT");
    WriteFile(t.tree / "SHORT\\Inside Short.txt", "inside");
    t.Save();
    // Maps each path to its content, so comparing two snapshots checks names and bytes at once.
    const auto original = Snapshot(t.tree.Path());

    t.engine.Spoil();
    // Seven of the nine items have an entry: three folders and four files. readme.txt and SHORT
    // already fit 8.3 and have no other name to save.
    CHECK(t.Renames().size() == 7);
    CHECK(t.Failures() == 0);
    const auto spoiled = Snapshot(t.tree.Path());
    CheckSpoiled(t.tree.Path(), original, spoiled);
    CHECK(spoiled.count("readme.txt") == 1);
    CHECK(spoiled.count("SHORT") == 1);

    t.owner.events.clear();
    t.engine.Restore();
    CHECK(t.Renames().size() == 7);
    CHECK(t.Failures() == 0);
    CHECK(Snapshot(t.tree.Path()) == original);

    // Each subcase runs the whole test again from a new tree, so both start with the restored
    // names. An entry already in place is still reported, hence seven reports with no change on
    // disk.
    SUBCASE("a restore of an intact tree changes nothing") {
        t.owner.events.clear();
        t.engine.Restore();
        CHECK(t.Renames().size() == 7);
        CHECK(Snapshot(t.tree.Path()) == original);
    }
    // After the first spoil no item is found under its long name, so every entry fails. Seven
    // reports, not fourteen, show that an entry tried again is reported once.
    SUBCASE("a second spoil of a spoiled tree fails every entry once and moves nothing") {
        t.engine.Spoil();
        t.owner.events.clear();
        t.engine.Spoil();
        CHECK(t.Renames().size() == 7);
        CHECK(t.Failures() == 7);
        CHECK(Snapshot(t.tree.Path()) == spoiled);
    }
}

TEST_CASE("a chain of three lost directory names comes back across the two sweeps") {
    SavedTree t;
    MakeDir(t.tree / "Outer Folder");
    MakeDir(t.tree / "Outer Folder\\Middle Folder");
    MakeDir(t.tree / "Outer Folder\\Middle Folder\\Inner Folder");
    WriteFile(t.tree / "Outer Folder\\Middle Folder\\Inner Folder\\Bottom File.txt", "bottom");
    WriteFile(t.tree / "Top Level File.txt", "top");
    t.Save();
    const std::string root = t.tree.Path();
    const std::string outer = root + "\\Outer Folder", middle = outer + "\\Middle Folder",
                      inner = middle + "\\Inner Folder";
    // Read before any pass runs, while every item still bears its long name.
    const std::string aOuter = AliasOf(outer), aMiddle = AliasOf(middle), aInner = AliasOf(inner),
                      aBottom = AliasOf(inner + "\\Bottom File.txt"), aTop = AliasOf(root + "\\Top Level File.txt");
    const auto original = Snapshot(root);

    SUBCASE("spoil: files first, then directories innermost first, none failing") {
        t.engine.Spoil();
        std::vector<std::string> renames = t.Renames();
        REQUIRE(renames.size() == 5);
        // Files in reverse walk order (the walk may meet either file first).
        CHECK(renames[0].rfind("rename file ", 0) == 0);
        CHECK(renames[1].rfind("rename file ", 0) == 0);
        // The order matters because an entry's directory is spelt in long names. If Outer Folder
        // were renamed first, the path Outer Folder\Middle Folder would lead nowhere and the two
        // inner entries would fail.
        CHECK(renames[2] == Rename("dir", "Inner Folder", aInner, middle, true));
        CHECK(renames[3] == Rename("dir", "Middle Folder", aMiddle, outer, true));
        CHECK(renames[4] == Rename("dir", "Outer Folder", aOuter, root, true));
    }
    SUBCASE("restore: the outer one first, then the retries in record order, then the files") {
        t.engine.Spoil();
        t.owner.events.clear();
        t.engine.Restore();
        std::vector<std::string> renames = t.Renames();
        REQUIRE(renames.size() == 5);
        // The first sweep runs backwards through the entries, so Inner and Middle Folder are tried
        // while their paths do not exist yet, and only Outer Folder succeeds. The second sweep
        // runs forwards and finds each parent already restored: Middle, then Inner.
        CHECK(renames[0] == Rename("dir", "Outer Folder", aOuter, root, true));
        CHECK(renames[1] == Rename("dir", "Middle Folder", aMiddle, outer, true));
        CHECK(renames[2] == Rename("dir", "Inner Folder", aInner, middle, true));
        // The order of the two files depends on the walk that saved them, so they are sorted
        // before the comparison. The files come after all directories because Bottom File.txt is
        // reachable only once the three folders have their names back.
        std::vector<std::string> files(renames.begin() + 3, renames.end());
        std::sort(files.begin(), files.end());
        CHECK(files == std::vector<std::string>{Rename("file", "Bottom File.txt", aBottom, inner, true),
                                                Rename("file", "Top Level File.txt", aTop, root, true)});
        CHECK(Snapshot(root) == original);
    }
}

// The model is written by hand, because a save would not record items that do not exist. The
// missing items stand where a backwards sweep meets one of them before the real one, which shows
// that a failure is held back until its retry.
TEST_CASE_FIXTURE(ObservedEngine, "outcomes come as: first-sweep successes, then retries, directories before files") {
    TempDir tree;
    MakeDir(tree / "Real Folder");
    WriteFile(tree / "Real File Name.txt", "x");
    // Walk order: a missing directory, the real one; a real file, a missing one.
    std::string bytes;
    // No item bears either of the Gone names, so these entries fail in both passes and in both
    // sweeps, yet each may be reported only once per pass.
    bytes += "Dir\tGone Folder\tGONE~1\t" + tree.Path() + "\n";
    bytes += "Dir\tReal Folder\t" + AliasOf(tree / "Real Folder") + "\t" + tree.Path() + "\n";
    bytes += "File\tReal File Name.txt\t" + AliasOf(tree / "Real File Name.txt") + "\t" + tree.Path() + "\n";
    bytes += "File\tGone File.txt\tGONE~1.TXT\t" + tree.Path() + "\n";
    WriteFile(tree / "model.bkp", BackupBytes(tree.Path(), bytes));
    Load(tree / "model.bkp");
    owner.events.clear();
    engine.Spoil();
    engine.Restore();
    const std::string d = tree.Path();
    const std::string aFolder = AliasOf(tree / "Real Folder");  // the alias, now its name
    // The events are not cleared between the passes, so one list holds both. The AliasOf calls run
    // after the restore, when the items bear their long names again and have aliases to read.
    CHECK(owner.TextsStartingWith("rename ") ==
          std::vector<std::string>{
              // spoil: files, then directories
              Rename("file", "Real File Name.txt", AliasOf(tree / "Real File Name.txt"), d, true),
              Rename("file", "Gone File.txt", "GONE~1.TXT", d, false),
              Rename("dir", "Real Folder", aFolder, d, true),
              Rename("dir", "Gone Folder", "GONE~1", d, false),
              // restore: directories, then files
              Rename("dir", "Real Folder", aFolder, d, true),
              Rename("dir", "Gone Folder", "GONE~1", d, false),
              Rename("file", "Real File Name.txt", AliasOf(tree / "Real File Name.txt"), d, true),
              Rename("file", "Gone File.txt", "GONE~1.TXT", d, false),
          });
    CHECK(Exists(tree / "Real Folder"));
    CHECK(Exists(tree / "Real File Name.txt"));
}

// Nothing is loaded, so there are no entries. A pass over none may not send any event at all, not
// just no rename.
TEST_CASE_FIXTURE(ObservedEngine, "an empty model reports nothing") {
    engine.Restore();
    engine.Spoil();
    CHECK(owner.events.empty());
}

// Here the directory is sound and one of the two names is bad; each entry has to fail in both
// passes and leave the whole sandbox as it was, the folder beside the victim included.
TEST_CASE("a hostile backup file renames nothing outside its directory and loses nothing") {
    TempDir sandbox;
    const std::string victim = sandbox / "Victim Folder";
    MakeDir(victim);
    MakeDir(sandbox / "Outside Folder");
    WriteFile(sandbox / "Outside Folder\\Secret File.txt", "secret");
    WriteFile(victim + "\\Real Long Name.txt", "real");
    WriteFile(victim + "\\other.txt", "other");
    const std::string real = "Real Long Name.txt";
    const std::string realAlias = AliasOf(victim + "\\" + real);

    struct Entry {
        const char* what;
        std::string longName, shortName;
    };
    // The first row shows the danger: joined to the victim folder, its long name reaches Secret
    // File.txt next door, and a spoil that took it literally would move that file to SECRET.TXT in
    // the victim folder. The last row has two acceptable names, but both belong to existing files,
    // so neither pass may put one over the other.
    const Entry entries[] = {
        {"parent in the long name", "..\\Outside Folder\\Secret File.txt", "SECRET.TXT"},
        {"parent in the short name", real, "..\\moved.txt"},
        {"separator in the short name", real, "sub\\moved.txt"},
        {"slash in the short name", real, "sub/moved.txt"},
        {"absolute path in the short name", real, sandbox / "moved.txt"},
        {"drive letter in the short name", real, "C:moved.txt"},
        {"alternate data stream", real, "other.txt:stream"},
        {"wildcard", real, "*.txt"},
        {"question mark", "Real Long Name.tx?", realAlias},
        {"control character", real, std::string("bad\x01name.txt")},
        {"dot", ".", realAlias},
        {"dot dot", real, ".."},
        {"empty short name", real, ""},
        {"empty long name", "", realAlias},
        {"device name", real, "CON"},
        {"device name with extension", real, "nul.txt"},
        {"short name of another existing file", real, "other.txt"},
    };
    TempDir files;
    for (const Entry& e : entries) {
        std::string what = e.what;
        CAPTURE(what);
        const auto before = Snapshot(sandbox.Path());
        std::string bytes = BackupBytes(victim, "File\t" + e.longName + "\t" + e.shortName + "\t" + victim + "\n");
        WriteFile(files / "hostile.bkp", bytes);
        ObservedEngine observed;
        // The two names bind by position to the members of ObservedEngine, so adding a member or
        // changing their order there affects this line.
        auto& [engine, owner] = observed;
        observed.Load(files / "hostile.bkp");
        // Both passes use the same loaded engine. The restore starts from the same disk as the
        // spoil because the spoil must have changed nothing.
        for (int pass = 0; pass < 2; ++pass) {
            owner.events.clear();
            if (pass == 0)
                engine.Spoil();
            else
                engine.Restore();
            std::vector<std::string> renames = owner.TextsStartingWith("rename ");
            REQUIRE(renames.size() == 1);
            CHECK(renames[0].back() == '0');
            CHECK(Snapshot(sandbox.Path()) == before);
        }
    }
}

// Windows' classic limit is 260 characters with the closing NUL, so 259 is the longest path. The
// short path is built to 257 and the long one, two characters longer, comes to 259, right at that
// limit.
TEST_CASE_FIXTURE(ObservedEngine, "a short path of 256 to 259 characters is still found by a restore") {
    TempDir tree;
    // Folders with 8.3 names keep the short path as long as the long one.
    std::string dir = tree.Path();
    const std::string longName = "Long Names.txt";  // alias: 12 characters
    // Leaves 1 to 9 characters for the last folder, whatever the temporary
    // directory's length.
    while (dir.size() + 9 <= 242) {
        // Each step adds 9 characters, the separator and eight letters, and the loop stops before
        // the length would pass 242.
        dir += "\\abcdefgh";
        MakeDir(dir);
    }
    // Works back from 257: less 12 for the alias and 1 for each of two separators. With dir at 238
    // the pad is 5, the folder's path is 244, and the alias after its separator ends at 257. The
    // result is unsigned, so dir may not be longer than 242 here.
    std::string pad(257 - 12 - 1 - dir.size() - 1, 'p');
    dir += "\\" + pad;
    MakeDir(dir);
    WriteFile(dir + "\\" + longName, "deep");
    std::string alias = AliasOf(dir + "\\" + longName);
    REQUIRE(alias.size() == 12);
    // Guards the sum above: at another length the test would still pass but no longer try the
    // range it is about.
    REQUIRE((dir + "\\" + alias).size() == 257);
    std::string bytes = BackupBytes(tree.Path(), "File\t" + longName + "\t" + alias + "\t" + dir + "\n");
    WriteFile(tree / "deep.bkp", bytes);
    Load(tree / "deep.bkp");
    engine.Spoil();
    REQUIRE(Exists(dir + "\\" + alias));
    CHECK(AliasOf(dir + "\\" + alias).empty());  // really renamed, not just aliased
    owner.events.clear();
    engine.Restore();
    // Compares all events, not just the renames, so the restore may report nothing besides this
    // one success.
    CHECK(owner.Texts() == std::vector<std::string>{"rename file " + longName + "|" + alias + "|" + dir + "|1"});
    CHECK(ReadFile(dir + "\\" + longName) == "deep");
}

// Builds by hand what a killed pass leaves: the folder and the top file under temporary names, and
// the inner file untouched in a folder whose path no longer exists.
TEST_CASE("items a killed pass left under their temporary names get their names back, a folder's first") {
    SavedTree t;
    MakeDir(t.tree / "Outer Long Folder");
    WriteFile(t.tree / "Outer Long Folder\\Inner Long File.txt", "inner");
    WriteFile(t.tree / "Top Long File.txt", "top");
    t.Save();
    const auto original = Snapshot(t.tree.Path());
    // As a spoil killed between two renames leaves them; inside the folder,
    // nothing is reachable by its path.
    for (const char* name : {"Outer Long Folder", "Top Long File.txt"}) {
        // Widens character by character, which is right only because these names are ASCII. The
        // same holds for the way back to a narrow string below.
        const std::wstring wide(name, name + std::strlen(name));
        // The empty first argument is the directory relative to the root, as both items lie
        // directly in it. The name must be the very one the engine works out for the entry, or the
        // passes would not find the item.
        const std::wstring temporary = TemporaryName(L"", wide, 0);
        REQUIRE(MoveFileA((t.tree / name).c_str(), (t.tree / std::string(temporary.begin(), temporary.end())).c_str()));
    }
    using Kind = RenameOutcome::Kind;
    auto kinds = [](const Renames& renames) {
        std::map<std::string, Kind> byName;
        for (std::size_t i = 0; i < renames.texts.size(); ++i) {
            const std::string& text = renames.texts[i];
            // Cuts the long name out of a report. In "rename file Top Long File.txt|..." the first
            // 7 characters are "rename ", the next space is at 11, and the name runs from 12 to
            // the first bar. Spaces in the name do no harm, and a Windows file name cannot hold a
            // bar.
            const std::size_t start = text.find(' ', 7) + 1;
            // Relies on texts and outcomes having the same order and length. The map is keyed by
            // long name alone, so the items of the test need different names.
            byName[text.substr(start, text.find('|') - start)] = renames.outcomes[i].kind;
        }
        return byName;
    };
    SUBCASE("a check foresees what the restore does") {
        const auto checked = kinds(t.RenamesOf(&NameBackup::Check));
        CHECK(checked.at("Outer Long Folder") == Kind::WouldRename);
        CHECK(checked.at("Top Long File.txt") == Kind::WouldRename);
        // The inner file was never renamed. Once the folder is planned its old name, the file's
        // path leads to it again, and the check must see that without touching the disk.
        CHECK(checked.at("Inner Long File.txt") == Kind::AlreadyInPlace);
        const auto restored = kinds(t.RenamesOf(&NameBackup::Restore));
        CHECK(restored.at("Outer Long Folder") == Kind::Renamed);
        CHECK(restored.at("Top Long File.txt") == Kind::Renamed);
        CHECK(restored.at("Inner Long File.txt") == Kind::AlreadyInPlace);
        CHECK(Snapshot(t.tree.Path()) == original);
    }
    // A spoil otherwise takes files before directories, but here the inner file's path exists only
    // after the folder has its long name back. So the folder is put right first, then the file
    // inside is spoiled, and the folder last.
    SUBCASE("a spoil gives the folder its long name first, and spoils everything") {
        const auto spoiled = kinds(t.RenamesOf(&NameBackup::Spoil));
        for (const char* name : {"Outer Long Folder", "Top Long File.txt", "Inner Long File.txt"})
            CHECK_MESSAGE(spoiled.at(name) == Kind::Renamed, name);
        // The temporary names begin with ~T, so none may be left anywhere in the tree.
        for (const auto& [path, content] : Snapshot(t.tree.Path()))
            CHECK_MESSAGE(path.find("~T") == std::string::npos, path);
        t.engine.Restore();
        CHECK(Snapshot(t.tree.Path()) == original);
    }
}

// The expected names are written out, not computed, so any change to how they are derived fails
// here. The second and third rows differ only in the variant and must give different names. The
// root's own path is no argument, so a tree that has been moved still yields the same names.
TEST_CASE("temporary names are the entry's own, as the format document gives them, in every build") {
    // A name a killed pass left is found by the next run, which may be a
    // later build: the names may not change.
    struct Case {
        const wchar_t* relative;
        const wchar_t* longName;
        unsigned variant;
        const wchar_t* temporary;
    };
    const Case cases[] = {
        {L"", L"Left Behind Name.txt", 0, L"~TPCBMBM.TMP"},
        {L"Program Files\\Deep Folder", L"Annual Report.doc", 0, L"~TY4Z6KY.TMP"},
        {L"Program Files\\Deep Folder", L"Annual Report.doc", 1, L"~T2H3E20.TMP"},
    };
    for (const Case& c : cases) CHECK(TemporaryName(c.relative, c.longName, c.variant) == c.temporary);
}
