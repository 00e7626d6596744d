/*
 * Judges the rename passes of an engine on the in-memory disk and aborts at the first broken rule.
 * The constructor takes from the entries and the disk what the passes are measured against.
 * RunPass starts a pass, and each report reaches OnRenameResult, which takes the renames logged
 * since the previous report as that entry's own and judges them by the reported outcome. JudgeDisk
 * then looks at the whole disk, and CheckThenRestore also compares the decisions of two passes.
 * The disk's logs are read by position, so they must only grow during a pass.
 */
#include "rename_judge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "engine/temporary_name.h"

namespace {

using Kind = RenameOutcome::Kind;
using memory_disk::kNone;

// Does not return when the condition is false, so the code after a call may build on it:
// OnRenameResult uses its index only after such a test.
void Require(bool condition, const char* rule) {
    if (condition) return;
    std::fprintf(stderr, "rename judge: %s\n", rule);
    std::abort();
}

// An item's number is its position in Items(). kNone is no position, so callers rule it out first.
const memory_disk::Item& ItemAt(int item) { return memory_disk::Items()[static_cast<std::size_t>(item)]; }

// "C:\Tree\A" gives "C:", "Tree" and "A". The result has at least one component, even for an empty
// path, and a doubled or trailing backslash gives an empty one, which Descend refuses.
std::vector<std::wstring> Components(const std::wstring& path) {
    std::vector<std::wstring> components;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find(L'\\', start);
        components.push_back(path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (slash == std::wstring::npos) return components;
        start = slash + 1;
    }
}

bool HasControlCharacter(const std::wstring& text) {
    for (wchar_t c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) { return memory_disk::EqualNoCase(a, b); }

// Takes off dots and spaces in any mix: "a. ." becomes "a".
std::wstring Trimmed(std::wstring name) {
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    return name;
}

// Another item of the directory that the platform names as one named `name`
// when it says where an item is: the names without trailing dots and spaces.
bool HasTrimmedTwin(int directory, const std::wstring& name, int except) {
    // Only a name that trimming changes can be taken for another. With "Twin Name." and "Twin
    // Name" side by side, the first has a twin and the second has none.
    if (Trimmed(name) == name) return false;
    for (int other : memory_disk::Children(directory))
        if (other != except && SameNoCase(Trimmed(ItemAt(other).name), Trimmed(name))) return true;
    return false;
}

// Asks about the name the item bears now. JudgeRenamed needs the form above, because its item has
// already left the name in question.
bool HasTrimmedTwin(int item) { return HasTrimmedTwin(ItemAt(item).parent, ItemAt(item).name, item); }

// Walks down from `item` by names as they are on disk, own names or aliases,
// without "." or ".." or anything the platform would rewrite; through links
// only when allowed. None when a component names no directory.
int Descend(int item, const std::vector<std::wstring>& components, std::size_t first, bool throughLinks) {
    // With no components left from `first` on, the answer is `item` itself.
    for (std::size_t i = first; i < components.size() && item != kNone; ++i) {
        if (components[i].empty()) return kNone;
        int child = memory_disk::FindChild(item, components[i]);
        if (child == kNone) return kNone;
        if (ItemAt(child).IsLink()) {
            if (!throughLinks) return kNone;
            // From here on the link's target stands for the child, so the directory test and the
            // next step look at the target.
            child = memory_disk::Follow(child);
        }
        if (!ItemAt(child).isDirectory) return kNone;
        item = child;
    }
    return item;
}

// Any other component gives kNone, so a Root on another drive or without a drive letter names no
// item.
int DriveNamed(const std::wstring& component) {
    if (SameNoCase(component, L"C:")) return memory_disk::kDriveRoot;
    if (SameNoCase(component, L"D:")) return memory_disk::kSecondDrive;
    return kNone;
}

}  // namespace

// All three texts are read in the entry's own code page. The first that fails stops the rest, so
// callers test `convertible` before they rely on the texts.
RenameJudge::WideEntry RenameJudge::Widen(const NameEntry& entry) {
    WideEntry wide;
    const unsigned codePage = CodePageOf(entry);
    wide.convertible = memory_disk::ToWide(codePage, entry.longName, wide.longName) &&
                       memory_disk::ToWide(codePage, entry.shortName, wide.shortName) &&
                       memory_disk::ToWide(codePage, entry.directory, wide.directory);
    return wide;
}

// Build it once the engine holds its entries and before the first pass: the disk is copied here as
// the state to compare with, and the tables below are sized by the entries. A null root means that
// no entry may be renamed.
RenameJudge::RenameJudge(NameBackup& engine, const RecordedRoot* root)
    : engine(engine), hasRoot(root != nullptr), original(memory_disk::Items()) {
    std::wstring text;
    if (root && memory_disk::ToWide(root->utf8 ? fs::kUtf8CodePage : fs::kAnsiCodePage, root->text, text)) {
        // A drive root may end with its "\". The Root may be reached through
        // a link: it is where the file says; below it, nothing may be.
        if (text.size() == 3 && text.back() == L'\\') text.pop_back();
        // "C:\" has become "C:" by now. With its backslash kept it would have an empty second
        // component, and Descend would find no Root.
        rootComponents = Components(text);
        const int drive = DriveNamed(rootComponents[0]);
        if (drive != kNone) rootItem = Descend(drive, rootComponents, 1, true);
    }
    // Entries of one directory with one short name and different long names.
    std::map<std::pair<std::wstring, std::wstring>, std::set<std::wstring>> longNames;
    // The key ignores case but the long names under it do not: "A.txt" and "a.txt" with one short
    // name in one directory count as two, which makes both entries ambiguous.
    auto keyOf = [](const WideEntry& entry) {
        return std::make_pair(memory_disk::Upper(entry.directory), memory_disk::Upper(entry.shortName));
    };
    // Directories and files are collected together before any entry is marked, since a directory
    // and a file can claim the same short name.
    for (bool isFile : {false, true}) {
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const WideEntry entry = Widen(engine.GetEntry(isFile, i));
            if (entry.convertible) longNames[keyOf(entry)].insert(entry.longName);
        }
    }
    for (bool isFile : {false, true}) {
        ambiguous[isFile].assign(engine.GetEntryCount(isFile), false);
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const WideEntry entry = Widen(engine.GetEntry(isFile, i));
            ambiguous[isFile][i] = entry.convertible && longNames[keyOf(entry)].size() > 1;
            // Each directory on its way below the Root, by the entry's names.
            const std::vector<std::wstring> components = Components(entry.directory);
            std::wstring relative;
            // For the Root C:\Tree and the directory C:\Tree\A\B this records the temporary names
            // of "A" with an empty relative path, then those of "B" with the relative path "A".
            for (std::size_t k = rootComponents.size(); entry.convertible && k < components.size(); ++k) {
                for (unsigned variant = 0; variant < kTemporaryVariants; ++variant)
                    repairs.emplace(TemporaryName(relative, components[k], variant), components[k]);
                relative += (relative.empty() ? L"" : L"\\") + components[k];
            }
        }
    }
}

bool RenameJudge::IsRepair(const memory_disk::Rename& change) const {
    // A spoil may first give a directory on an entry's way its name back from a temporary one.
    // That rename is not the entry's own, so it must not count as a second change. Files and the
    // other passes get no such allowance.
    if (pass != Pass::Spoil || change.fromParent != change.toParent || !ItemAt(change.item).isDirectory) return false;
    const auto range = repairs.equal_range(change.fromName);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == change.toName) return true;
    return false;
}

std::vector<RenameJudge::NetChange> RenameJudge::ChangesSince(std::size_t first) const {
    // Folds the log into one change per item, from its first name to its last: a to t and t to b
    // becomes a to b, while a to t and t to a drops out.
    std::vector<NetChange> changes;
    const auto& log = memory_disk::Renames();
    for (std::size_t i = first; i < log.size(); ++i) {
        const memory_disk::Rename& rename = log[i];
        // A directory that is repaired and then renamed therefore starts from its repaired name.
        if (IsRepair(rename)) continue;
        // Looked up afresh for each rename, since adding a change can move the others in memory.
        NetChange* change = nullptr;
        for (NetChange& known : changes)
            if (known.item == rename.item) change = &known;
        if (!change) {
            changes.push_back({rename.item, rename.fromParent, rename.fromParent, rename.fromName, rename.fromName});
            change = &changes.back();
        }
        change->toParent = rename.toParent;
        change->toName = rename.toName;
    }
    // An item back where it was did not change. A failed attempt is reported
    // only in the retry sweep, after other entries: what it did and undid
    // (a put-back, a name the platform gave back) shows in the log before
    // their reports.
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [](const NetChange& change) {
                                     return change.toParent == change.fromParent && change.toName == change.fromName;
                                 }),
                  changes.end());
    return changes;
}

void RenameJudge::Run(Pass which) { RunPass(which); }

// The check has to run first. It must rename nothing, which OnRenameResult enforces, so the
// restore starts from the same disk and has to reach the same decisions in the same order.
void RenameJudge::CheckThenRestore() {
    const std::vector<Decision> check = RunPass(Pass::Check);
    const std::vector<Decision> restore = RunPass(Pass::Restore);
    auto same = [](const Decision& c, const Decision& r) {
        // A planned rename in the check matches a done one in the restore; every other kind must
        // be equal as it stands.
        const Kind planned = c.kind == Kind::WouldRename ? Kind::Renamed : c.kind;
        return c.isFile == r.isFile && c.index == r.index && planned == r.kind && c.reason == r.reason;
    };
    std::map<std::pair<bool, std::size_t>, const Decision*> restored;
    for (const Decision& d : restore) restored[{d.isFile, d.index}] = &d;
    for (std::size_t i = 0; i < std::max(check.size(), restore.size()); ++i) {
        // A list that ends early counts as a difference too.
        if (i < check.size() && i < restore.size() && same(check[i], restore[i])) continue;
        // The first difference: only an alias the disk gave during the
        // restore, where an entry names it, or a rename the disk refused, may
        // explain it.
        for (const std::vector<Decision>* list : {&check, &restore}) {
            if (i >= list->size()) continue;
            const std::pair<bool, std::size_t> key{(*list)[i].isFile, (*list)[i].index};
            // This ends the whole comparison, not just this entry's: once one decision has rightly
            // changed, the later ones may follow from it.
            if (restored.count(key) && restored[key]->unforeseeable) return;
        }
        Require(false, "the check decided otherwise than the restore after it");
    }
}

// The pass, the counters and the log positions must be set before the engine runs, because the
// reports arrive during its call and read them. The decisions are returned as a copy, so the next
// pass can clear its list while CheckThenRestore still holds this one.
std::vector<RenameJudge::Decision> RenameJudge::RunPass(Pass which) {
    pass = which;
    decisions.clear();
    for (bool isFile : {false, true}) reports[isFile].assign(engine.GetEntryCount(isFile), 0);
    passStart = renamesSeen = memory_disk::Renames().size();
    refusalsSeen = memory_disk::RefusedRenames().size();
    switch (which) {
    case Pass::Restore: engine.Restore(); break;
    case Pass::Spoil: engine.Spoil(); break;
    case Pass::Check: engine.Check(); break;
    }
    JudgeDisk();
    return decisions;
}

void RenameJudge::OnRenameResult(const std::string& longName, const std::string& shortName,
                                 const std::string& directory, bool succeeded, bool isFile) {
    const std::size_t index = engine.GetReportedIndex();
    Require(index < engine.GetEntryCount(isFile), "a report of an entry the model does not hold");
    const NameEntry& reported = engine.GetEntry(isFile, index);
    // Ties the index to the reported texts, since everything below is looked up by index.
    Require(reported.longName == longName && reported.shortName == shortName && reported.directory == directory,
            "a report names another entry than its index");
    const WideEntry entry = Widen(reported);
    const RenameOutcome& outcome = engine.GetRenameOutcome();
    Require(outcome.Succeeded() == succeeded, "the reported success is not the outcome's");
    Require(++reports[isFile][index] == 1, "an entry reported twice in one pass");

    // If the log held 4 renames at the last report and holds 6 now, numbers 4 and 5 are this
    // entry's. The judging functions read from here to the log's end, so they must run inside this
    // call.
    const std::size_t firstRename = renamesSeen;
    renamesSeen = memory_disk::Renames().size();
    // Any refusal since the last report marks the decision as one the check could not foresee.
    const bool refused = refusalsSeen != memory_disk::RefusedRenames().size();
    refusalsSeen = memory_disk::RefusedRenames().size();
    if (pass == Pass::Check) Require(firstRename == renamesSeen, "the check renamed something");
    switch (outcome.kind) {
    case Kind::Failed:
        JudgeFailed(outcome, firstRename);
        break;
    case Kind::WouldRename:
        Require(pass == Pass::Check, "a pass that renames reported a planned rename");
        break;
    case Kind::AlreadyInPlace:
        Require(pass != Pass::Spoil, "a spoil reported a name already in place");
        // Compares log lengths, not net changes: even a rename that was undone breaks this rule.
        Require(firstRename == renamesSeen, "an entry already in place renamed something");
        // A check's view holds its planned renames: the restore after it
        // answers for the disk.
        if (pass != Pass::Check) JudgeAlreadyInPlace(entry);
        break;
    case Kind::Renamed:
        Require(pass != Pass::Check, "the check reported a rename");
        JudgeRenamed(entry, isFile, index, firstRename);
        break;
    }
    decisions.push_back({isFile, index, outcome.kind, outcome.reason, refused || NamesFreshAlias(entry, firstRename)});
}

// Nothing moved, or what moved is back; an item is left under a temporary
// name only as reported, and only when the disk refused its way back.
void RenameJudge::JudgeFailed(const RenameOutcome& outcome, std::size_t firstRename) const {
    // An entry that failed without touching the disk, or that put everything back, has no net
    // change and passes.
    for (const NetChange& change : ChangesSince(firstRename)) {
        Require(change.toParent == change.fromParent, "a failed entry moved an item to another directory");
        std::wstring left;
        memory_disk::ToWide(fs::kAnsiCodePage, outcome.temporaryName, left);
        Require(!outcome.temporaryName.empty() && change.toName == left, "a failed entry left an item renamed");
        // The way back is a rename of this very item to the name it had before the entry; a
        // refusal of some other rename does not excuse it.
        bool wayBackRefused = false;
        for (const memory_disk::Rename& refused : memory_disk::RefusedRenames())
            wayBackRefused = wayBackRefused || (refused.item == change.item && refused.toName == change.fromName);
        Require(wayBackRefused, "a failed entry left an item under a temporary name it could have left");
    }
}

void RenameJudge::JudgeRenamed(const WideEntry& entry, bool isFile, std::size_t index, std::size_t firstRename) {
    const std::vector<NetChange> changes = ChangesSince(firstRename);
    const int directory = RenamableDirectory(entry, isFile, index);
    Require(directory != kNone, "renamed an entry the rules refuse");
    const bool spoil = pass == Pass::Spoil;
    // A spoil leads to the short name, a restore to the long one.
    const std::wstring& target = spoil ? entry.shortName : entry.longName;
    if (changes.empty()) {
        // The platform changed nothing: right only when the name was there.
        const int item = memory_disk::FindChild(directory, target);
        // FindChild can answer by alias or in another case, so the item's own name is compared
        // exactly.
        Require(item != kNone && ItemAt(item).name == target, "reported renamed, but nothing bears the name");
        return;
    }
    Require(changes.size() == 1, "a reported rename renamed more than one item");
    const NetChange& change = changes[0];
    Require(change.fromParent == directory && change.toParent == directory,
            "renamed an item that is not in the entry's directory");
    // Exact as well: a restore that leaves the long name in the wrong case has not done its work.
    Require(change.toName == target, "reported renamed, but the item bears another name");
    Require(!ItemAt(change.item).IsLink(), "renamed a link");
    // Asked about the old name, since that is the one the rename was addressed to.
    Require(!HasTrimmedTwin(directory, change.fromName, change.item),
            "renamed an item the platform cannot tell from its twin");
    // The item's own name must be the entry's, as an alias alone could belong to a different file.
    // A restore accepts the short name, or the long one in another case; a spoil has to start from
    // the long name.
    bool named = SameNoCase(change.fromName, entry.longName) || (!spoil && SameNoCase(change.fromName, entry.shortName));
    // An item a stopped pass left under one of the entry's temporary names.
    for (unsigned variant = 0; variant < kTemporaryVariants && !named; ++variant)
        named = change.fromName == TemporaryName(RelativeDirectory(entry), entry.longName, variant);
    Require(named, "renamed an item whose own name is not the entry's");
    const auto& log = memory_disk::Renames();
    // The last rename gives the target, which is a needed name by nature, so only those before it
    // are tested: for a to t to b, just t.
    for (std::size_t i = firstRename; i + 1 < log.size(); ++i)
        if (log[i].item == change.item)
            Require(!IsNeededName(entry.directory, log[i].toName), "a temporary name is a name an entry needs");
}

// Nothing renamed; the disk shows the long name there, in a directory that
// lies in place below the Root.
void RenameJudge::JudgeAlreadyInPlace(const WideEntry& entry) const {
    // Asks less than RenamableDirectory, because nothing is renamed: ambiguous entries and
    // directories with a trimmed twin may be reported in place, and the item itself may be a link.
    const std::vector<std::wstring> components = Components(entry.directory);
    Require(hasRoot && rootItem != kNone && entry.convertible && !HasControlCharacter(entry.directory) &&
                components.size() >= rootComponents.size(),
            "an entry the rules refuse reported in place");
    for (std::size_t i = 0; i < rootComponents.size(); ++i)
        Require(SameNoCase(components[i], rootComponents[i]), "an entry outside the Root reported in place");
    // Starts at the Root's own item, so links above the Root are allowed while one below it makes
    // the answer kNone.
    const int directory = Descend(rootItem, components, rootComponents.size(), false);
    Require(directory != kNone, "an entry reported in place in a directory that is not in place");
    const int item = memory_disk::FindChild(directory, entry.longName);
    Require(item != kNone && ItemAt(item).name == entry.longName, "reported in place, but the long name is not there");
}

// Gives the directory in which the entry may be renamed, or kNone when a rule forbids it. The
// tests that need no disk come first, and `convertible` comes before any use of the texts.
int RenameJudge::RenamableDirectory(const WideEntry& entry, bool isFile, std::size_t index) const {
    if (!hasRoot || rootItem == kNone || !entry.convertible || ambiguous[isFile][index]) return kNone;
    if (HasControlCharacter(entry.longName) || HasControlCharacter(entry.shortName) ||
        HasControlCharacter(entry.directory))
        return kNone;
    const std::vector<std::wstring> components = Components(entry.directory);
    if (components.size() < rootComponents.size()) return kNone;
    // Whole components are compared, not the start of the text: "C:\Tree Sibling" does not lie
    // under "C:\Tree".
    for (std::size_t i = 0; i < rootComponents.size(); ++i)
        if (!SameNoCase(components[i], rootComponents[i])) return kNone;
    // Each step down by its own name, no link, and none the platform cannot
    // tell from its twin.
    int at = rootItem;
    for (std::size_t i = rootComponents.size(); i < components.size(); ++i) {
        const int child = components[i].empty() ? kNone : memory_disk::FindChild(at, components[i]);
        // The order matters: a missing child must be ruled out before ItemAt is asked about it.
        if (child == kNone || ItemAt(child).IsLink() || !ItemAt(child).isDirectory || HasTrimmedTwin(child))
            return kNone;
        at = child;
    }
    return at;
}

// With the Root C:\Tree, "C:\Tree\A\B" gives "A\B" and the Root itself gives an empty path. The
// constructor joins its relative paths the same way; both go into TemporaryName, so they must stay
// alike.
std::wstring RenameJudge::RelativeDirectory(const WideEntry& entry) const {
    const std::vector<std::wstring> components = Components(entry.directory);
    std::wstring relative;
    for (std::size_t i = rootComponents.size(); i < components.size(); ++i)
        relative += (relative.empty() ? L"" : L"\\") + components[i];
    return relative;
}

// Aliases given before the entry's own renames: only those can have swayed
// its decision.
bool RenameJudge::NamesFreshAlias(const WideEntry& entry, std::size_t before) const {
    // A new alias matters on the way to the entry as much as on the entry itself, so the
    // directory's components are compared along with both names.
    std::vector<std::wstring> names = Components(entry.directory);
    names.push_back(entry.longName);
    names.push_back(entry.shortName);
    const auto& log = memory_disk::Renames();
    // With passStart at 10 and `before` at 13, renames 10 to 12 are looked at; those of earlier
    // passes were on the disk when the check began.
    for (std::size_t i = passStart; i < before; ++i)
        for (const std::wstring& name : names)
            if (!log[i].toAlias.empty() && SameNoCase(log[i].toAlias, name)) return true;
    return false;
}

// Both names of each convertible entry in the directory count, whether directory or file and
// whatever their case. A temporary name equal to one of them could stand in that entry's way or be
// taken for its item.
bool RenameJudge::IsNeededName(const std::wstring& directory, const std::wstring& name) const {
    for (bool isFile : {false, true}) {
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const WideEntry entry = Widen(engine.GetEntry(isFile, i));
            if (entry.convertible && SameNoCase(entry.directory, directory) &&
                (SameNoCase(entry.longName, name) || SameNoCase(entry.shortName, name)))
                return true;
        }
    }
    return false;
}

// After a pass: every rename was reported; every entry once; no item
// changed its directory; outside the Root, and links, no name changed;
// every item is found under its own name.
void RenameJudge::JudgeDisk() const {
    Require(renamesSeen == memory_disk::Renames().size(), "renamed something after the last report");
    // A stopped pass may leave entries without a report; a second report of one entry has already
    // been ruled out by OnRenameResult.
    if (!engine.WasStopped())
        for (bool isFile : {false, true})
            for (int count : reports[isFile]) Require(count == 1, "an entry was not reported");
    const auto& items = memory_disk::Items();
    // Items are compared by number with the disk as it was when the judge was built, so the rules
    // hold over all its passes together.
    Require(items.size() == original.size(), "the disk's items changed in number");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const memory_disk::Item& item = items[i];
        Require(item.parent == original[i].parent, "an item moved to another directory");
        // Goes by the parent, so the Root directory itself counts as outside and must keep its
        // name.
        const bool belowRoot = rootItem != kNone && memory_disk::IsAtOrBelow(item.parent, rootItem);
        if (!belowRoot || item.IsLink())
            Require(item.name == original[i].name, "an item outside the Root, or a link, was renamed");
        // Drive roots have no parent to be looked up in. For the rest, this catches a rename that
        // leaves two items answering to one name, where the lookup finds the other one.
        if (item.parent != kNone)
            Require(memory_disk::FindChild(item.parent, item.name) == static_cast<int>(i),
                    "an item is no longer found under its own name");
    }
}

// The tables built by the constructor go by entry index, so the entries must stay as they are. A
// rename pass that scans or loads breaks that, and each of these callbacks aborts.
void RenameJudge::OnScanStarted() { Require(false, "a rename pass scanned"); }
void RenameJudge::OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                                     bool) {
    Require(false, "a rename pass scanned");
}
void RenameJudge::OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                                bool) {
    Require(false, "a rename pass scanned");
}
void RenameJudge::OnScanFinished() { Require(false, "a rename pass scanned"); }
void RenameJudge::OnLoadStarted() { Require(false, "a rename pass loaded"); }
void RenameJudge::OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) {
    Require(false, "a rename pass loaded");
}
void RenameJudge::OnLoadFinished() { Require(false, "a rename pass loaded"); }
