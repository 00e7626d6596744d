// A trial of the engine on a real tree:
//   tree_trial.exe ROOT BACKUP REPORT SANDBOX
// saves the tree at ROOT (subdirectories included) into BACKUP, spoils it,
// restores it and checks it, and holds every reported outcome and every
// change on disk against snapshots of SANDBOX (the folder that holds the
// tree and what lies beside it) taken between the steps. Writes REPORT in
// UTF-8: the counts, the items the save did not record, and one line per
// discrepancy. Exit code 0 only when there is none.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "trial_records.h"
#include "tree_snapshot.h"

namespace {

using Kind = RenameOutcome::Kind;
enum class Pass { Spoil, Restore, Check };

const char* PassName(Pass pass) {
    return pass == Pass::Spoil ? "spoil" : pass == Pass::Restore ? "restore" : "check";
}

bool IsTemporaryName(const std::wstring& name) {
    if (name.size() < 8) return false;
    const std::wstring upper = [&] {
        std::wstring text = name;
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
        return text;
    }();
    if (upper.compare(0, 3, L"~TV") != 0 || upper.compare(upper.size() - 4, 4, L".TMP") != 0) return false;
    const std::wstring digits = upper.substr(3, upper.size() - 7);
    return !digits.empty() && digits.find_first_not_of(L"0123456789") == std::wstring::npos;
}

class Trial {
public:
    Trial(std::wstring root, std::wstring backup, std::wstring sandbox)
        : root(std::move(root)), backup(std::move(backup)), sandbox(std::move(sandbox)), owner(engine) {
        engine.SetOwner(&owner);
    }

    void Run();
    bool WriteReport(const std::wstring& path) const;
    bool Clean() const { return discrepancies.empty() && owner.discrepancies.empty(); }

private:
    void Fault(const std::string& text) { discrepancies.push_back(text); }
    void Count(const std::string& what, long by = 1) {
        for (auto& count : counts)
            if (count.first == what) {
                count.second += by;
                return;
            }
        counts.emplace_back(what, by);
    }
    template <class Job>
    void Timed(const std::string& what, Job job) {
        const auto start = std::chrono::steady_clock::now();
        job();
        times.emplace_back(what, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    Snapshot Take(const char* stage);
    // The path below the sandbox of an engine path; false outside it.
    bool Relative(const std::string& enginePath, std::wstring& key) const;
    bool RelativeWide(const std::wstring& path, std::wstring& key) const;
    // A link into the sandbox whose target does not bear its saved name now:
    // it dangles, and the system lists no dangling link.
    bool Dangles(const SnapshotItem& item) const;
    void Save();
    void MatchNotSaved();
    void CheckScanCoverage();
    void RunPass(Pass pass);
    void CheckOutcome(Pass pass, const RenameReport& report, const NameState& before,
                      const std::map<std::wstring, std::wstring>& expectedOwner, const Snapshot& after);
    void CompareWithExpected(const char* stage, const Snapshot& after);

    const std::wstring root, backup, sandbox;
    TrialEngine engine;
    TrialOwner owner;
    Snapshot saved, current;
    NameState names;
    std::set<std::wstring> notSavedKeys, notEntered;
    std::map<std::pair<bool, std::size_t>, RenameOutcome> restoreOutcomes;
    std::vector<std::pair<std::string, long>> counts;
    std::vector<std::pair<std::string, double>> times;
    std::vector<std::string> notSavedLines, failureLines, discrepancies;
};

Snapshot Trial::Take(const char* stage) {
    std::vector<std::wstring> problems;
    Snapshot snapshot;
    Timed(std::string("snapshot ") + stage, [&] { snapshot = TakeSnapshot(sandbox, problems); });
    for (const std::wstring& problem : problems) Fault(std::string(stage) + " snapshot: " + Printable(problem));
    return snapshot;
}

bool Trial::Relative(const std::string& enginePath, std::wstring& key) const {
    return RelativeWide(Widen(enginePath), key);
}

bool Trial::RelativeWide(const std::wstring& path, std::wstring& key) const {
    if (path.size() <= sandbox.size() || path[sandbox.size()] != L'\\' ||
        CompareStringOrdinal(path.c_str(), static_cast<int>(sandbox.size()), sandbox.c_str(),
                             static_cast<int>(sandbox.size()), TRUE) != CSTR_EQUAL)
        return false;
    key = path.substr(sandbox.size() + 1);
    return true;
}

bool Trial::Dangles(const SnapshotItem& item) const {
    if (item.target.empty()) return false;
    const std::wstring longPrefix = L"\\\\?\\";
    const std::wstring target =
        item.target.rfind(longPrefix, 0) == 0 ? item.target.substr(longPrefix.size()) : item.target;
    std::wstring key;
    return RelativeWide(target, key) && names.Current(key) != key;
}

void Trial::Run() {
    engine.SetRootDir(NarrowAsEngine(root));
    engine.SetBackupPath(NarrowAsEngine(backup));
    if (Widen(engine.GetRootDir()) != root || Widen(engine.GetBackupPath()) != backup) {
        Fault("the root or the backup path is outside the code page");
        return;
    }
    std::wstring rootKey;
    if (!Relative(engine.GetRootDir(), rootKey)) {
        Fault("the root does not lie in the sandbox");
        return;
    }
    Timed("save", [&] { engine.Save(true); });
    saved = Take("saved");
    current = saved;
    Save();
    RunPass(Pass::Spoil);
    RunPass(Pass::Restore);
    if (current != saved) Fault("restore: the tree differs from the saved tree (see above)");
    RunPass(Pass::Check);
}

void Trial::Save() {
    if (owner.scansStarted != 1 || owner.scansFinished != 1)
        Fault("save: the scan started " + std::to_string(owner.scansStarted) + " and finished " +
              std::to_string(owner.scansFinished) + " times");
    if (engine.GetWriteFailed()) Fault("save: the backup file lacks lines: " + engine.GetWriteFailureReason());
    for (const std::string& error : engine.writeErrors) Fault("save: error box: " + Printable(Widen(error)));
    int recordedDirs = 0, recordedFiles = 0;
    for (const ScanReport& scan : owner.scans) {
        Count(scan.isDirectory ? "items dirs" : "items files");
        if (scan.recorded) ++(scan.isDirectory ? recordedDirs : recordedFiles);
    }
    Count("recorded dirs", recordedDirs);
    Count("recorded files", recordedFiles);
    if (recordedDirs != engine.GetDirCount() || recordedFiles != engine.GetFileCount())
        Fault("save: " + std::to_string(recordedDirs) + " dirs and " + std::to_string(recordedFiles) +
              " files reported recorded, the counters say " + std::to_string(engine.GetDirCount()) + " and " +
              std::to_string(engine.GetFileCount()));
    MatchNotSaved();
    CheckScanCoverage();
}

// Not-saved items show their names as far as the code page can; the items
// of the saved tree whose names show so are the ones meant.
void Trial::MatchNotSaved() {
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        const NotSavedItem& item = engine.GetNotSaved(i);
        Count(std::string("not saved ") + ReasonName(item.reason));
        std::wstring dirKey;
        if (!Relative(item.directory, dirKey)) {
            Fault("save: a not-saved item lies outside the sandbox: " + Printable(Widen(item.directory)));
            continue;
        }
        std::vector<std::wstring> matches;
        if (item.longName.empty()) {
            matches.push_back(dirKey);
        } else {
            const std::wstring prefix = dirKey + L"\\";
            for (auto it = saved.lower_bound(prefix); it != saved.end() && it->first.rfind(prefix, 0) == 0; ++it) {
                const std::wstring name = it->first.substr(prefix.size());
                if (name.find(L'\\') == std::wstring::npos && NarrowAsEngine(name) == item.longName)
                    matches.push_back(it->first);
            }
        }
        if (matches.empty())
            Fault("save: a not-saved item is not in the saved tree: " +
                  Printable(Widen(item.directory + "\\" + item.longName)));
        for (const std::wstring& key : matches) {
            notSavedLines.push_back(std::string("not saved: ") + ReasonName(item.reason) + " " +
                                    (item.isFile ? "file " : "dir ") + Printable(key));
            notSavedKeys.insert(key);
            if (!item.isFile) notEntered.insert(key);
        }
    }
}

// Every item the walk should meet is reported once: all but those below a
// directory link or a directory the save did not enter.
void Trial::CheckScanCoverage() {
    std::set<std::wstring> reported;
    for (const ScanReport& scan : owner.scans) {
        std::wstring key;
        if (!Relative(scan.fullPath, key)) {
            Fault("save: a reported item lies outside the sandbox: " + Printable(Widen(scan.fullPath)));
        } else if (!reported.insert(key).second) {
            Fault("save: an item was reported twice: " + Printable(key));
        }
    }
    std::wstring rootKey;
    Relative(engine.GetRootDir(), rootKey);
    std::size_t walkable = 0;
    for (const auto& [key, item] : saved) {
        if (key.rfind(rootKey + L"\\", 0) != 0) continue;
        bool below = false;
        for (std::wstring up = ParentOf(key); up.size() > rootKey.size() && !below; up = ParentOf(up)) {
            auto parent = saved.find(up);
            below = notEntered.count(up) || (parent != saved.end() && parent->second.kind != SnapshotItem::Kind::Directory);
        }
        if (below) continue;
        ++walkable;
        if (!reported.count(key) && !notSavedKeys.count(key)) Fault("save: not reported: " + Printable(key));
    }
    if (walkable != owner.scans.size())
        Fault("save: " + std::to_string(owner.scans.size()) + " items reported, the walk should meet " +
              std::to_string(walkable));
}

void Trial::RunPass(Pass pass) {
    owner.renames.clear();
    Timed(PassName(pass), [&] {
        if (pass == Pass::Spoil) engine.Spoil();
        else if (pass == Pass::Restore) engine.Restore();
        else engine.Check();
    });
    const NameState before = names;
    std::map<std::pair<bool, std::size_t>, int> seen;
    for (const RenameReport& report : owner.renames) {
        Count(std::string(PassName(pass)) + " " + (report.isFile ? "file " : "dir ") + OutcomeText(report.outcome));
        ++seen[{report.isFile, report.index}];
        const NameEntry& entry = engine.GetEntry(report.isFile, report.index);
        std::wstring key;
        if (!Relative(entry.directory + "\\" + entry.longName, key)) continue;
        if (report.outcome.kind == Kind::Renamed)
            names.Rename(key, Widen(pass == Pass::Spoil ? entry.shortName : entry.longName));
        if (!report.outcome.temporaryName.empty()) names.Rename(key, Widen(report.outcome.temporaryName));
        if (pass == Pass::Restore) restoreOutcomes[{report.isFile, report.index}] = report.outcome;
        if (report.outcome.kind == Kind::Failed)
            failureLines.push_back(std::string("failed: ") + PassName(pass) + " " + OutcomeText(report.outcome) +
                                   (report.outcome.systemCode ? " (code " + std::to_string(report.outcome.systemCode) + ")" : "") +
                                   " " + Printable(key));
    }
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i)
            if (seen[{isFile, i}] != 1)
                Fault(std::string(PassName(pass)) + ": reported " + std::to_string(seen[{isFile, i}]) +
                      " times: " + Printable(Widen(engine.GetEntry(isFile, i).longName)));
    const Snapshot after = Take(PassName(pass));
    std::map<std::wstring, std::wstring> expectedOwner;  // path now -> path in the saved tree
    for (const auto& entry : saved) expectedOwner[names.Current(entry.first)] = entry.first;
    for (const RenameReport& report : owner.renames) CheckOutcome(pass, report, before, expectedOwner, after);
    CompareWithExpected(PassName(pass), after);
    current = after;
}

// The outcome as the disk shows it: a rename moved the item to its new name
// and away from its old one; anything else left it where it was.
void Trial::CheckOutcome(Pass pass, const RenameReport& report, const NameState& before,
                         const std::map<std::wstring, std::wstring>& expectedOwner, const Snapshot& after) {
    const NameEntry& entry = engine.GetEntry(report.isFile, report.index);
    const std::string stage = std::string(PassName(pass)) + ": " + OutcomeText(report.outcome) + " ";
    std::wstring key;
    if (!Relative(entry.directory + "\\" + entry.longName, key)) {
        Fault(stage + "entry outside the sandbox: " + Printable(Widen(entry.directory)));
        return;
    }
    auto savedItem = saved.find(key);
    if (savedItem == saved.end()) {
        Fault(stage + "entry names no item of the saved tree: " + Printable(key));
        return;
    }
    const Kind kind = report.outcome.kind;
    if (kind == Kind::WouldRename && pass != Pass::Check) Fault(stage + "in a pass that renames: " + Printable(key));
    if (!report.outcome.temporaryName.empty())
        Fault(stage + "left under the temporary name " + report.outcome.temporaryName + ": " + Printable(key));
    if (pass == Pass::Check) {
        const RenameOutcome& restored = restoreOutcomes[{report.isFile, report.index}];
        const bool failsAsBefore = kind == Kind::Failed && restored.kind == Kind::Failed &&
                                   restored.reason == report.outcome.reason;
        if (kind != Kind::AlreadyInPlace && !failsAsBefore)
            Fault(stage + "after the restore's " + OutcomeText(restored) + ": " + Printable(key));
    }
    const std::wstring now = names.Current(key);
    if (Dangles(savedItem->second)) return;
    auto found = after.find(now);
    if (found == after.end())
        Fault(stage + "but the item is not at " + Printable(now) + ": " + Printable(key));
    else if (found->second != savedItem->second)
        Fault(stage + "but another item is at " + Printable(now) + ": " + Printable(key));
    const std::wstring wanted = Widen(pass == Pass::Spoil ? entry.shortName : entry.longName);
    if (kind == Kind::AlreadyInPlace && LastComponent(now) != wanted)
        Fault(stage + "but the item bears " + Printable(LastComponent(now)) + ": " + Printable(key));
    if (kind == Kind::Renamed) {
        const std::wstring old = JoinPath(ParentOf(now), before.NameOf(key));
        auto holder = expectedOwner.find(old);
        if (old != now && after.count(old) && (holder == expectedOwner.end() || holder->second == key))
            Fault(stage + "but the old name is still there: " + Printable(old));
    }
}

// Nothing changed but the reported renames: the snapshot is the saved one
// with every item under the name it bears now.
void Trial::CompareWithExpected(const char* stage, const Snapshot& after) {
    Snapshot expected;
    std::set<std::wstring> dangling;
    for (const auto& [key, item] : saved) {
        if (Dangles(item)) dangling.insert(names.Current(key));
        else expected[names.Current(key)] = item;
    }
    std::set<std::wstring> missing, extra;
    for (const auto& [key, item] : expected) {
        auto found = after.find(key);
        if (found == after.end()) missing.insert(key);
        else if (found->second != item)
            Fault(std::string(stage) + ": changed: " + Printable(key) + " (" + KindName(item.kind) + " -> " +
                  KindName(found->second.kind) + ")");
    }
    for (const auto& [key, item] : after)
        if (!expected.count(key) && !dangling.count(key)) extra.insert(key);
    // Only the topmost of a moved subtree.
    for (const std::wstring& key : missing)
        if (!missing.count(ParentOf(key))) Fault(std::string(stage) + ": missing: " + Printable(key));
    for (const std::wstring& key : extra) {
        if (extra.count(ParentOf(key))) continue;
        Fault(std::string(stage) + (IsTemporaryName(LastComponent(key)) ? ": under a temporary name: " : ": appeared: ") +
              Printable(key));
    }
}

bool Trial::WriteReport(const std::wstring& path) const {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    std::fprintf(file, "tree trial of %s\nsandbox %s\nbackup %s\n", Printable(root).c_str(),
                 Printable(sandbox).c_str(), Printable(backup).c_str());
    for (const auto& [what, count] : counts) std::fprintf(file, "%s: %ld\n", what.c_str(), count);
    for (const auto& [what, seconds] : times) std::fprintf(file, "time %s: %.1f s\n", what.c_str(), seconds);
    for (const std::string& line : notSavedLines) std::fprintf(file, "%s\n", line.c_str());
    for (const std::string& line : failureLines) std::fprintf(file, "%s\n", line.c_str());
    std::vector<std::string> all = owner.discrepancies;
    all.insert(all.end(), discrepancies.begin(), discrepancies.end());
    for (const std::string& line : all) std::fprintf(file, "discrepancy: %s\n", line.c_str());
    std::fprintf(file, "discrepancies: %zu\n", all.size());
    return std::fclose(file) == 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 5) {
        std::fprintf(stderr, "usage: tree_trial ROOT BACKUP REPORT SANDBOX\n");
        return 2;
    }
    Trial trial(args[1], args[2], args[4]);
    trial.Run();
    if (!trial.WriteReport(args[3])) {
        std::fprintf(stderr, "cannot write the report\n");
        return 2;
    }
    return trial.Clean() ? 0 : 1;
}
