// Saves a tree and halts at the n-th item it reports, so that a test can
// kill the save right there:
//   save_driver.exe TREE BACKUP N EVENT
// At the n-th item it sets the named event and waits for ever; with fewer
// items the save runs to its end. Exits with 0 when the file is in place.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "engine/name_backup.h"

namespace {

class HaltingOwner : public NameBackupOwner {
public:
    HaltingOwner(long at, HANDLE reached) : at(at), reached(reached) {}
    void OnScanStarted() override {}
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override {
        Reported();
    }
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                       bool) override {
        Reported();
    }
    void OnScanFinished() override {}
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override {}
    void OnLoadFinished() override {}
    void OnRenameResult(const std::string&, const std::string&, const std::string&, bool, bool) override {}

private:
    void Reported() {
        if (++reports != at) return;
        SetEvent(reached);
        Sleep(INFINITE);
    }
    long at, reports = 0;
    HANDLE reached;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    HANDLE reached = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
    if (!reached) return 3;
    NameBackup engine;
    HaltingOwner owner(std::atol(argv[3]), reached);
    engine.SetOwner(&owner);
    engine.SetRootDir(argv[1]);
    engine.SetBackupPath(argv[2]);
    engine.Save(true);
    return engine.GetSaveInPlace() ? 0 : 1;
}
