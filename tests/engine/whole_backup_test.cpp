// A backup file is only ever one whole save: a save writes a new file beside
// it and puts it in place only when it is complete, keeps the previous file
// as .bak the same way, and a save that fails leaves both names byte for
// byte as they were, with no temporary file and its entries out of the model.
#include <doctest.h>

#include <algorithm>
#include <memory>

#include "fixture.h"

using namespace fixture;

namespace {

// The entries a load of the file gives, sorted.
LoadedFile LoadOf(const std::string& file) {
    LoadedFile loaded = LoadedFileAt(file);
    std::sort(loaded.entries.begin(), loaded.entries.end());
    return loaded;
}

// The disk as the save's files meet it: writes fail from the limit-th byte
// the save writes into all its files together, and hard links can be made
// or not.
class FailingFile : public fs::WriteFile {
public:
    FailingFile(std::shared_ptr<std::uint64_t> left, bool links) : left(std::move(left)), links(links) {}
    fs::Error Append(const std::string& bytes) override {
        if (bytes.size() <= *left) {
            *left -= bytes.size();
            return fs::WriteFile::Append(bytes);
        }
        // Part of it goes in before the disk is full.
        fs::WriteFile::Append(bytes.substr(0, static_cast<std::size_t>(*left)));
        *left = 0;
        return {fs::ErrorKind::Other, ERROR_DISK_FULL};
    }
    fs::Error CreateAsLink(const std::wstring& path, const std::wstring& existing) override {
        if (!links) return {fs::ErrorKind::Other, ERROR_NOT_SUPPORTED};
        return fs::WriteFile::CreateAsLink(path, existing);
    }

private:
    std::shared_ptr<std::uint64_t> left;
    bool links;
};

class FailingEngine : public TestEngine {
public:
    FailingEngine(std::uint64_t limit, bool links) : left(std::make_shared<std::uint64_t>(limit)), links(links) {}

protected:
    std::unique_ptr<fs::WriteFile> NewBackupFile() const override { return std::make_unique<FailingFile>(left, links); }

private:
    std::shared_ptr<std::uint64_t> left;
    bool links;
};

// Where each line of the bytes begins.
std::vector<std::size_t> LineStarts(const std::string& bytes) {
    std::vector<std::size_t> starts;
    for (std::size_t start = 0; start < bytes.size(); start = bytes.find('\n', start) + 1) starts.push_back(start);
    return starts;
}

}  // namespace

TEST_CASE("a save that fails at any byte leaves the file and its .bak exactly as they were") {
    TempDir tree, out;
    // More than one 64 KiB piece of lines.
    MakeLongNamedFiles(tree.Path(), 900);
    const std::string file = out / "names.bkp";
    const SaveNames before = SavedWithOlderCopy(tree.Path(), file);
    const LoadedFile loadedBefore = LoadOf(file);
    REQUIRE(loadedBefore.status == LoadStatus::CompleteBackup);

    // The bytes the next save would write, and where its lines begin.
    WriteFile(tree / "One More Long File Name.txt", "x");
    ObservedEngine reference;
    reference.Save(tree.Path(), out / "reference.bkp", true);
    const std::string next = ReadFile(out / "reference.bkp");
    const std::vector<std::size_t> starts = LineStarts(next);
    REQUIRE(next.size() > (1u << 16) + 4096);
    const std::size_t headerEnd = starts[9];
    const std::size_t secondPiece = *std::upper_bound(starts.begin(), starts.end(), (1u << 16) + 2000);
    const std::size_t endMark = starts.back();

    struct Case {
        const char* what;
        std::uint64_t limit;
        bool links;
    };
    const Case cases[] = {
        {"in the header", 100, true},
        {"in the ninth line", headerEnd - 5, true},
        {"in the middle of an entry", starts[30] + 20, true},
        {"in the middle of an entry of the second piece", secondPiece + 20, true},
        {"in the end mark", endMark + 10, true},
        {"at the end mark's LF", next.size() - 1, true},
        {"during the copy of the previous file", next.size() + before.file.size() / 2, false},
        {"at the copy's last byte", next.size() + before.file.size() - 1, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        FailingEngine engine(c.limit, c.links);
        RecordingOwner owner(&engine);
        engine.SetOwner(&owner);
        engine.SetBackupPath(file);
        engine.Load();
        engine.SetRootDir(tree.Path());
        engine.Save(true);
        CHECK_FALSE(engine.GetSaveInPlace());
        CHECK(engine.GetWriteFailed());
        CHECK(engine.writeErrors == 1);
        CHECK(engine.lastWriteError.find(file) != std::string::npos);
        CHECK(NamesBeside(file) == Untouched(before));
        // The model is the file's, as it was loaded, and the owner heard so.
        CHECK(SortedEntries(engine) == loadedBefore.entries);
        CHECK(engine.GetFileCount() == 900);
        CHECK(engine.GetNotSavedCount() == 0);
        CHECK(owner.Texts().back() == "scan finished");
        CHECK(owner.Texts()[owner.Texts().size() - 2] == "save discarded");
    }
    // The same save without a failure is put in place, and the previous file kept, with or without hard links.
    for (bool links : {true, false}) {
        CAPTURE(links);
        WriteFile(file, before.file);
        WriteFile(file + ".bak", before.kept);
        FailingEngine engine(UINT64_MAX, links);
        engine.SetRootDir(tree.Path());
        engine.SetBackupPath(file);
        engine.Save(true);
        CHECK(engine.GetSaveInPlace());
        CHECK(engine.GetKeptCopyPath() == file + ".bak");
        const SaveNames after = NamesBeside(file);
        CHECK(after.file.size() == next.size());
        CHECK(after.kept == before.file);
        CHECK(after.newTemporary == "<missing>");
        CHECK(after.keptTemporary == "<missing>");
        CheckWholeLines(after.file);
        CHECK(LoadOf(file).status == LoadStatus::CompleteBackup);
        CHECK(LoadOf(file).entries == SortedEntries(engine));
    }
}

TEST_CASE("a save that cannot put its file in place leaves both names as they were") {
    TempDir tree, out;
    MakeLongNamedFiles(tree.Path(), 3);
    const std::string file = out / "held.bkp";
    const SaveNames before = SavedWithOlderCopy(tree.Path(), file);
    WriteFile(tree / "One More Long File Name.txt", "x");
    // (A read-only file cannot be made here: Wine runs as root, which
    // ignores permissions.)
    struct Case {
        const char* what;
        std::string held;  // the file another program holds open
        DWORD share;       // and what it shares
    };
    const Case cases[] = {
        {"the file, held open and shared for everything", file,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
        {"the file, held open and shared for everything but delete", file, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"the file, held open and shared for nothing", file, 0},
        {"its .bak, held open and shared for everything", file + ".bak",
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
        {"its .bak, held open and shared for nothing", file + ".bak", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        ObservedEngine observed;
        observed.Load(file);
        HANDLE held = CreateFileA(c.held.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        observed.Save(tree.Path(), file, true);
        CloseHandle(held);
        CHECK_FALSE(observed.engine.GetSaveInPlace());
        CHECK(observed.engine.writeErrors == 1);
        CHECK(observed.engine.GetWriteFailed());
        CHECK(NamesBeside(file) == Untouched(before));
        CHECK(observed.engine.GetFileCount() == 3);
        CHECK(observed.engine.GetEntryCount(true) == 3);
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "the previous file is kept as .bak, but never replaced by one without entries") {
    TempDir tree, out;
    MakeLongNamedFiles(tree.Path(), 2);
    const std::string file = out / "Save.bkp";
    Save(tree.Path(), file, true);
    CHECK(engine.GetKeptCopyPath().empty());
    const std::string good = ReadFile(file);

    Save(tree.Path(), file, true);
    CHECK(engine.GetKeptCopyPath() == file + ".bak");
    CHECK(ReadFile(file + ".bak") == good);
    // Its time stamp may be a second later than the first one's.
    const std::string second = ReadFile(file);

    // The names are lost: the next save records nothing...
    Load(file);
    engine.Spoil();
    Save(tree.Path(), file, true);
    CHECK(engine.GetFileCount() == 0);
    CHECK(ReadFile(file + ".bak") == second);
    // ...and the one after that must not replace the good copy with it.
    Save(tree.Path(), file, true);
    CHECK(engine.GetKeptCopyPath().empty());
    CHECK(ReadFile(file + ".bak") == second);
    CHECK(NamesBeside(file).newTemporary == "<missing>");
    CHECK(NamesBeside(file).keptTemporary == "<missing>");
    Load(file + ".bak");
    engine.Restore();

    SUBCASE("a file that is no backup at all is kept when there is no copy yet") {
        const std::string other = out / "notes.bkp";
        WriteFile(other, "my own notes\n");
        Save(tree.Path(), other, true);
        CHECK(ReadFile(other + ".bak") == "my own notes\n");
    }
    SUBCASE("a file cut in its last entry holds no entries beyond the whole ones") {
        // Only a header and a cut entry: a load reads no entry from it.
        const std::string cut = out / "cut.bkp";
        std::string bytes = ReadFile(file + ".bak");
        bytes = bytes.substr(0, bytes.find("\nFile\t") + 10);
        WriteFile(cut, bytes);
        WriteFile(cut + ".bak", good);
        Save(tree.Path(), cut, true);
        CHECK(ReadFile(cut + ".bak") == good);
    }
}

TEST_CASE("a backup path that names a device is refused before anything is written") {
    TempDir tree, out;
    MakeLongNamedFiles(tree.Path(), 1);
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
            CHECK(Lines(ReadFile(out / name)).size() == 9 + 1 + 1);
        }
    }
}

namespace {

// Throws from inside the walk, as a full memory would.
class ThrowingOwner : public RecordingOwner {
public:
    using RecordingOwner::RecordingOwner;
    void OnFileScanned(const std::string& l, const std::string& s, const std::string& d, const std::string& p,
                       bool r) override {
        RecordingOwner::OnFileScanned(l, s, d, p, r);
        if (++scanned == 20) throw std::bad_alloc();
    }

private:
    int scanned = 0;
};

}  // namespace

TEST_CASE("an exception through a save leaves the files and the model as they were") {
    TempDir tree, out;
    MakeLongNamedFiles(tree.Path(), 40);
    const std::string file = out / "names.bkp";
    ObservedEngine first;
    first.Save(tree.Path(), file, true);
    first.Save(tree.Path(), file, true);
    const SaveNames before = NamesBeside(file);
    TestEngine engine;
    ThrowingOwner owner(&engine);
    engine.SetOwner(&owner);
    engine.SetBackupPath(file);
    engine.Load();
    engine.SetRootDir(tree.Path());
    CHECK_THROWS_AS(engine.Save(true), std::bad_alloc);
    CHECK(NamesBeside(file) == Untouched(before));
    CHECK(engine.GetEntryCount(true) == 40);
    CHECK(engine.GetFileCount() == 40);
}

TEST_CASE("a full disk: a save that does not fit changes nothing, one that fits needs no room for the kept copy") {
    const std::string disk = LinuxTree("full");
    if (!Exists(disk + "\\.mounted")) {
        MESSAGE("no small disk could be mounted here");
        std::exit(77);  // reported as skipped
    }
    const std::string file = disk + "\\full.bkp";
    TempDir small, large;
    MakeLongNamedFiles(small.Path(), 150);  // about 14 KiB of lines
    MakeLongNamedFiles(large.Path(), 1200);  // about 110 KiB: more than the disk
    const SaveNames before = SavedWithOlderCopy(small.Path(), file);

    SUBCASE("a save larger than the room left") {
        ObservedEngine observed;
        observed.Load(file);
        observed.Save(large.Path(), file, true);
        CHECK_FALSE(observed.engine.GetSaveInPlace());
        CHECK(observed.engine.writeErrors == 1);
        CHECK(NamesBeside(file) == Untouched(before));
        CHECK(observed.engine.GetFileCount() == 150);
    }
    SUBCASE("a save that fits beside the previous file, with no room for a copy of it") {
        // Fill the disk until the new file fits, with a page to spare, and a
        // copy of the previous one does not.
        WriteFile(small / "One More Long File Name.txt", "x");
        ULARGE_INTEGER free{};
        REQUIRE(GetDiskFreeSpaceExA((disk + "\\").c_str(), &free, nullptr, nullptr));
        const std::uint64_t page = 4096, newFile = (before.file.size() + 200 + page - 1) / page * page;
        REQUIRE(free.QuadPart > newFile + page);
        WriteFile(disk + "\\filler.bin", std::string(static_cast<std::size_t>(free.QuadPart - newFile - page), 'f'));
        {
            FailingEngine copying(UINT64_MAX, false);
            copying.SetRootDir(small.Path());
            copying.SetBackupPath(file);
            copying.Save(true);
            CHECK_FALSE(copying.GetSaveInPlace());
            CHECK(NamesBeside(file) == Untouched(before));
        }
        ObservedEngine observed;
        observed.Save(small.Path(), file, true);
        CHECK(observed.engine.GetSaveInPlace());
        CHECK(observed.engine.writeErrors == 0);
        const SaveNames after = NamesBeside(file);
        CHECK(after.kept == before.file);
        CHECK(after.newTemporary == "<missing>");
        CHECK(after.keptTemporary == "<missing>");
        CheckWholeLines(after.file);
        CHECK(observed.engine.GetFileCount() == 151);
        DeleteFileA((disk + "\\filler.bin").c_str());
    }
    DeleteFileA(file.c_str());
    DeleteFileA((file + ".bak").c_str());
}
