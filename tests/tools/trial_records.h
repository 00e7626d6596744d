#pragma once
// What a tree trial keeps of the engine's work: every report of the save
// and of each rename pass, the names the items bear after each pass, and
// the texts the report writes for them.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/name_backup.h"

// The engine with its error box turned into a record.
class TrialEngine : public NameBackup {
public:
    std::vector<std::string> writeErrors;

protected:
    void ShowWriteError(const std::string& text) override { writeErrors.push_back(text); }
};

struct ScanReport {
    std::string longName, shortName, directory, fullPath;
    bool isDirectory = false;
    bool recorded = false;
};

struct RenameReport {
    bool isFile = false;
    std::size_t index = 0;
    bool succeeded = false;
    RenameOutcome outcome;
};

// Records every call; what does not fit what the engine says of itself is
// kept as a discrepancy.
class TrialOwner : public NameBackupOwner {
public:
    explicit TrialOwner(const NameBackup& engine) : engine(engine) {}

    std::vector<ScanReport> scans;
    int scansStarted = 0, scansFinished = 0;
    std::vector<RenameReport> renames;  // of the running pass
    std::vector<std::string> discrepancies;

    void OnScanStarted() override { ++scansStarted; }
    void OnDirectoryScanned(const std::string& longName, const std::string& shortName, const std::string& directory,
                            const std::string& fullPath, bool recorded) override {
        scans.push_back({longName, shortName, directory, fullPath, true, recorded});
    }
    void OnFileScanned(const std::string& longName, const std::string& shortName, const std::string& directory,
                       const std::string& fullPath, bool recorded) override {
        scans.push_back({longName, shortName, directory, fullPath, false, recorded});
    }
    void OnScanFinished() override { ++scansFinished; }
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override {}
    void OnLoadFinished() override {}
    void OnRenameResult(const std::string& longName, const std::string& shortName, const std::string& directory,
                        bool succeeded, bool isFile) override;

private:
    const NameBackup& engine;
};

// The name every item of the saved tree bears now, by its path in the saved
// tree (relative to the sandbox, components joined by "\").
class NameState {
public:
    void Rename(const std::wstring& savedPath, const std::wstring& newName) { names[savedPath] = newName; }
    // The item's path now: every component as its item is named now.
    std::wstring Current(const std::wstring& savedPath) const;
    std::wstring NameOf(const std::wstring& savedPath) const;

private:
    std::map<std::wstring, std::wstring> names;  // only the renamed items
};

const char* ReasonName(Reason reason);
const char* OutcomeName(RenameOutcome::Kind kind);
// "Renamed", "Failed/NotFound".
std::string OutcomeText(const RenameOutcome& outcome);

// The system code page's bytes as UTF-16, and back ("?" where the code page
// lacks a character, as the engine shows such names).
std::wstring Widen(const std::string& text);
std::string NarrowAsEngine(const std::wstring& text);
