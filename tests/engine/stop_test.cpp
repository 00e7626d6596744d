// A running save, restore, spoil or check stops before its next item when
// asked between reports: a save then changes nothing, a rename pass leaves
// what it did; a load tells what it found.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

// Asks the engine to stop at the n-th report of any kind.
class StoppingOwner : public RecordingOwner {
public:
    // The engine goes to the base by pointer and is kept here by reference, so it has to exist
    // before the owner and stay in place while a pass runs.
    StoppingOwner(NameBackup& engine, std::size_t at) : RecordingOwner(&engine), engine(engine), at(at) {}
    void OnFileScanned(const std::string& l, const std::string& s, const std::string& d, const std::string& p,
                       bool r) override {
        RecordingOwner::OnFileScanned(l, s, d, p, r);
        // Counting comes after recording, so the report that triggers the stop is itself among the
        // texts: with `at` = 10 a save leaves exactly ten "file " texts.
        StopAtCount();
    }
    void OnRenameResult(const std::string& l, const std::string& s, const std::string& d, bool ok,
                        bool isFile) override {
        RecordingOwner::OnRenameResult(l, s, d, ok, isFile);
        StopAtCount();
    }

private:
    void StopAtCount() {
        // Scans and rename results share this counter. The test is equality, so the request goes
        // out once, at report number `at`. The count is not reset: once past `at`, the owner lets
        // later passes run through.
        if (++reports == at) engine.RequestStop();
    }
    NameBackup& engine;
    std::size_t at;
    std::size_t reports = 0;
};

}  // namespace

TEST_CASE("a stop asked during a save ends it after that item and changes nothing") {
    TempDir tree, out;
    // Thirty items against a stop at the tenth or the twentieth leave work undone, so a save that
    // ignored the request would show in the counts.
    for (int i = 0; i < 30; ++i) WriteFile(tree / ("Stopped Save Item " + std::to_string(i) + ".txt"), "x");
    const std::string file = out / "stopped.bkp";
    SUBCASE("a first save: no file, and an empty model") {
        TestEngine engine;
        StoppingOwner owner(engine, 10);
        engine.SetOwner(&owner);
        engine.SetRootDir(tree.Path());
        engine.SetBackupPath(file);
        engine.Save(true);
        CHECK(engine.WasStopped());
        CHECK_FALSE(engine.GetSaveInPlace());
        CHECK_FALSE(engine.GetWriteFailed());
        CHECK(owner.TextsStartingWith("file ").size() == 10);
        CHECK(owner.Texts().back() == "scan finished");
        CHECK(engine.GetFileCount() == 0);
        CHECK(engine.GetEntryCount(true) == 0);
        CHECK(NamesBeside(file) == SaveNames{"<missing>", "<missing>", "<missing>", "<missing>"});
        // The next save starts afresh.
        engine.SetOwner(nullptr);
        engine.Save(true);
        CHECK_FALSE(engine.WasStopped());
        CHECK(engine.GetSaveInPlace());
        CHECK(engine.GetFileCount() == 30);
    }
    SUBCASE("a save over a loaded file: the file, its .bak and the model as loaded") {
        ObservedEngine first;
        first.Save(tree.Path(), file, true);
        WriteFile(file + ".bak", "an older copy\n");
        // Taken after the .bak got its own text, so a save that replaced either file would show.
        // The item added next is in the tree but not in the file: a finished save would count 31,
        // a half-kept one about 20, the loaded model 30.
        const SaveNames before = NamesBeside(file);
        WriteFile(tree / "One More Long Name.txt", "x");
        TestEngine engine;
        StoppingOwner owner(engine, 20);
        engine.SetOwner(&owner);
        engine.SetBackupPath(file);
        engine.Load();
        // No root is set in this subcase: the save walks the one that came with the loaded file.
        engine.Save(true);
        CHECK(engine.WasStopped());
        CHECK(NamesBeside(file) == Untouched(before));
        CHECK(engine.GetFileCount() == 30);
        CHECK(engine.GetEntryCount(true) == 30);
        CHECK(engine.GetEntry(true, 29).longName == first.engine.GetEntry(true, 29).longName);
    }
}

TEST_CASE("a stop asked during a rename pass ends it before the next entry") {
    TempDir tree, out;
    for (int i = 0; i < 12; ++i) WriteFile(tree / ("Stopped Rename Item " + std::to_string(i) + ".txt"), "x");
    ObservedEngine saved;
    saved.Save(tree.Path(), out / "names.bkp", true);
    // The passes share one tree, so the restore meets what the stopped spoil left: five items
    // spoiled, seven intact. Engine and owner are new in each round because the owner's count is
    // used up by one stop.
    for (int pass = 0; pass < 3; ++pass) {
        CAPTURE(pass);
        TestEngine engine;
        StoppingOwner owner(engine, 5);
        engine.SetOwner(&owner);
        engine.SetBackupPath(out / "names.bkp");
        engine.Load();
        const auto before = Snapshot(tree.Path());
        if (pass == 0) engine.Spoil();
        if (pass == 1) engine.Restore();
        if (pass == 2) engine.Check();
        CHECK(engine.WasStopped());
        CHECK(owner.TextsStartingWith("rename ").size() == 5);
        if (pass == 0) {
            // Exactly the five reported items lost their names.
            auto after = Snapshot(tree.Path());
            int changed = 0;
            // An old path missing from the new snapshot adds 1. Of the twelve files five are
            // renamed and seven are still found, which gives 5.
            for (const auto& [path, content] : before) changed += after.count(path) == 0;
            CHECK(changed == 5);
        }
    }
}

TEST_CASE("a load tells a backup file from a missing file, an unreadable one and one that is no backup") {
    TempDir dir;
    WriteFile(dir / "backup.bkp", BackupBytes("c:\\x", ""));
    WriteFile(dir / "text.bkp", "just some text\nwith lines\n");
    WriteFile(dir / "empty.bkp", "");
    WriteFile(dir / "first line only.bkp", "Info\t\t\t\n");
    WriteFile(dir / "locked.bkp", BackupBytes("c:\\x", ""));
    // Share mode 0 makes other opens fail while this handle lives, so the file exists but cannot
    // be read. That is what sets Unreadable apart from NoFile.
    HANDLE locked = CreateFileA((dir / "locked.bkp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(locked != INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        LoadStatus status;
    };
    const Case cases[] = {
        {"backup.bkp", LoadStatus::Backup},   {"text.bkp", LoadStatus::NotBackup},
        {"empty.bkp", LoadStatus::NotBackup}, {"first line only.bkp", LoadStatus::NotBackup},
        {"missing.bkp", LoadStatus::NoFile},  {"locked.bkp", LoadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ObservedEngine observed;
        observed.Load(dir / c.name);
        CHECK(observed.engine.GetLoadStatus() == c.status);
    }
    // The handle has to outlast the loop for the locked case, and be closed before `dir` goes out
    // of scope, since an open handle that shares nothing also blocks a delete.
    CloseHandle(locked);
}
