#pragma once
// Renames one entry's item, or refuses: the rules that make a rename safe.
// An entry is renamed only inside its backup file's tree, only when the item
// that bears the name on disk is the one the entry meant, and never when the
// item, or a directory on its way, is a link. The check mode makes every
// decision a restore would make, opening the items as the restore would, and
// renames nothing: it keeps its planned renames in its own view of the disk.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/disk_view.h"
#include "engine/file_system.h"
#include "engine/model_facts.h"
#include "engine/outcomes.h"

struct NameEntry;

enum class RenameMode { Restore, Check, Spoil };

class Renamer {
public:
    Renamer(RenameMode mode, const fs::UpperCase& upper, const ModelFacts& facts);

    // `root` is the root of the backup file the entry came from; none when
    // the file named no root.
    RenameOutcome Attempt(const NameEntry& entry, bool isFile, std::size_t index, const std::string* root);
    // Before the retry sweep: a restore or spoil looks at the disk afresh (a
    // link whose target it renamed may show again); a check keeps its plan.
    void BeginRetries();

private:
    struct Root {
        std::vector<std::string> components;  // empty: not a usable root
        bool located = false;
        fs::Error locateError;
        fs::Location location;
    };
    struct Target {
        DirectoryState& directory;
        const std::string& path;         // the directory on disk
        const std::string& virtualPath;  // the entry's directory
        Root& root;
        bool isDirectoryEntry;
    };

    Root& RootFor(const std::string& text);
    std::string PathOnDisk(const std::string& directory, std::size_t& plannedLength) const;
    DirectoryState* PlannedState(const std::string& path, std::size_t plannedLength);
    void Plan(Target target, int index, const std::string& newName);
    RenameOutcome Restore(const NameEntry& entry, Target target, bool ambiguous);
    RenameOutcome Spoil(const NameEntry& entry, Target target, bool ambiguous);
    RenameOutcome Move(Target target, int index, const std::string& newName, bool viaTemporary);
    // What the disk and the view say once the item was renamed.
    RenameOutcome AfterRename(Target target, int index, const std::string& oldName, const std::string& newName,
                              bool viaTemporary);
    // Whether the item may be renamed at all; opens it into `handle`.
    bool MayRename(Target target, int index, fs::OpenItem& handle, RenameOutcome& refusal);
    bool LiesInPlace(Target target, RenameOutcome& refusal);
    void Locate(Target target);
    const DiskItem* StepBelow(const std::string& path, const std::string& name, fs::Error& listError);
    fs::Error RenameViaTemporary(fs::OpenItem& handle, Target target, const std::string& oldName,
                                 const std::string& newName, std::string& leftAs);

    const RenameMode mode;
    const fs::UpperCase& upper;
    const ModelFacts& facts;
    DiskView view;
    std::map<std::string, Root> roots;
    // The check's planned directory renames: the entry's path of a renamed
    // directory (upper case) and where that directory still is on disk.
    std::map<std::string, std::string> plannedMoves;
    // The paths on disk that the check's renames take away and where they
    // put files (upper case), and what such paths list: nothing, or a file.
    std::unordered_set<std::string> plannedAway, plannedFiles;
    DirectoryState goneDirectory, plannedFile;
};
