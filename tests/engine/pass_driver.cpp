// Runs one job of the engine for a script that kills it part-way:
//   pass_driver save ROOT FILE | spoil FILE | restore FILE
// A spoil prints "renaming" before its first rename; every job prints how
// many renames failed, and exits 0 when none did.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/name_backup.h"

namespace {

class Counter : public NameBackupOwner {
public:
    int failed = 0;
    void OnScanStarted() override {}
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override {}
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&, bool) override {}
    void OnScanFinished() override {}
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override {}
    void OnLoadFinished() override {
        std::printf("renaming\n");
        std::fflush(stdout);
    }
    void OnRenameResult(const std::string& longName, const std::string&, const std::string& directory, bool ok,
                        bool) override {
        if (ok) return;
        ++failed;
        std::printf("failed: %s\\%s\n", directory.c_str(), longName.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool save = argc == 4 && !std::strcmp(argv[1], "save");
    const bool rename = argc == 3 && (!std::strcmp(argv[1], "spoil") || !std::strcmp(argv[1], "restore"));
    if (!save && !rename) {
        std::fprintf(stderr, "usage: pass_driver save ROOT FILE | spoil FILE | restore FILE\n");
        return 2;
    }
    NameBackup engine;
    Counter counter;
    engine.SetOwner(&counter);
    if (save) {
        engine.SetRootDir(argv[2]);
        engine.SetBackupPath(argv[3]);
        engine.Save(true);
        std::printf("saved %d directories, %d files\n", engine.GetDirCount(), engine.GetFileCount());
        return engine.GetWriteFailed() ? 1 : 0;
    }
    engine.SetBackupPath(argv[2]);
    engine.Load();
    if (!std::strcmp(argv[1], "spoil"))
        engine.Spoil();
    else
        engine.Restore();
    std::printf("failed %d\n", counter.failed);
    return counter.failed ? 1 : 0;
}
