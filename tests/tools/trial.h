#pragma once
// One tree trial: the engine's jobs on a tree, and every outcome they report
// held against snapshots of the sandbox that holds the tree.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "trial_records.h"
#include "tree_snapshot.h"

// A check runs on the spoiled tree, where it must foresee the restore, and
// on the restored one, where everything must be in place.
enum class Pass { Spoil, CheckSpoiled, Restore, CheckRestored };

class Trial {
public:
    // `steps`, when given, is a folder where the trial stops after the save,
    // the spoil and the restore for an outside look at the disk (see Pause).
    Trial(std::wstring root, std::wstring backup, std::wstring sandbox, std::wstring steps = {})
        : root(std::move(root)), backup(std::move(backup)), sandbox(std::move(sandbox)), steps(std::move(steps)),
          owner(engine) {
        engine.SetOwner(&owner);
    }

    // Save, spoil, load, restore and check, each held against the disk.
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
    // Writes STEPS\STAGE.expected (every item of the saved tree by the path
    // the reports say it has now, its kind, and whether it dangles), then
    // STEPS\STAGE.ready, and waits for STEPS\STAGE.go.
    void Pause(const char* stage);
    // The path below the sandbox of an engine path; false outside it.
    bool Relative(const std::string& enginePath, std::wstring& key) const;
    bool RelativeWide(const std::wstring& path, std::wstring& key) const;
    // A link into the sandbox whose target does not bear its saved path now:
    // it dangles (and the system lists no dangling link) or leads through
    // the new names, so it is left out of the comparisons.
    bool Dangles(const SnapshotItem& item) const;
    void CheckSave();
    void MatchNotSaved();
    void CheckScanCoverage();
    void Reload();
    void RunPass(Pass pass);
    void CheckOutcome(Pass pass, const RenameReport& report, const NameState& before,
                      const std::map<std::wstring, std::wstring>& expectedOwner, const Snapshot& after);
    void CompareWithExpected(const char* stage, const Snapshot& after);

    const std::wstring root, backup, sandbox, steps;
    TrialEngine engine;
    TrialOwner owner;
    Snapshot saved;    // right after the save
    Snapshot current;  // after the last pass
    NameState names;   // what the reported renames left
    // Snapshot paths of the items the save did not record, and of the
    // directories it did not enter.
    std::set<std::wstring> notSavedKeys, notEntered;
    // Every pass's outcomes, by list and index.
    std::map<Pass, std::map<std::pair<bool, std::size_t>, RenameOutcome>> outcomes;
    std::vector<std::pair<std::string, long>> counts;                       // in the order first met
    std::vector<std::pair<std::string, double>> times;
    std::vector<std::string> notSavedLines, failureLines, discrepancies;
};
