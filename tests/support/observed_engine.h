#pragma once
// The engine as a test sets it up: its write errors counted, and an owner
// that records every callback as a line of text.
#include <string>
#include <vector>

#include "engine/name_backup.h"

namespace support {

// The renames an owner heard of, in report order.
struct Renames {
    std::vector<std::string> texts;  // e.g. "rename file Long.txt|LONG~ABC.TXT|c:\\x|1"
    std::vector<RenameOutcome> outcomes;
};

struct Event {
    std::string text;  // e.g. "dir Program Files|PROG~FBU|c:\\x|c:\\x\\Program Files|1"
    int dirCount, fileCount;
};

class RecordingOwner : public NameBackupOwner {
public:
    explicit RecordingOwner(const NameBackup* engine = nullptr) : engine(engine) {}
    std::vector<Event> events;
    std::vector<std::string> Texts() const;
    std::vector<std::string> TextsStartingWith(const std::string& prefix) const;
    // The renames reported so far; everything heard is then forgotten.
    Renames TakeRenames();

    void OnScanStarted() override { Add("scan started"); }
    void OnDirectoryScanned(const std::string& l, const std::string& s, const std::string& d, const std::string& p,
                            bool r) override {
        Add("dir " + l + "|" + s + "|" + d + "|" + p + "|" + (r ? "1" : "0"));
    }
    void OnFileScanned(const std::string& l, const std::string& s, const std::string& d, const std::string& p,
                            bool r) override {
        Add("file " + l + "|" + s + "|" + d + "|" + p + "|" + (r ? "1" : "0"));
    }
    void OnScanFinished() override { Add("scan finished"); }
    void OnSaveDiscarded() override { Add("save discarded"); }
    void OnLoadStarted() override { Add("load started"); }
    void OnEntryLoaded(const std::string& l, const std::string& s, const std::string& d, bool isFile) override {
        Add(std::string(isFile ? "loaded file " : "loaded dir ") + l + "|" + s + "|" + d);
    }
    void OnLoadFinished() override { Add("load finished"); }
    void OnRenameResult(const std::string& l, const std::string& s, const std::string& d, bool ok,
                        bool isFile) override {
        Add(std::string(isFile ? "rename file " : "rename dir ") + l + "|" + s + "|" + d + "|" + (ok ? "1" : "0"));
        if (engine) outcomes.push_back(engine->GetRenameOutcome());
    }
    // What the engine said of each rename, in report order.
    std::vector<RenameOutcome> outcomes;

private:
    void Add(const std::string& text) {
        events.push_back({text, engine ? engine->GetDirCount() : -1, engine ? engine->GetFileCount() : -1});
    }
    const NameBackup* engine;
};

// The engine with its write errors counted.
class TestEngine : public NameBackup {
public:
    using NameBackup::NameBackup;
    int writeErrors = 0;
    std::string lastWriteError;

protected:
    void ShowWriteError(const std::string& text) override {
        ++writeErrors;
        lastWriteError = text;
    }
};

// An engine with a recording owner attached.
struct ObservedEngine {
    TestEngine engine;
    RecordingOwner owner{&engine};

    ObservedEngine() { engine.SetOwner(&owner); }
    void Save(const std::string& root, const std::string& backup, bool subdirs) {
        engine.SetRootDir(root);
        engine.SetBackupPath(backup);
        engine.Save(subdirs);
    }
    void Load(const std::string& backup) {
        engine.SetBackupPath(backup);
        engine.Load();
    }
    // Runs a pass (Restore, Spoil or Check); the renames it alone reported.
    Renames RenamesOf(void (NameBackup::*pass)()) {
        owner.TakeRenames();
        (engine.*pass)();
        return owner.TakeRenames();
    }
};

}  // namespace support
