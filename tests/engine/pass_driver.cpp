// Runs one job of the engine for a script that kills it part-way:
//   pass_driver save ROOT FILE | spoil FILE [REPORTS WAIT] | restore FILE
// A spoil or restore prints "renaming" before its first rename; every job
// prints how many renames failed, and exits 0 when none did. With REPORTS,
// a spoil prints "reported REPORTS" once that many entries are reported,
// goes on, and waits to be killed WAIT reports later: a kill sent when the
// line arrives falls inside the spoil, however busy the machine is.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/name_backup.h"

namespace {

class Counter : public NameBackupOwner {
public:
    int failed = 0;
    long reported = 0;
    long announceAt = 0;  // none when 0
    long waitAfter = 0;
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
        ++reported;
        if (!ok) {
            ++failed;
            std::printf("failed: %s\\%s\n", directory.c_str(), longName.c_str());
        }
        if (announceAt == 0) return;
        if (reported == announceAt) {
            std::printf("reported %ld\n", reported);
            std::fflush(stdout);
        }
        if (reported == announceAt + waitAfter)
            for (;;) Sleep(1000);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool save = argc == 4 && !std::strcmp(argv[1], "save");
    const bool spoil = (argc == 3 || argc == 5) && !std::strcmp(argv[1], "spoil");
    const bool restore = argc == 3 && !std::strcmp(argv[1], "restore");
    if (!save && !spoil && !restore) {
        std::fprintf(stderr, "usage: pass_driver save ROOT FILE | spoil FILE [REPORTS WAIT] | restore FILE\n");
        return 2;
    }
    NameBackup engine;
    Counter counter;
    if (argc == 5 && spoil) {
        counter.announceAt = std::strtol(argv[3], nullptr, 10);
        counter.waitAfter = std::strtol(argv[4], nullptr, 10);
    }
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
    if (spoil)
        engine.Spoil();
    else
        engine.Restore();
    std::printf("failed %d\n", counter.failed);
    return counter.failed ? 1 : 0;
}
