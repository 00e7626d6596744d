#pragma once
// Renames one entry's item, or refuses: the rules that make a rename safe.
// An entry is renamed only inside its backup file's tree, only when the item
// that bears the name on disk is the one the entry meant, and never when the
// item, or a directory on its way, is a link. Names are compared in UTF-16.
// The check mode makes every decision a restore would make, opening the
// items as the restore would, and renames nothing: it keeps its planned
// renames in its own view of the disk.
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/disk_view.h"
#include "engine/file_system.h"
#include "engine/model_facts.h"
#include "engine/outcomes.h"

struct NameEntry;
struct RecordedRoot;

enum class RenameMode { Restore, Check, Spoil };

class Renamer {
public:
    // `target`: where the backup file's tree is now, in place of its root;
    // empty for the root itself.
    Renamer(RenameMode mode, const fs::CaseFold& fold, const ModelFacts& facts, const std::wstring& target);

    // `root` is the root of the backup file the entry came from; none when
    // the file named no root.
    RenameOutcome Attempt(const NameEntry& entry, bool isFile, std::size_t index, const RecordedRoot* root);
    // Before each sweep over a list. Before the retry sweep, a restore or
    // spoil looks at the disk afresh (a link whose target it renamed may show
    // again); a check keeps its plan.
    void BeginSweep(bool retries);

private:
    struct Root {
        std::vector<std::wstring> components;  // empty: not a usable root
        std::wstring path;                     // where its tree is on disk
        bool located = false;
        fs::Error locateError;
        fs::Location location;
    };
    // An entry in UTF-16.
    struct WideEntry {
        std::wstring longName, shortName, directory;
        std::wstring relative;  // its directory below the root
    };
    // The entry's directory on disk.
    struct Target {
        DirectoryState& directory;
        const WideEntry& entry;
        bool isDirectoryEntry;
    };
    // The last directory an entry was found in, while the view still holds it.
    struct Resolved {
        const Root* root = nullptr;
        std::wstring relative;
        unsigned generation = 0;
        DirectoryState* directory = nullptr;
    };

    // An entry's directory in UTF-16, and what the rules say of it.
    struct WideDirectory {
        std::string bytes;
        bool utf8 = false;
        const Root* root = nullptr;
        bool converted = false;
        Reason refusal = Reason::None;
        std::wstring wide, relative;
    };

    Root& RootFor(const RecordedRoot& recorded);
    bool Convert(const NameEntry& entry, const Root& root, WideEntry& wide, RenameOutcome& refusal);
    const WideDirectory& DirectoryOf(const NameEntry& entry, const Root& root);
    DirectoryState* Resolve(Root& root, const WideEntry& entry, RenameOutcome& refusal);
    DirectoryState* StepDown(DirectoryState& parent, const std::vector<std::wstring_view>& steps, std::size_t step,
                             RenameOutcome& refusal);
    // A spoil gives a directory found under one of its temporary names its
    // long name back first, so that what it holds is reachable.
    bool Repair(DirectoryState& parent, int index, std::wstring_view name);
    RenameOutcome Restore(Target target, bool ambiguous);
    RenameOutcome InPlace(Target target, int index);
    RenameOutcome Spoil(Target target, bool ambiguous);
    int FindTemporary(const DirectoryState& directory, std::wstring_view relative, std::wstring_view longName) const;
    RenameOutcome Move(Target target, int index, const std::wstring& newName, bool viaTemporary);
    // What the disk and the view say once the item was renamed.
    RenameOutcome AfterRename(Target target, int index, fs::OpenItem& handle, const std::wstring& oldName,
                              const std::wstring& newName, bool checkName);
    // Whether the item may be renamed at all; opens it into `handle`.
    bool MayRename(Target target, int index, fs::OpenItem& handle, RenameOutcome& refusal);
    // Opens the item into `handle`, where it is what its name says.
    bool OpenInPlace(DirectoryState& dir, int index, fs::OpenItem& handle, RenameOutcome& refusal);
    // Whether an item listed here, which no longer opens, is a link whose
    // target this pass renamed away.
    bool LostItsTarget(const DiskItem& item, const fs::Error& openError) const;
    fs::Error RenameViaTemporary(fs::OpenItem& handle, Target target, const std::wstring& oldName,
                                 const std::wstring& newName, std::wstring& leftAs);

    const RenameMode mode;
    const fs::CaseFold& fold;
    const ModelFacts& facts;
    const std::wstring& target;
    DiskView view;
    bool retrying = false;
    // What the items this pass renamed are on their volumes, and the entries
    // found to be links: a listing afresh no longer shows a link whose target
    // this pass renamed away.
    std::unordered_set<std::uint64_t> renamedIds;
    std::set<std::pair<bool, std::size_t>> knownLinks;
    std::pair<bool, std::size_t> current{false, 0};
    std::map<std::pair<std::string, bool>, Root> roots;  // by the root's bytes and encoding
    Resolved lastResolved;
    WideDirectory lastDirectory;
    WideEntry converted;  // the entry being attempted, its strings kept for the next
};
