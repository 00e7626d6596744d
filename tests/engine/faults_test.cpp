// Damaged backup files and faults during work: the engine goes on, reports
// what failed, and loses no file and no name.
#include <doctest.h>

#include "fixture.h"
#include "noise.h"
#include "temp_tree.h"

using namespace fixture;

namespace {

// Holds what a load left behind, copied out of the engine so that it outlives it. texts includes
// the "load started" and "load finished" reports as well as the entries.
struct LoadResult {
    int dirs, files;
    std::vector<std::string> texts;
};

// Builds a new ObservedEngine for each call, so counts and recorded callbacks of one load never
// mix with those of another.
LoadResult LoadFile(const std::string& path) {
    ObservedEngine observed;
    auto& [engine, owner] = observed;
    observed.Load(path);
    return {engine.GetDirCount(), engine.GetFileCount(), owner.Texts()};
}

}  // namespace

TEST_CASE("damaged and odd backup files load without harm") {
    TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        // A negative count means that the outcome isn't predicted; the loop then checks the
        // reports against the engine's own counts and nothing more.
        int dirs, files;
    };
    const std::string header = "Info\t\t\t\nInfo\tRoot\tc:\\x\t\nInfo\tSubDir\t1\t\n";
    // The cut-off case expects 2 files: the complete line counts, and so does "File\tHalf", which
    // lacks two fields and its line end. Info lines count as no entry, hence 0 and 0 for the
    // header alone.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"only a header", header, 0, 0},
        {"binary data", support::BinaryNoise(1 << 16, 12345), -1, -1},
        {"ends in the middle of a line", header + "File\tA Long Name\tALON~1\tc:\\x\nFile\tHalf", 0, 2},
        {"CR LF line ends", "Info\r\nDir\tLong Dir\tLONG~1\tc:\\x\r\nFile\tLong File\tLONG~2\tc:\\x\r\n", 1, 1},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        WriteFile(dir / "odd.bkp", c.bytes);
        LoadResult result = LoadFile(dir / "odd.bkp");
        CHECK(result.texts.front() == "load started");
        CHECK(result.texts.back() == "load finished");
        if (c.dirs >= 0) {
            CHECK(result.dirs == c.dirs);
            CHECK(result.files == c.files);
        }
        // Holds for the binary data too: one report per counted entry, plus the start and the
        // finish. The cut-off case gives 0 + 2 + 2 = 4.
        CHECK(static_cast<int>(result.texts.size()) == result.dirs + result.files + 2);
    }
}

TEST_CASE("a 100 MB file of one line is read whole") {
    TempDir dir;
    std::string bytes = "Info\t\t\t\nFile\t";
    bytes += std::string(100u << 20, 'n');
    bytes += "\tSHORT~1\tc:\\x";
    WriteFile(dir / "huge.bkp", bytes);
    // clear() keeps the capacity; shrink_to_fit() asks for the 100 MB back before the engine needs
    // its own memory for the same line.
    bytes.clear();
    bytes.shrink_to_fit();
    LoadResult result = LoadFile(dir / "huge.bkp");
    CHECK(result.files == 1);
    // Start, one entry, finish. It must stop the test on failure, because the next check indexes
    // texts[1].
    REQUIRE(result.texts.size() == 3);
    // Compares lengths, so that a failure prints two numbers and not 100 MB of text: 12 +
    // 104857600 + 13 = 104857625.
    CHECK(result.texts[1].size() == std::string("loaded file ").size() + (100u << 20) + std::string("|SHORT~1|c:\\x").size());
}

TEST_CASE("backup files that cannot be read load nothing") {
    TempDir dir;
    // The file holds a complete File line, so a load without entries shows that it could not be
    // read, not that it had nothing to offer. doctest runs the body anew for each subcase, with a
    // new folder and file.
    WriteFile(dir / "locked.bkp", "x\nFile\ta\tb\tc\n");
    SUBCASE("locked by another writer that shares nothing") {
        // Share mode 0 makes every other open of the file fail until CloseHandle, so the load has
        // to run between the two calls.
        HANDLE lock = CreateFileA((dir / "locked.bkp").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        REQUIRE(lock != INVALID_HANDLE_VALUE);
        LoadResult result = LoadFile(dir / "locked.bkp");
        CloseHandle(lock);
        CHECK(result.texts == std::vector<std::string>{"load started", "load finished"});
    }
    SUBCASE("a path longer than 260 characters") {
        // The 300 letters alone exceed the limit, however short the temporary folder's path is. No
        // file is created there.
        LoadResult result = LoadFile(dir.Path() + "\\" + std::string(300, 'p') + ".bkp");
        CHECK(result.texts == std::vector<std::string>{"load started", "load finished"});
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "a file held open without sharing is neither renamed nor lost") {
    TempDir tree, out;
    WriteFile(tree / "Held Open File.txt", "held");
    WriteFile(tree / "Free Long File.txt", "free");
    // Items that share an alias are refused as ambiguous, which would hide the effect of the open
    // handle.
    CheckAliasesDistinct(tree.Path());
    // Read before the spoil: once the file is renamed, its long name no longer leads to it.
    const std::string alias = AliasOf(tree / "Held Open File.txt");
    Save(tree.Path(), out / "held.bkp", true);
    owner.events.clear();

    // Without FILE_SHARE_DELETE, Windows refuses to rename the file while this handle is open. The
    // checks below accept either outcome, provided that the report agrees with the disk.
    HANDLE held = CreateFileA((tree / "Held Open File.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    engine.Spoil();
    CloseHandle(held);
    // Wherever the held file is now, it is there exactly once, with its bytes.
    const bool renamed = !Exists(tree / "Held Open File.txt");
    CHECK(ReadFile(tree.Path() + "\\" + (renamed ? alias : std::string("Held Open File.txt"))) == "held");
    std::vector<std::string> renames = owner.TextsStartingWith("rename file Held Open File.txt");
    REQUIRE(renames.size() == 1);
    // A rename report ends in '1' for success and '0' for failure; it must match what the disk
    // shows.
    CHECK((renames[0].back() == '1') == renamed);
    // The handle is closed by now, so the restore must end with both long names in place, whether
    // or not the held file was renamed.
    engine.Restore();
    CHECK(ReadFile(tree / "Held Open File.txt") == "held");
    CHECK(ReadFile(tree / "Free Long File.txt") == "free");
}

TEST_CASE_FIXTURE(ObservedEngine, "read-only items take their short and long names") {
    TempDir tree, out;
    WriteFile(tree / "Read Only Document.txt", "ro");
    MakeDir(tree / "Read Only Folder");
    // Set after the items are created, since a read-only file could not be opened for writing its
    // content.
    SetFileAttributesA((tree / "Read Only Document.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((tree / "Read Only Folder").c_str(), FILE_ATTRIBUTE_READONLY);
    Save(tree.Path(), out / "ro.bkp", true);
    const auto original = Snapshot(tree.Path());
    engine.Spoil();
    // Shows that the spoil changed names; otherwise the last comparison would also pass if neither
    // pass did anything. A snapshot compares names and contents, not attributes.
    CHECK(Snapshot(tree.Path()) != original);
    engine.Restore();
    CHECK(Snapshot(tree.Path()) == original);
}

TEST_CASE_FIXTURE(ObservedEngine, "duplicate entries: the first rename wins, the copy fails, nothing is lost") {
    TempDir tree;
    WriteFile(tree / "Twice Listed File.txt", "twice");
    const std::string alias = AliasOf(tree / "Twice Listed File.txt");
    const std::string line = "File\tTwice Listed File.txt\t" + alias + "\t" + tree.Path() + "\n";
    TempDir files;
    // The same line twice gives two entries for one item. The backup lies in its own folder,
    // outside the tree that is renamed.
    WriteFile(files / "dup.bkp", BackupBytes(tree.Path(), line + line));
    Load(files / "dup.bkp");
    engine.Spoil();
    CHECK(ReadFile(tree / alias) == "twice");
    engine.Restore();
    CHECK(ReadFile(tree / "Twice Listed File.txt") == "twice");
    std::vector<std::string> renames = owner.TextsStartingWith("rename ");
    // Two entries in each of two passes. Reports of the load begin with "load", so the prefix
    // leaves them out.
    REQUIRE(renames.size() == 4);
    // Spoil: the copy finds no long name. Restore: the copy finds the item
    // already under its long name, which is a success.
    CHECK(std::count_if(renames.begin(), renames.end(), [](const std::string& t) { return t.back() == '0'; }) == 1);
}

TEST_CASE("an entry whose directory is a file, or empty, renames nothing") {
    TempDir tree, files;
    WriteFile(tree / "plain.txt", "plain");
    WriteFile(tree / "Real Long Name.txt", "real");
    const auto before = Snapshot(tree.Path());
    // The first entry names a file as its directory. The second has a real name and its true
    // alias, so the empty directory is all that stands in the way of a rename.
    const std::string entries[] = {
        "File\tReal Long Name.txt\tREAL.TXT\t" + (tree / "plain.txt") + "\n",
        "File\tReal Long Name.txt\t" + AliasOf(tree / "Real Long Name.txt") + "\t\n",
    };
    for (const std::string& entry : entries) {
        CAPTURE(entry);
        WriteFile(files / "odd.bkp", BackupBytes(tree.Path(), entry));
        ObservedEngine observed;
        auto& [engine, owner] = observed;
        observed.Load(files / "odd.bkp");
        engine.Spoil();
        engine.Restore();
        std::vector<std::string> renames = owner.TextsStartingWith("rename ");
        REQUIRE(renames.size() == 2);
        CHECK(renames[0].back() == '0');
        CHECK(renames[1].back() == '0');
        CHECK(Snapshot(tree.Path()) == before);
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "a wide directory of 10 000 long names is saved whole") {
    TempDir tree, out;
    for (int i = 0; i < 10000; ++i) {
        std::string prefix;
        // Writes i as four base-26 letters, lowest digit first: 27 gives "BBAA", 9999 gives
        // "PUOA". 26^4 is 456976, so the 10000 prefixes are all different.
        for (int k = 0, n = i; k < 4; ++k, n /= 26) prefix += static_cast<char>('A' + n % 26);
        WriteFile(tree / (prefix + " wide item.txt"), "");
    }
    Save(tree.Path(), out / "wide.bkp", true);
    CHECK(engine.GetFileCount() == 10000);
    CHECK(Lines(ReadFile(out / "wide.bkp")).size() == 9 + 10000 + 1);  // header, entries, end mark
}

TEST_CASE_FIXTURE(ObservedEngine, "a tree 100 levels deep, far past 260 characters, is saved, spoiled and restored whole") {
    TempDir tree, out;
    // Made through the wide API with the \\?\ prefix, as deep as 100 levels.
    std::wstring path(tree.Path().begin(), tree.Path().end());
    for (int level = 0; level < 100; ++level) {
        path += L"\\Level " + std::to_wstring(level) + L" dir";
        // CreateDirectoryW makes one level at a time, so the parent must exist already. The prefix
        // lifts the 260 character limit.
        REQUIRE(CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr));
    }
    // Ten levels add 12 characters each and ninety add 13, so the tree contributes 1290 on top of
    // the temporary path.
    REQUIRE(path.size() > 1000);
    Save(tree.Path(), out / "deep.bkp", true);
    CHECK(engine.GetDirCount() == 100);
    CHECK(engine.GetNotSavedCount() == 0);
    CHECK(Lines(ReadFile(out / "deep.bkp")).size() == 9 + 100 + 1);
    engine.Spoil();
    engine.Restore();
    std::vector<std::string> renames = owner.TextsStartingWith("rename ");
    // One report per directory in each of the two passes. The loop below pairs report i with
    // owner.outcomes[i] to print the reason of a failure.
    CHECK(renames.size() == 200);
    for (std::size_t i = 0; i < renames.size(); ++i)
        CHECK_MESSAGE(renames[i].back() == '1', renames[i].substr(0, 40), " reason ", int(owner.outcomes[i].reason),
                      " code ", owner.outcomes[i].systemCode);
    // The path is spelt with long names throughout, so it opens only if every level has its name
    // back.
    CHECK(GetFileAttributesW((L"\\\\?\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES);
    // The ANSI API of the clean-up cannot reach so deep.
    for (int level = 99; level >= 0; --level) {
        // Goes from the deepest level upwards, because RemoveDirectoryW takes only empty
        // directories. The tree's own root is left to TempDir.
        RemoveDirectoryW((L"\\\\?\\" + path).c_str());
        path = path.substr(0, path.find_last_of(L'\\'));
    }
}

namespace {

// Removes each directory as soon as the walk has reported it, as another
// program might: the walk then cannot read it.
class VanishingOwner : public RecordingOwner {
public:
    using RecordingOwner::RecordingOwner;
    void OnDirectoryScanned(const std::string& l, const std::string& s, const std::string& d, const std::string& p,
                            bool r) override {
        // Records first, then removes: the report must be kept although the folder is gone when
        // the walk tries to enter it.
        RecordingOwner::OnDirectoryScanned(l, s, d, p, r);
        support::RemoveTree(p);
    }
};

}  // namespace

TEST_CASE("a directory that cannot be read during a save: its level records nothing, the walk goes on") {
    TempDir tree, out;
    MakeDir(tree / "Vanishing Folder");
    WriteFile(tree / "Vanishing Folder\\Inside Long Name.txt", "gone");
    WriteFile(tree / "Staying Long Name.txt", "stays");
    TestEngine engine;
    // Wired by hand, because this test needs its own owner in place of the one that ObservedEngine
    // brings. Owner, root and backup path are set before Save uses them.
    VanishingOwner owner(&engine);
    engine.SetOwner(&owner);
    engine.SetRootDir(tree.Path());
    engine.SetBackupPath(out / "vanish.bkp");
    engine.Save(true);
    CHECK(engine.GetDirCount() == 1);   // the folder itself was recorded
    CHECK(engine.GetFileCount() == 1);  // only the file beside it
    CHECK(owner.TextsStartingWith("file Inside").empty());
    CHECK(owner.Texts().back() == "scan finished");
    // Nine header lines, the folder and the file beside it, and the end mark: 12 lines.
    CHECK(Lines(ReadFile(out / "vanish.bkp")).size() == 9 + 2 + 1);
}

TEST_CASE("a backup path that names a folder loads nothing") {
    TempDir dir;
    MakeDir(dir / "folder.bkp");
    LoadResult result = LoadFile(dir / "folder.bkp");
    CHECK(result.texts == std::vector<std::string>{"load started", "load finished"});
}
