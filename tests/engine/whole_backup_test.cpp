// A backup file is always one save, whole: the previous file is kept beside
// it, an old file is never appended to, a failed write leaves a clean prefix
// of complete lines, and what loads back is exactly what was reported as
// recorded.
#include <doctest.h>

#include <algorithm>
#include <memory>

#include "fixture.h"

using namespace fixture;

namespace {

std::vector<std::string> Entries(const NameBackup& engine) {
    std::vector<std::string> entries;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            entries.push_back(e.longName + "|" + e.shortName + "|" + e.directory);
        }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> LoadedEntries(const std::string& file) {
    ObservedEngine observed;
    observed.Load(file);
    return Entries(observed.engine);
}

// A tree of `count` files with long names.
void MakeFiles(const TempDir& tree, int count) {
    for (int i = 0; i < count; ++i) WriteFile(tree / ("Long File Name " + std::to_string(1000 + i) + ".txt"), "x");
}

// Writes the first `limit` bytes of the file and fails from there; after
// `recoverAfter` failed calls it accepts writes again, as a disk does when
// space comes back.
class FailingFile : public fs::WriteFile {
public:
    FailingFile(std::uint64_t limit, int recoverAfter) : limit(limit), recoverAfter(recoverAfter) {}
    fs::Error Append(const std::string& bytes) override {
        if (failures >= recoverAfter) return fs::WriteFile::Append(bytes);
        if (written + bytes.size() <= limit) {
            written += bytes.size();
            return fs::WriteFile::Append(bytes);
        }
        // Part of the line goes in before the disk is full.
        fs::WriteFile::Append(bytes.substr(0, static_cast<std::size_t>(limit - written)));
        written = limit;
        ++failures;
        return {fs::ErrorKind::Other, ERROR_DISK_FULL};
    }
    int failures = 0;

private:
    std::uint64_t limit, written = 0;
    int recoverAfter;
};

class FailingEngine : public TestEngine {
public:
    FailingEngine(std::uint64_t limit, int recoverAfter) : limit(limit), recoverAfter(recoverAfter) {}

protected:
    std::unique_ptr<fs::WriteFile> NewBackupFile() const override {
        return std::make_unique<FailingFile>(limit, recoverAfter);
    }

private:
    std::uint64_t limit;
    int recoverAfter;
};

// Every line of the file is whole: it ends with its LF and has three TABs.
void CheckCompleteLines(const std::string& bytes) {
    REQUIRE((bytes.empty() || bytes.back() == '\n'));
    for (const std::string& line : Lines(bytes)) CHECK(std::count(line.begin(), line.end(), '\t') == 3);
}

}  // namespace

TEST_CASE("a write that fails part-way leaves complete lines only, whether or not space comes back") {
    TempDir tree, out;
    MakeFiles(tree, 40);
    for (int recoverAfter : {1, 1000}) {
        CAPTURE(recoverAfter);
        FailingEngine engine(1500, recoverAfter);
        RecordingOwner owner(&engine);
        engine.SetOwner(&owner);
        engine.SetRootDir(tree.Path());
        engine.SetBackupPath(out / "full.bkp");
        engine.Save(true);
        CHECK(engine.writeErrors == 1);
        CHECK(engine.lastWriteError.find(out / "full.bkp") != std::string::npos);
        CHECK(engine.GetWriteFailed());
        CHECK_FALSE(engine.GetWriteFailureReason().empty());
        const std::string bytes = ReadFile(out / "full.bkp");
        CHECK(bytes.size() <= 1500);
        CheckCompleteLines(bytes);
        // Every item found was either recorded or listed as not written.
        const int recorded = engine.GetFileCount();
        CHECK(recorded > 0);
        CHECK(recorded + static_cast<int>(engine.GetNotSavedCount()) == 40);
        for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i)
            CHECK(engine.GetNotSaved(i).reason == Reason::NotWritten);
        CHECK(static_cast<int>(owner.TextsStartingWith("file Long File Name").size()) == 40);
        CHECK(LoadedEntries(out / "full.bkp") == Entries(engine));
        CHECK(Lines(bytes).size() == static_cast<std::size_t>(8 + recorded));
    }
}

TEST_CASE("a save that cannot start its file writes nothing into the old one") {
    TempDir tree, out;
    MakeFiles(tree, 3);
    const std::string file = out / "old.bkp";
    const std::string old = BackupBytes("C:\\old tree", "File\tOld Entry Name.txt\tOLDE~1.TXT\tC:\\old tree\n");
    // (A read-only old file cannot be made here: Wine runs as root, which
    // ignores permissions.)
    struct Case {
        const char* what;
        DWORD share;  // how another program holds the old file
        bool kept;    // whether the old file could still be kept beside it
    };
    const Case cases[] = {
        {"held open, shared for everything but delete", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"held open, shared for nothing", 0, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        WriteFile(file, old);
        DeleteFileA((file + ".bak").c_str());
        HANDLE held = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        ObservedEngine observed;
        observed.Save(tree.Path(), file, true);
        CloseHandle(held);
        CHECK(observed.engine.writeErrors == 1);
        CHECK(observed.engine.GetWriteFailed());
        CHECK(ReadFile(file) == old);
        CHECK(ReadFile(file + ".bak") == (c.kept ? old : "<missing>"));
        CHECK(observed.engine.GetFileCount() == 0);
        CHECK(observed.engine.GetEntryCount(true) == 0);
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "the previous file is kept as .bak, but never replaced by one without entries") {
    TempDir tree, out;
    MakeFiles(tree, 2);
    const std::string file = out / "Save.bkp";
    Save(tree.Path(), file, true);
    CHECK(engine.GetKeptCopyPath().empty());
    const std::string good = ReadFile(file);

    Save(tree.Path(), file, true);
    CHECK(engine.GetKeptCopyPath() == file + ".bak");
    CHECK(ReadFile(file + ".bak") == good);

    // The names are lost: the next save records nothing...
    Load(file);
    engine.Spoil();
    Save(tree.Path(), file, true);
    CHECK(engine.GetFileCount() == 0);
    CHECK(ReadFile(file + ".bak") == good);
    // ...and the one after that must not replace the good copy with it.
    Save(tree.Path(), file, true);
    CHECK(engine.GetKeptCopyPath().empty());
    CHECK(ReadFile(file + ".bak") == good);
    Load(file + ".bak");
    engine.Restore();

    SUBCASE("a file that is no backup at all is kept when there is no copy yet") {
        const std::string other = out / "notes.bkp";
        WriteFile(other, "my own notes\n");
        Save(tree.Path(), other, true);
        CHECK(ReadFile(other + ".bak") == "my own notes\n");
    }
}

TEST_CASE("a backup path that names a device is refused before anything is written") {
    TempDir tree, out;
    MakeFiles(tree, 1);
    for (const char* name : {"CON", "prn.bkp", "Aux.bkp", "NUL", "nul.txt.bkp", "COM1.bkp", "com0", "LPT9.bkp",
                             "lpt0.bkp", "CONIN$", "conout$.bkp", "aux.bkp.", "AUX .bkp", "con. .bkp"}) {
        CAPTURE(std::string(name));
        ObservedEngine observed;
        observed.Save(tree.Path(), out / name, true);
        CHECK(observed.engine.writeErrors == 1);
        CHECK(observed.engine.GetWriteFailed());
        CHECK(observed.engine.GetFileCount() == 0);
    }
    SUBCASE("names that only look like devices are files") {
        for (const char* name : {"CONSOLE.bkp", "COM10.bkp", "auxiliary.bkp", "nul_.bkp"}) {
            CAPTURE(std::string(name));
            ObservedEngine observed;
            observed.Save(tree.Path(), out / name, true);
            CHECK(observed.engine.writeErrors == 0);
            CHECK(Lines(ReadFile(out / name)).size() == 9);
        }
    }
}

TEST_CASE("a full disk: the save stops writing, and a load gives back what it reported") {
    const std::string disk = LinuxTree("full");
    if (!Exists(disk + "\\.mounted")) {
        MESSAGE("no small disk could be mounted here");
        std::exit(77);  // reported as skipped
    }
    TempDir tree;
    MakeFiles(tree, 1200);  // about 90 KiB of lines for a 64 KiB disk
    for (bool spaceComesBack : {false, true}) {
        CAPTURE(spaceComesBack);
        const std::string file = disk + "\\full.bkp";
        DeleteFileA(file.c_str());
        WriteFile(disk + "\\filler.bin", std::string(8192, 'f'));
        TestEngine engine;
        // Frees some space half-way through, as a user might.
        struct Freeing : RecordingOwner {
            using RecordingOwner::RecordingOwner;
            std::string filler;
            bool free = false;
            void OnFileScanned(const std::string& l, const std::string& s, const std::string& d,
                               const std::string& p, bool r) override {
                RecordingOwner::OnFileScanned(l, s, d, p, r);
                if (free && events.size() == 900) DeleteFileA(filler.c_str());
            }
        } owner(&engine);
        owner.filler = disk + "\\filler.bin";
        owner.free = spaceComesBack;
        engine.SetOwner(&owner);
        engine.SetRootDir(tree.Path());
        engine.SetBackupPath(file);
        engine.Save(true);
        CHECK(engine.writeErrors == 1);
        CHECK(engine.GetWriteFailed());
        const std::string bytes = ReadFile(file);
        CheckCompleteLines(bytes);
        CHECK(Lines(bytes).size() == static_cast<std::size_t>(8 + engine.GetFileCount()));
        CHECK(engine.GetFileCount() + static_cast<int>(engine.GetNotSavedCount()) == 1200);
        CHECK(LoadedEntries(file) == Entries(engine));
        DeleteFileA(file.c_str());
        DeleteFileA((disk + "\\filler.bin").c_str());
    }
}
