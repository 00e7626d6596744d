#include "engine/renamer.h"

#include "engine/failure_reason.h"
#include "engine/name_entry.h"
#include "engine/path_rules.h"
#include "engine/temporary_name.h"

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

RenameOutcome Failed(const fs::Error& error) { return Failed(ReasonOf(error, Reason::SystemError), error.code); }

// The system's codes for listing a missing directory, and a file.
constexpr unsigned long kPathNotFound = 3, kNotADirectory = 267;

std::vector<std::wstring_view> Split(std::wstring_view relative) {
    std::vector<std::wstring_view> components;
    for (std::size_t start = 0; start < relative.size();) {
        std::size_t slash = relative.find(L'\\', start);
        if (slash == std::wstring_view::npos) slash = relative.size();
        components.push_back(relative.substr(start, slash - start));
        start = slash + 1;
    }
    return components;
}

}  // namespace

Renamer::Renamer(RenameMode mode, const fs::CaseFold& fold, const ModelFacts& facts, const std::wstring& target)
    : mode(mode), fold(fold), facts(facts), target(target), view(fold) {}

void Renamer::BeginSweep(bool retries) {
    retrying = retries;
    if (!retries || mode == RenameMode::Check) return;
    view.ForgetAll();
    lastResolved = {};
}

Renamer::Root& Renamer::RootFor(const RecordedRoot& recorded) {
    const auto key = std::make_pair(recorded.text, recorded.utf8);
    auto found = roots.find(key);
    if (found != roots.end()) return found->second;
    Root& root = roots[key];
    std::wstring text;
    if (!fs::ToWide(recorded.utf8 ? fs::kUtf8CodePage : fs::kAnsiCodePage, recorded.text, text)) return root;
    for (std::wstring_view component : paths::RootComponents(text)) root.components.emplace_back(component);
    // Where the tree is now: the target in place of the root, with every rule
    // a root has.
    if (!target.empty() && paths::RootComponents(target).empty()) root.components.clear();
    root.path = target.empty() ? paths::AsDirectory(text) : target;
    return root;
}

bool Renamer::Convert(const NameEntry& entry, const Root& root, WideEntry& wide, RenameOutcome& refusal) {
    const unsigned codePage = CodePageOf(entry);
    const WideDirectory& directory = DirectoryOf(entry, root);
    if (!fs::ToWide(codePage, entry.longName, wide.longName) || !fs::ToWide(codePage, entry.shortName, wide.shortName) ||
        !directory.converted) {
        refusal = Failed(Reason::OutsideCodePage);
        return false;
    }
    if (!paths::IsSafeName(wide.longName) || !paths::IsSafeName(wide.shortName)) {
        refusal = Failed(Reason::UnsafeName);
        return false;
    }
    if (directory.refusal != Reason::None) {
        refusal = Failed(directory.refusal);
        return false;
    }
    wide.directory = directory.wide;
    wide.relative = directory.relative;
    return true;
}

// Neighbouring entries mostly share their directory: it is converted and
// judged once for them all.
const Renamer::WideDirectory& Renamer::DirectoryOf(const NameEntry& entry, const Root& root) {
    WideDirectory& last = lastDirectory;
    if (last.root == &root && last.utf8 == entry.utf8 && last.bytes == entry.directory) return last;
    last = WideDirectory();
    last.bytes = entry.directory;
    last.utf8 = entry.utf8;
    last.root = &root;
    last.converted = fs::ToWide(CodePageOf(entry), entry.directory, last.wide);
    if (!last.converted) return last;
    if (!paths::LooksAbsolute(last.wide)) {
        last.refusal = Reason::OutsideRoot;
        return last;
    }
    const std::vector<std::wstring_view> components = paths::AbsoluteComponents(last.wide);
    const std::vector<std::wstring_view> rootComponents(root.components.begin(), root.components.end());
    if (components.empty()) {
        last.refusal = Reason::UnsafeName;
    } else if (!paths::IsWithin(components, rootComponents, fold)) {
        last.refusal = Reason::OutsideRoot;
    } else {
        for (std::size_t i = rootComponents.size(); i < components.size(); ++i) {
            if (!last.relative.empty()) last.relative += L'\\';
            last.relative += components[i];
        }
    }
    return last;
}

RenameOutcome Renamer::Attempt(const NameEntry& entry, bool isFile, std::size_t index, const RecordedRoot* recorded) {
    // No directory of the attempts before is held any more.
    view.ReleaseForgotten();
    current = {isFile, index};
    if (knownLinks.count(current)) return Failed(Reason::Link);
    if (!recorded) return Failed(Reason::OutsideRoot);
    Root& root = RootFor(*recorded);
    if (root.components.empty()) return Failed(Reason::OutsideRoot);
    WideEntry& wide = converted;
    RenameOutcome refusal;
    if (!Convert(entry, root, wide, refusal)) return refusal;
    const bool ambiguous = facts.IsAmbiguous(isFile, index);
    // Two entries one short name could mean are never renamed: a spoil
    // refuses them at once, a restore only looks whether the long name is there.
    if (ambiguous && mode == RenameMode::Spoil) return Failed(Reason::Ambiguous);
    DirectoryState* directory = Resolve(root, wide, refusal);
    if (!directory) return ambiguous ? Failed(Reason::Ambiguous) : refusal;
    const Target target{*directory, wide, !isFile};
    return mode == RenameMode::Spoil ? Spoil(target, ambiguous) : Restore(target, ambiguous);
}

// The entry's directory found from the root down, each step by the name its
// directory bears in this pass's view, and reached by the name it bears on
// disk: a check finds the directories it plans to rename under their
// planned names. A directory that is not where the entry says holds nothing
// of the entry's, whatever it lists.
DirectoryState* Renamer::Resolve(Root& root, const WideEntry& entry, RenameOutcome& refusal) {
    if (lastResolved.directory && lastResolved.root == &root && lastResolved.generation == view.Generation() &&
        lastResolved.relative == entry.relative)
        return lastResolved.directory;
    if (!root.located) {
        root.located = true;
        root.locateError = fs::LocateDirectory(root.path, root.location);
    }
    if (root.locateError) {
        refusal = Failed(root.locateError);
        return nullptr;
    }
    DirectoryState* directory = &view.Directory(root.path, root.location);
    const std::vector<std::wstring_view> steps = Split(entry.relative);
    for (std::size_t i = 0; i < steps.size() && directory; ++i) directory = StepDown(*directory, steps, i, refusal);
    if (!directory) return nullptr;
    if (!directory->Listed()) {
        refusal = Failed(directory->listError);
        return nullptr;
    }
    lastResolved = {&root, entry.relative, view.Generation(), directory};
    return directory;
}

// The directory `steps[step]` in `parent`; null, with the reason, unless it
// is a directory there by its own name and no link.
DirectoryState* Renamer::StepDown(DirectoryState& parent, const std::vector<std::wstring_view>& steps,
                                  std::size_t stepIndex, RenameOutcome& refusal) {
    if (!parent.Listed()) {
        refusal = Failed(parent.listError);
        return nullptr;
    }
    const std::wstring_view name = steps[stepIndex];
    const bool last = stepIndex + 1 == steps.size();
    int step = parent.FindOwnName(name);
    if (step == kNoItem && mode == RenameMode::Spoil) {
        std::wstring relative;
        for (std::size_t i = 0; i < stepIndex; ++i) relative.append(i ? L"\\" : L"").append(steps[i]);
        const int left = FindTemporary(parent, relative, name);
        if (left >= 0 && Repair(parent, left, name)) step = left;
    }
    if (step == kSeveralItems) {
        refusal = Failed(Reason::Ambiguous);
        return nullptr;
    }
    if (step == kNoItem) {
        // A path through a directory's alias leads where no entry was saved.
        refusal = parent.FindAlias(name) >= 0 ? Failed(Reason::Link) : Failed(Reason::NotFound, kPathNotFound);
        return nullptr;
    }
    const DiskItem& item = parent.items[static_cast<std::size_t>(step)];
    if (!item.isDirectory) {
        refusal = last ? Failed(Reason::Unreachable, kNotADirectory) : Failed(Reason::NotFound, kPathNotFound);
        return nullptr;
    }
    if (item.isLink) {
        refusal = Failed(Reason::Link);
        return nullptr;
    }
    if (parent.HasTrimmedTwin(step)) {
        refusal = Failed(Reason::Ambiguous);
        return nullptr;
    }
    return &view.Directory(paths::Join(parent.path, item.diskName), fs::Append(parent.location, item.diskName));
}

// The item that bears the short name is the one to rename; an item that
// already bears the long name needs nothing; an item that merely has the
// short name as its alias is somebody else.
RenameOutcome Renamer::Restore(Target target, bool ambiguous) {
    DirectoryState& dir = target.directory;
    const WideEntry& entry = target.entry;
    const int inPlace = dir.FindExact(entry.longName);
    if (ambiguous) return inPlace >= 0 ? InPlace(target, inPlace) : Failed(Reason::Ambiguous);
    const int bearer = dir.FindOwnName(entry.shortName);
    if (bearer == kSeveralItems) return Failed(Reason::Ambiguous);
    if (bearer >= 0) {
        const std::wstring& name = dir.items[static_cast<std::size_t>(bearer)].name;
        if (name == entry.longName) return InPlace(target, bearer);
        // A short name that is the long name in another case: only through
        // another name does the case change.
        return Move(target, bearer, entry.longName, fold.Equal(name, entry.longName));
    }
    if (inPlace >= 0) return InPlace(target, inPlace);
    // The long name in another case: only through another name does a
    // rename change the case of a name on every file system.
    const int caseOnly = dir.FindOwnName(entry.longName);
    if (caseOnly >= 0) return Move(target, caseOnly, entry.longName, true);
    const int left = FindTemporary(dir, entry.relative, entry.longName);
    if (left >= 0) return Move(target, left, entry.longName, false);
    if (dir.FindAlias(entry.shortName) >= 0) return Failed(Reason::OtherItem);
    return Failed(Reason::NotFound);
}

// The item bears the long name, unless its listing shows it is a link. In
// the retry sweep, where the first sweep did not find it so, it may be a
// link whose target this pass brought back: a restore opens it and asks
// where it is.
RenameOutcome Renamer::InPlace(Target target, int index) {
    const DiskItem& item = target.directory.items[static_cast<std::size_t>(index)];
    if (item.isLink) return Failed(Reason::Link);
    if (!retrying || mode != RenameMode::Restore) return Outcome(Kind::AlreadyInPlace);
    fs::OpenItem handle;
    fs::Location location;
    if (handle.Open(paths::Join(target.directory.path, item.diskName)) || handle.Locate(location))
        return Outcome(Kind::AlreadyInPlace);
    return fs::SameLocation(fs::Append(target.directory.location, item.diskName), location)
               ? Outcome(Kind::AlreadyInPlace)
               : Failed(Reason::Link);
}

RenameOutcome Renamer::Spoil(Target target, bool ambiguous) {
    DirectoryState& dir = target.directory;
    const WideEntry& entry = target.entry;
    if (ambiguous) return Failed(Reason::Ambiguous);
    const int bearer = dir.FindOwnName(entry.longName);
    if (bearer == kSeveralItems) return Failed(Reason::Ambiguous);
    if (bearer == kNoItem) {
        const int left = FindTemporary(dir, entry.relative, entry.longName);
        return left >= 0 ? Move(target, left, entry.shortName, false) : Failed(Reason::NotFound);
    }
    // Move refuses a short name that another item bears or has as alias; this
    // item's own alias is fine.
    return Move(target, bearer, entry.shortName, true);
}

// The item a stopped pass left under one of an entry's temporary names.
int Renamer::FindTemporary(const DirectoryState& directory, std::wstring_view relative,
                           std::wstring_view longName) const {
    for (unsigned variant = 0; variant < kTemporaryVariants; ++variant) {
        const int found = directory.FindExact(TemporaryName(relative, longName, variant));
        if (found >= 0) return found;
    }
    return kNoItem;
}

bool Renamer::Repair(DirectoryState& parent, int index, std::wstring_view name) {
    const DiskItem item = parent.items[static_cast<std::size_t>(index)];
    const std::wstring longName(name);
    if (!item.isDirectory || item.isLink || parent.NameTakenByOther(longName, index)) return false;
    fs::OpenItem handle;
    RenameOutcome refusal;
    if (!OpenInPlace(parent, index, handle, refusal) || handle.RenameTo(paths::Join(parent.path, longName)))
        return false;
    renamedIds.insert(item.id);
    parent.Rename(index, longName, false);
    view.Forget(fs::Append(parent.location, item.diskName));
    view.Forget(fs::Append(parent.location, longName));
    lastResolved = {};
    return true;
}

RenameOutcome Renamer::Move(Target target, int index, const std::wstring& newName, bool viaTemporary) {
    DirectoryState& dir = target.directory;
    const DiskItem item = dir.items[static_cast<std::size_t>(index)];
    if (dir.NameTakenByOther(newName, index)) return Failed(Reason::NameTaken);
    fs::OpenItem handle;
    RenameOutcome refusal;
    if (!MayRename(target, index, handle, refusal)) return refusal;
    lastResolved = {};
    if (mode == RenameMode::Check) {
        handle.Close();
        dir.Plan(index, newName);
        return Outcome(Kind::WouldRename);
    }
    std::wstring leftAs;
    fs::Error error = viaTemporary ? RenameViaTemporary(handle, target, item.diskName, newName, leftAs)
                                   : handle.RenameTo(paths::Join(dir.path, newName));
    if (error) {
        RenameOutcome failed = Failed(error);
        if (!leftAs.empty()) {
            renamedIds.insert(item.id);
            dir.Rename(index, leftAs, true);
            fs::FromWide(fs::kAnsiCodePage, leftAs, failed.temporaryName);
        }
        return failed;
    }
    // A spoil's short name must be exactly the one asked for, and so must a
    // name reached through a temporary one: a name renamed away may come back
    // with its old long name (tunneling), and a case change may be ignored.
    return AfterRename(target, index, handle, item.diskName, newName, viaTemporary || mode == RenameMode::Spoil);
}

RenameOutcome Renamer::AfterRename(Target target, int index, fs::OpenItem& handle, const std::wstring& oldName,
                                   const std::wstring& newName, bool checkName) {
    DirectoryState& dir = target.directory;
    const fs::Location from = fs::Append(dir.location, oldName);
    const fs::Location to = fs::Append(dir.location, newName);
    if (checkName) {
        fs::Location now;
        if (handle.Locate(now) || !fs::SameLocation(to, now)) {
            // Nothing of what the view held of the directory can be trusted.
            // `dir` stays readable until the next attempt, but is no longer
            // what the view knows of it.
            view.Forget(dir.location);
            return Failed(Reason::NameNotKept);
        }
    }
    renamedIds.insert(dir.items[static_cast<std::size_t>(index)].id);
    // A new long name gets an alias the system chooses; a short name is its own.
    dir.Rename(index, newName, mode == RenameMode::Spoil);
    // What was seen at either path is out of date: a directory moved, or a
    // file now stands where a listing found nothing, or no longer does.
    view.Forget(from);
    view.Forget(to);
    return Outcome(Kind::Renamed);
}

bool Renamer::MayRename(Target target, int index, fs::OpenItem& handle, RenameOutcome& refusal) {
    DirectoryState& dir = target.directory;
    const DiskItem& item = dir.items[static_cast<std::size_t>(index)];
    if (target.isDirectoryEntry && !item.isDirectory) {
        refusal = Failed(Reason::OtherItem);
        return false;
    }
    // Where the system opens a link as itself, its attributes in the listing
    // say what it is.
    if (item.isLink) {
        refusal = Failed(Reason::Link);
        return false;
    }
    if (OpenInPlace(dir, index, handle, refusal)) return true;
    // A verdict the retry sweep keeps: once this pass renames the link's
    // target, a listing afresh no longer shows the link.
    if (refusal.reason == Reason::Link) knownLinks.insert(current);
    return false;
}

bool Renamer::OpenInPlace(DirectoryState& dir, int index, fs::OpenItem& handle, RenameOutcome& refusal) {
    const DiskItem& item = dir.items[static_cast<std::size_t>(index)];
    // The system names both alike when it says where an item is: which one
    // was opened could not be told.
    if (dir.HasTrimmedTwin(index)) {
        refusal = Failed(Reason::Ambiguous);
        return false;
    }
    if (fs::Error error = handle.Open(paths::Join(dir.path, item.diskName))) {
        refusal = LostItsTarget(item, error) ? Failed(Reason::Link) : Failed(error);
        return false;
    }
    // Where it opens a link as what it points to, its location is not its own.
    fs::Location location;
    if (fs::Error error = handle.Locate(location)) {
        refusal = Failed(error);
        return false;
    }
    if (!fs::SameLocation(fs::Append(dir.location, item.diskName), location)) {
        refusal = Failed(Reason::Link);
        return false;
    }
    return true;
}

// Under Wine a link lists with its target's id and opens as its target; once
// the target is renamed, the link no longer opens at all.
bool Renamer::LostItsTarget(const DiskItem& item, const fs::Error& openError) const {
    return openError.kind == fs::ErrorKind::NotFound && item.id != 0 && renamedIds.count(item.id) != 0;
}

// Through one of the entry's temporary names that no item of the directory
// bears or has as alias and that no entry of the directory needs; put back
// when the second rename fails.
fs::Error Renamer::RenameViaTemporary(fs::OpenItem& handle, Target target, const std::wstring& oldName,
                                      const std::wstring& newName, std::wstring& leftAs) {
    DirectoryState& dir = target.directory;
    for (unsigned variant = 0; variant < kTemporaryVariants; ++variant) {
        const std::wstring temporary = TemporaryName(target.entry.relative, target.entry.longName, variant);
        if (dir.NameTakenByOther(temporary, kNoItem) || facts.IsNeeded(target.entry.directory, temporary)) continue;
        fs::Error error = handle.RenameTo(paths::Join(dir.path, temporary));
        if (error.kind == fs::ErrorKind::Exists) continue;  // taken since the listing
        if (error) return error;
        error = handle.RenameTo(paths::Join(dir.path, newName));
        if (!error) return {};
        if (handle.RenameTo(paths::Join(dir.path, oldName))) leftAs = temporary;
        return error;
    }
    return {fs::ErrorKind::Exists, 0};
}
