#include "engine/renamer.h"

#include "engine/name_backup.h"
#include "engine/path_rules.h"

namespace {

using Kind = RenameOutcome::Kind;

RenameOutcome Outcome(Kind kind) {
    RenameOutcome outcome;
    outcome.kind = kind;
    return outcome;
}

RenameOutcome Failed(Reason reason, unsigned long code = 0) {
    RenameOutcome outcome;
    outcome.reason = reason;
    outcome.systemCode = code;
    return outcome;
}

RenameOutcome Failed(const fs::Error& error) {
    switch (error.kind) {
    case fs::ErrorKind::NotFound: return Failed(Reason::NotFound, error.code);
    case fs::ErrorKind::AccessDenied: return Failed(Reason::AccessDenied, error.code);
    case fs::ErrorKind::InUse: return Failed(Reason::InUse, error.code);
    case fs::ErrorKind::Exists: return Failed(Reason::NameTaken, error.code);
    case fs::ErrorKind::Unreachable: return Failed(Reason::Unreachable, error.code);
    default: return Failed(Reason::SystemError, error.code);
    }
}

constexpr unsigned kTemporaryTries = 16;
// The system's codes for listing a missing directory, and a file.
constexpr unsigned long kPathNotFound = 3, kInvalidName = 123;

}  // namespace

Renamer::Renamer(RenameMode mode, const fs::UpperCase& upper, const ModelFacts& facts)
    : mode(mode), upper(upper), facts(facts), view(upper) {
    goneDirectory.listError = {fs::ErrorKind::NotFound, kPathNotFound};
    plannedFile.listError = {fs::ErrorKind::Unreachable, kInvalidName};
}

void Renamer::BeginRetries() {
    if (mode != RenameMode::Check) view.ForgetAll();
}

Renamer::Root& Renamer::RootFor(const std::string& text) {
    auto found = roots.find(text);
    if (found != roots.end()) return found->second;
    Root& root = roots[text];
    for (std::string_view component : paths::RootComponents(text)) root.components.emplace_back(component);
    return root;
}

RenameOutcome Renamer::Attempt(const NameEntry& entry, bool isFile, std::size_t index, const std::string* rootText) {
    if (!rootText) return Failed(Reason::OutsideRoot);
    Root& root = RootFor(*rootText);
    if (root.components.empty()) return Failed(Reason::OutsideRoot);
    if (!paths::IsSafeName(entry.longName) || !paths::IsSafeName(entry.shortName)) return Failed(Reason::UnsafeName);
    if (!paths::LooksAbsolute(entry.directory)) return Failed(Reason::OutsideRoot);
    std::vector<std::string_view> components = paths::AbsoluteComponents(entry.directory);
    if (components.empty()) return Failed(Reason::UnsafeName);
    std::vector<std::string_view> rootComponents(root.components.begin(), root.components.end());
    if (!paths::IsWithin(components, rootComponents, upper)) return Failed(Reason::OutsideRoot);

    std::size_t plannedLength = 0;
    const std::string path = PathOnDisk(entry.directory, plannedLength);
    DirectoryState* planned = PlannedState(path, plannedLength);
    DirectoryState& directory = planned ? *planned : view.Directory(path);
    Target target{directory, path, entry.directory, root, !isFile};
    // A directory that is not where the entry says holds nothing of the
    // entry's, whatever it lists: it is refused before any look at its items.
    RenameOutcome refusal;
    if (directory.Listed() && !LiesInPlace(target, refusal)) return refusal;
    const bool ambiguous = facts.IsAmbiguous(isFile, index);
    return mode == RenameMode::Spoil ? Spoil(entry, target, ambiguous) : Restore(entry, target, ambiguous);
}

// Where a directory of the model is on disk: the same path, but during a
// check the directories it plans to rename still bear their short names.
// `plannedLength`: how much of the result a planned rename gave.
std::string Renamer::PathOnDisk(const std::string& directory, std::size_t& plannedLength) const {
    plannedLength = 0;
    if (plannedMoves.empty()) return directory;
    const std::string key = upper.Of(directory);
    // The longest planned prefix counts: its value already holds the moves
    // planned above it.
    const std::string* onDisk = nullptr;
    std::size_t replaced = 0;
    for (std::size_t end = 1; end <= key.size(); ++end) {
        if (end != key.size() && key[end] != '\\') continue;
        auto planned = plannedMoves.find(key.substr(0, end));
        if (planned == plannedMoves.end()) continue;
        onDisk = &planned->second;
        replaced = end;
    }
    if (!onDisk) return directory;
    plannedLength = onDisk->size();
    return *onDisk + directory.substr(replaced);
}

// During a check: what a path on disk lists once the plan is carried out,
// where the plan changes it beyond the part a planned directory rename
// gave: nothing at an item's old name or below a file, and a file where a
// file will bear the name. None where the disk tells.
DirectoryState* Renamer::PlannedState(const std::string& path, std::size_t plannedLength) {
    if (plannedAway.empty()) return nullptr;
    const std::string key = upper.Of(path);
    for (std::size_t end = plannedLength + 1; end <= key.size(); ++end) {
        if (end != key.size() && key[end] != '\\') continue;
        const std::string prefix = key.substr(0, end);
        if (plannedFiles.count(prefix)) return end == key.size() ? &plannedFile : &goneDirectory;
        if (plannedAway.count(prefix)) return &goneDirectory;
    }
    return nullptr;
}

// The check's rename: its view and its plans take the new name, the disk
// keeps the old; names planned before for the item are given up again.
void Renamer::Plan(Target target, int index, const std::string& newName) {
    const DiskItem& item = target.directory.items[static_cast<std::size_t>(index)];
    const std::string from = paths::Join(target.path, item.diskName);
    plannedAway.insert(upper.Of(from));
    // An alias that is the item's alone goes with its old name: the system
    // gives the new name one of its own.
    if (!item.alias.empty() && !target.directory.NameTakenByOther(item.alias, index))
        plannedAway.insert(upper.Of(paths::Join(target.path, item.alias)));
    if (item.isDirectory) {
        const std::string oldKey = upper.Of(paths::Join(target.virtualPath, item.name));
        const std::string newKey = upper.Of(paths::Join(target.virtualPath, newName));
        // Directories planned below the old name now lie below the new one
        // (keys below a path sort from the path and "\" up to the path and "]").
        const auto first = plannedMoves.lower_bound(oldKey + "\\"), last = plannedMoves.lower_bound(oldKey + "]");
        const std::vector<std::pair<std::string, std::string>> below(first, last);
        plannedMoves.erase(first, last);
        plannedMoves.erase(oldKey);
        for (const auto& [key, onDisk] : below) plannedMoves[newKey + key.substr(oldKey.size())] = onDisk;
        plannedMoves[newKey] = from;
    } else {
        if (item.name != item.diskName) plannedFiles.erase(upper.Of(paths::Join(target.path, item.name)));
        plannedFiles.insert(upper.Of(paths::Join(target.path, newName)));
    }
    target.directory.Plan(index, newName);
}

// The item that bears the short name is the one to rename; an item that
// already bears the long name needs nothing; an item that merely has the
// short name as its alias is somebody else.
RenameOutcome Renamer::Restore(const NameEntry& entry, Target target, bool ambiguous) {
    DirectoryState& dir = target.directory;
    if (ambiguous)
        return dir.Listed() && dir.FindExact(entry.longName) >= 0 ? Outcome(Kind::AlreadyInPlace)
                                                                   : Failed(Reason::Ambiguous);
    if (!dir.Listed()) return Failed(dir.listError);
    const int bearer = dir.FindOwnName(entry.shortName);
    if (bearer == kSeveralItems) return Failed(Reason::Ambiguous);
    if (bearer >= 0) {
        const std::string& name = dir.items[static_cast<std::size_t>(bearer)].name;
        if (name == entry.longName) return Outcome(Kind::AlreadyInPlace);
        // A short name that is the long name in another case: only through
        // another name does the case change.
        return Move(target, bearer, entry.longName, upper.Equal(name, entry.longName));
    }
    if (dir.FindExact(entry.longName) >= 0) return Outcome(Kind::AlreadyInPlace);
    // The long name in another case: only through another name does a
    // rename change the case of a name on every file system.
    const int caseOnly = dir.FindOwnName(entry.longName);
    if (caseOnly >= 0) return Move(target, caseOnly, entry.longName, true);
    if (dir.FindAlias(entry.shortName) >= 0) return Failed(Reason::OtherItem);
    return Failed(Reason::NotFound);
}

RenameOutcome Renamer::Spoil(const NameEntry& entry, Target target, bool ambiguous) {
    DirectoryState& dir = target.directory;
    if (ambiguous) return Failed(Reason::Ambiguous);
    if (!dir.Listed()) return Failed(dir.listError);
    const int bearer = dir.FindOwnName(entry.longName);
    if (bearer == kSeveralItems) return Failed(Reason::Ambiguous);
    if (bearer == kNoItem) return Failed(Reason::NotFound);
    // Move refuses a short name that another item bears or has as alias; this
    // item's own alias is fine.
    return Move(target, bearer, entry.shortName, true);
}

RenameOutcome Renamer::Move(Target target, int index, const std::string& newName, bool viaTemporary) {
    DirectoryState& dir = target.directory;
    const DiskItem item = dir.items[static_cast<std::size_t>(index)];
    if (dir.NameTakenByOther(newName, index)) return Failed(Reason::NameTaken);
    fs::OpenItem handle;
    RenameOutcome refusal;
    if (!MayRename(target, index, handle, refusal)) return refusal;
    if (mode == RenameMode::Check) {
        handle.Close();
        Plan(target, index, newName);
        return Outcome(Kind::WouldRename);
    }
    std::string leftAs;
    fs::Error error = viaTemporary ? RenameViaTemporary(handle, target, item.diskName, newName, leftAs)
                                   : handle.RenameTo(paths::Join(target.path, newName));
    handle.Close();
    if (error) {
        RenameOutcome failed = Failed(error);
        if (!leftAs.empty()) {
            dir.Rename(index, leftAs, true, "");
            failed.temporaryName = leftAs;
        }
        return failed;
    }
    return AfterRename(target, index, item.diskName, newName, viaTemporary);
}

RenameOutcome Renamer::AfterRename(Target target, int index, const std::string& oldName, const std::string& newName,
                                   bool viaTemporary) {
    const std::string from = paths::Join(target.path, oldName);
    const std::string to = paths::Join(target.path, newName);
    // The disk must show the asked-for name: a short name renamed away may
    // come back with its old long name (tunneling), and a case change may be
    // ignored.
    if (viaTemporary && !fs::BearsName(to, newName)) {
        view.Forget(target.path);
        return Failed(Reason::NameNotKept);
    }
    // A new long name gets an alias the system chooses; a short name is its own.
    const bool aliasKnown = mode == RenameMode::Spoil;
    target.directory.Rename(index, newName, aliasKnown, "");
    // What was seen at either path is out of date: a directory moved, or a
    // file now stands where a listing found nothing, or no longer does.
    view.Forget(from);
    view.Forget(to);
    return Outcome(Kind::Renamed);
}

bool Renamer::MayRename(Target target, int index, fs::OpenItem& handle, RenameOutcome& refusal) {
    const DiskItem& item = target.directory.items[static_cast<std::size_t>(index)];
    if (target.isDirectoryEntry && !item.isDirectory) {
        refusal = Failed(Reason::OtherItem);
        return false;
    }
    if (item.isLink) {
        refusal = Failed(Reason::Link);
        return false;
    }
    if (fs::Error error = handle.Open(paths::Join(target.path, item.diskName))) {
        refusal = Failed(error);
        return false;
    }
    // A link opens as what it points to: its location is not its own path.
    fs::Location location;
    if (fs::Error error = handle.Locate(location)) {
        refusal = Failed(error);
        return false;
    }
    if (!fs::SameLocation(location, fs::Append(target.directory.location, item.diskName))) {
        refusal = Failed(Reason::Link);
        return false;
    }
    return true;
}

bool Renamer::LiesInPlace(Target target, RenameOutcome& refusal) {
    DirectoryState& dir = target.directory;
    if (!dir.located) Locate(target);
    if (dir.locateError) {
        refusal = Failed(dir.locateError);
        return false;
    }
    if (!dir.inPlace) {
        refusal = Failed(Reason::Link);
        return false;
    }
    return true;
}

// The directory really lies below the root where its path says: every step
// down from the root is a directory that is not a link, as the listings on
// the way show (they are mostly read already). Its location follows from
// the root's and the names the steps bear on disk. Found once per directory.
void Renamer::Locate(Target target) {
    DirectoryState& dir = target.directory;
    Root& root = target.root;
    dir.located = true;
    std::string path = root.components[0];
    for (std::size_t i = 1; i < root.components.size(); ++i) path = paths::Join(path, root.components[i]);
    if (!root.located) {
        root.located = true;
        root.locateError = fs::LocateDirectory(path, root.location);
    }
    dir.locateError = root.locateError;
    dir.location = root.location;
    dir.inPlace = !dir.locateError;
    const std::vector<std::string_view> components = paths::AbsoluteComponents(target.virtualPath);
    for (std::size_t i = root.components.size(); dir.inPlace && i < components.size(); ++i) {
        const std::string name(components[i]);
        const DiskItem* step = StepBelow(path, name, dir.locateError);
        if (!step) {
            dir.inPlace = false;
            break;
        }
        dir.location = fs::Append(dir.location, step->diskName);
        path = paths::Join(path, name);
    }
}

// The directory `name` in the one at `path`, as the entry's pass finds it: a
// check finds the directories it plans to rename under their planned names,
// and on disk under their own. Null unless it is a directory and no link; a
// listing that failed leaves its error in `listError`.
const DiskItem* Renamer::StepBelow(const std::string& path, const std::string& name, fs::Error& listError) {
    std::size_t plannedLength = 0;
    const std::string parentPath = PathOnDisk(path, plannedLength);
    const DirectoryState* planned = PlannedState(parentPath, plannedLength);
    const DirectoryState& parent = planned ? *planned : view.Directory(parentPath);
    if (!parent.Listed()) {
        listError = parent.listError;
        return nullptr;
    }
    const int step = parent.FindOwnName(name);
    if (step < 0) return nullptr;
    const DiskItem& item = parent.items[static_cast<std::size_t>(step)];
    return item.isDirectory && !item.isLink ? &item : nullptr;
}

// Through an 8.3 name that no item of the directory bears or has as alias
// and that no entry of the directory needs; put back when the second rename
// fails.
fs::Error Renamer::RenameViaTemporary(fs::OpenItem& handle, Target target, const std::string& oldName,
                                      const std::string& newName, std::string& leftAs) {
    unsigned tries = 0;
    for (unsigned number = 1; number < 100000 && tries < kTemporaryTries; ++number) {
        const std::string temporary = "~TV" + std::to_string(number) + ".TMP";
        if (target.directory.NameTakenByOther(temporary, kNoItem) || facts.IsNeeded(target.virtualPath, temporary))
            continue;
        ++tries;
        fs::Error error = handle.RenameTo(paths::Join(target.path, temporary));
        if (error.kind == fs::ErrorKind::Exists) continue;  // taken since the listing
        if (error) return error;
        error = handle.RenameTo(paths::Join(target.path, newName));
        if (!error) return {};
        if (handle.RenameTo(paths::Join(target.path, oldName))) leftAs = temporary;
        return error;
    }
    return {fs::ErrorKind::Exists, 0};
}
