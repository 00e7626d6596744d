// The rename passes, and what the disk must show after each.
#include <windows.h>

#include "trial.h"

namespace {

using Kind = RenameOutcome::Kind;

const char* PassName(Pass pass) {
    switch (pass) {
    case Pass::Spoil: return "spoil";
    case Pass::CheckSpoiled: return "check-spoiled";
    case Pass::Restore: return "restore";
    case Pass::CheckRestored: return "check-restored";
    }
    return "?";
}

bool IsCheck(Pass pass) { return pass == Pass::CheckSpoiled || pass == Pass::CheckRestored; }

// What a check foresees of a restore: the same decision, a rename foreseen
// as one.
bool Foresees(const RenameOutcome& check, const RenameOutcome& restore) {
    if (check.kind == Kind::WouldRename) return restore.kind == Kind::Renamed;
    return check.kind == restore.kind && check.reason == restore.reason;
}

// "~T", six characters and ".TMP": the names a rename goes through.
bool IsTemporaryName(const std::wstring& name) {
    if (name.size() != 12) return false;
    std::wstring upper = name;
    CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    return upper.compare(0, 2, L"~T") == 0 && upper.compare(8, 4, L".TMP") == 0;
}

// Wine lists no link whose target is missing: on a spoiled tree a check
// cannot see a file link whose target (or a directory on its way) bears its
// short name, and the restore, once it has given the target its long name
// back, finds the link: as a link, or in the first sweep as an item that
// bears its long name.
bool HiddenLink(const RenameOutcome& check, const RenameOutcome& restore, const SnapshotItem& saved) {
    const bool found = restore.kind == Kind::AlreadyInPlace ||
                       (restore.kind == Kind::Failed && restore.reason == Reason::Link);
    return check.kind == Kind::Failed && check.reason == Reason::NotFound && found &&
           saved.kind == SnapshotItem::Kind::FileLink;
}

// "Failed/InUse (code 32)".
std::string FailureText(const RenameOutcome& outcome) {
    std::string text = OutcomeText(outcome);
    if (outcome.systemCode) text += " (code " + std::to_string(outcome.systemCode) + ")";
    return text;
}

}  // namespace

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
        outcomes[pass][{report.isFile, report.index}] = report.outcome;
        if (report.outcome.kind == Kind::Failed)
            failureLines.push_back(std::string("failed: ") + PassName(pass) + " " + FailureText(report.outcome) +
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
    if (kind == Kind::WouldRename && !IsCheck(pass)) Fault(stage + "in a pass that renames: " + Printable(key));
    if (!report.outcome.temporaryName.empty())
        Fault(stage + "left under the temporary name " + report.outcome.temporaryName + ": " + Printable(key));
    if (pass == Pass::Restore) {
        const RenameOutcome& foreseen = outcomes[Pass::CheckSpoiled][{report.isFile, report.index}];
        if (HiddenLink(foreseen, report.outcome, savedItem->second))
            Count("hidden links");
        else if (!Foresees(foreseen, report.outcome))
            Fault(stage + "where the check before it said " + OutcomeText(foreseen) + ": " + Printable(key));
    }
    if (pass == Pass::CheckRestored) {
        const RenameOutcome& restored = outcomes[Pass::Restore][{report.isFile, report.index}];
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
        const char* what = IsTemporaryName(LastComponent(key)) ? ": under a temporary name: " : ": appeared: ";
        Fault(std::string(stage) + what + Printable(key));
    }
}
