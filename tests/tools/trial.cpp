/*
 * Drives a trial from save to restore and checks what the engine reports of the save and the load;
 * the rename passes are left to RunPass. The snapshot taken right after the save is the yardstick
 * for all later checks, and names carries the renames reported since, so the order of steps in Run
 * matters. A mismatch is collected through Fault and the run goes on, except when the paths prove
 * unusable before the save. WriteReport finally merges the trial's discrepancies with those the
 * owner gathered.
 */
#include "trial.h"

#include <windows.h>

#include <cstdio>

Snapshot Trial::Take(const char* stage) {
    std::vector<std::wstring> problems;
    Snapshot snapshot;
    Timed(std::string("snapshot ") + stage, [&] { snapshot = TakeSnapshot(sandbox, problems); });
    // A folder that could not be listed is a discrepancy itself, since its contents would
    // otherwise just seem to be gone.
    for (const std::wstring& problem : problems) Fault(std::string(stage) + " snapshot: " + Printable(problem));
    return snapshot;
}

bool Trial::Relative(const std::string& enginePath, std::wstring& key) const {
    return RelativeWide(Widen(enginePath), key);
}

// With the sandbox C:\box, C:\BOX\tree\a gives the key tree\a. C:\boxes\a fails because its
// character at index 6 is no backslash, and C:\box itself fails on its length. The length test has
// to come first, as it makes that index valid. The sandbox must be given without a trailing
// backslash. On false, key is left as it was.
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
    // Targets are recorded with the long prefix; the prefix has to go before RelativeWide can
    // match them against a sandbox path given without it.
    const std::wstring target =
        item.target.rfind(longPrefix, 0) == 0 ? item.target.substr(longPrefix.size()) : item.target;
    std::wstring key;
    // The answer changes with names: a link to an item that a spoil renamed dangles until the
    // restore has given that item its saved name back. A target outside the sandbox does not count
    // as dangling.
    return RelativeWide(target, key) && names.Current(key) != key;
}

void Trial::Run() {
    engine.SetRootDir(NarrowAsEngine(root));
    engine.SetBackupPath(NarrowAsEngine(backup));
    // A character that the conversion cannot carry comes back changed, and the engine would then
    // work on another path than the one asked for.
    if (Widen(engine.GetRootDir()) != root || Widen(engine.GetBackupPath()) != backup) {
        Fault("the root or the backup path is outside the code page");
        return;
    }
    std::wstring rootKey;
    // Tested before the save, because the snapshots cover only the sandbox and could not show what
    // happens to a tree elsewhere.
    if (!Relative(engine.GetRootDir(), rootKey)) {
        Fault("the root does not lie in the sandbox");
        return;
    }
    Timed("save", [&] { engine.Save(true); });
    saved = Take("saved");
    current = saved;
    CheckSave();
    Pause("saved");
    RunPass(Pass::Spoil);
    Pause("spoiled");
    Reload();
    // Has to run between the load and the restore: CheckOutcome holds each restore outcome against
    // the one this pass stored for the same entry, and the last pass against the restore's.
    RunPass(Pass::CheckSpoiled);
    RunPass(Pass::Restore);
    // Compares whole snapshots, so it also covers the links that Dangles keeps out of the
    // comparisons within the passes.
    if (current != saved) Fault("restore: the tree differs from the saved tree (see above)");
    Pause("restored");
    RunPass(Pass::CheckRestored);
}

void Trial::CheckSave() {
    if (owner.scansStarted != 1 || owner.scansFinished != 1)
        Fault("save: the scan started " + std::to_string(owner.scansStarted) + " and finished " +
              std::to_string(owner.scansFinished) + " times");
    if (engine.GetWriteFailed()) Fault("save: the backup file lacks lines: " + engine.GetWriteFailureReason());
    for (const std::string& error : engine.writeErrors) Fault("save: error box: " + Printable(Widen(error)));
    int recordedDirs = 0, recordedFiles = 0;
    // Adding zero creates the counter, so the report has both lines even for a tree without
    // directories or files.
    Count("items dirs", 0);
    Count("items files", 0);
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
    // Must come before CheckScanCoverage, which reads the notSavedKeys and notEntered sets filled
    // here.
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
        // Without a name the item is the directory itself.
        if (item.longName.empty()) {
            matches.push_back(dirKey);
        } else {
            const std::wstring prefix = dirKey + L"\\";
            // The map is sorted, so all keys below the directory lie together from lower_bound on,
            // and the first key without the prefix ends the search.
            for (auto it = saved.lower_bound(prefix); it != saved.end() && it->first.rfind(prefix, 0) == 0; ++it) {
                const std::wstring name = it->first.substr(prefix.size());
                // A further backslash means a deeper item, not a direct child. Several wide names
                // can narrow to the same text, and then each of them is taken as a match.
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
        // The added backslash leaves out the root itself and siblings such as tree2 beside tree.
        if (key.rfind(rootKey + L"\\", 0) != 0) continue;
        bool below = false;
        // Looks at the directories strictly between the root and the item: for tree\a\b\c below
        // tree, these are tree\a\b and then tree\a.
        for (std::wstring up = ParentOf(key); up.size() > rootKey.size() && !below; up = ParentOf(up)) {
            auto parent = saved.find(up);
            below = notEntered.count(up) ||
                    (parent != saved.end() && parent->second.kind != SnapshotItem::Kind::Directory);
        }
        if (below) continue;
        ++walkable;
        if (!reported.count(key) && !notSavedKeys.count(key)) Fault("save: not reported: " + Printable(key));
    }
    // The loop finds items that should have been reported and were not; the count also shows the
    // opposite, such as a report from below a directory link.
    if (walkable != owner.scans.size())
        Fault("save: " + std::to_string(owner.scans.size()) + " items reported, the walk should meet " +
              std::to_string(walkable));
}

// The restore works from the backup file, as it would after a later start:
// the file must load back into exactly the model the save recorded.
void Trial::Reload() {
    // Index 0 holds the directories and 1 the files. These are copies, taken before Reset and Load
    // replace the engine's entries.
    std::vector<NameEntry> recorded[2];
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i)
            recorded[isFile].push_back(engine.GetEntry(isFile, i));
    const std::string rootDir = engine.GetRootDir();
    const std::string backupPath = engine.GetBackupPath();
    engine.Reset();
    // Only the backup path is set again. The root must come from the file, or the header check
    // below would prove nothing.
    engine.SetBackupPath(backupPath);
    Timed("load", [&] { engine.Load(); });
    if (engine.GetLoadStatus() != LoadStatus::CompleteBackup) Fault("load: the backup file does not load as one complete save");
    if (engine.GetRootDir() != rootDir || !engine.GetIncludeSubdirs())
        Fault("load: the header does not give back the root and the subdirectory flag");
    for (bool isFile : {false, true}) {
        const std::size_t count = engine.GetEntryCount(isFile);
        if (count != recorded[isFile].size())
            Fault(std::string("load: ") + std::to_string(count) + (isFile ? " files" : " dirs") + " loaded, " +
                  std::to_string(recorded[isFile].size()) + " recorded");
        // Bounded by both lists, so a wrong count, already reported above, does not lead past the
        // end of the shorter one. Entries are compared by position, which makes their order part
        // of the check.
        for (std::size_t i = 0; i < count && i < recorded[isFile].size(); ++i) {
            const NameEntry& loaded = engine.GetEntry(isFile, i);
            const NameEntry& kept = recorded[isFile][i];
            if (loaded.longName != kept.longName || loaded.shortName != kept.shortName ||
                loaded.directory != kept.directory)
                Fault("load: entry " + std::to_string(i) + " differs from the recorded one: " +
                      Printable(Widen(kept.directory + "\\" + kept.longName)));
        }
    }
}

void Trial::Pause(const char* stage) {
    if (steps.empty()) return;
    const std::wstring base = steps + L"\\" + Widen(stage);
    FILE* file = _wfopen((base + L".expected").c_str(), L"wb");
    if (!file) {
        Fault(std::string(stage) + ": cannot write the expected names");
        return;
    }
    // One line per item, its three fields parted by tabs. Printable escapes tabs and line ends
    // within names, so a reader can split on them.
    for (const auto& [key, item] : saved)
        std::fprintf(file, "%s\t%s\t%d\n", Printable(names.Current(key)).c_str(), KindName(item.kind),
                     Dangles(item) ? 1 : 0);
    std::fclose(file);
    // Created only after the list is closed, so whoever sees the .ready file finds the list
    // complete.
    FILE* ready = _wfopen((base + L".ready").c_str(), L"wb");
    if (ready) std::fclose(ready);
    // Waits without a time limit. The stage is part of the name, so the .go file of an earlier
    // stop does not release a later one.
    const std::wstring go = base + L".go";
    while (GetFileAttributesW(go.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(100);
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
    // These are the two lists that Clean looks at, so a final count of 0 goes with a clean trial.
    std::vector<std::string> all = owner.discrepancies;
    all.insert(all.end(), discrepancies.begin(), discrepancies.end());
    for (const std::string& line : all) std::fprintf(file, "discrepancy: %s\n", line.c_str());
    std::fprintf(file, "discrepancies: %zu\n", all.size());
    // Closing writes out what is still buffered, so a disk that is full at that point makes the
    // result false.
    return std::fclose(file) == 0;
}
