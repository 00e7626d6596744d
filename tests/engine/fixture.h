#pragma once
// Real directory trees in a temporary folder, and an owner that records the
// engine's callbacks.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/name_backup.h"
#include "temp_tree.h"

namespace fixture {

// A fresh folder under the temporary directory, removed with all it holds.
using TempDir = support::TempFolder;

void MakeDir(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// The alias the file system gives an existing item ("" when it has none).
std::string AliasOf(const std::string& path);
// Fails the test when two items of one directory share an alias.
void CheckAliasesDistinct(const std::string& dir);

// Every item below `root` as "relative path" -> content ("<dir>" for
// directories, "<link>" for directory links, which are not entered), by the
// long names on disk; a name outside the code page is spelt by its UTF-16
// units.
std::map<std::string, std::string> Snapshot(const std::string& root);

// A tree that the Linux side made before the tests ran, reached through Z:.
std::string LinuxTree(const std::string& name);

// Gives an item its alias as its name, as a lost long name leaves it.
void SpoilByHand(const std::string& dir, const std::string& longName);

// Creates files named by `pattern` (a printf pattern taking one number) in
// `dir` until two of them share an alias; keeps just those two. Empty when
// the file system gives no colliding aliases.
std::vector<std::string> CollidingNames(const std::string& dir, const std::string& pattern);

std::vector<std::string> Lines(const std::string& bytes);

// A backup file's bytes: the first line, a header line naming `root`, then
// the entry lines.
inline std::string BackupBytes(const std::string& root, const std::string& entryLines) {
    return "Info\t\t\t\nInfo\tRoot\t" + root + "\t\n" + entryLines;
}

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

// The engine with its write-error box counted instead of shown.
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
};

}  // namespace fixture
