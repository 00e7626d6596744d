#pragma once
// Judges the engine's rename passes against the in-memory disk, whatever the
// backup file said: every report equals what happened on disk, only the
// entry's own item inside the Root is renamed (never a link, never through
// one), nothing else moves or is lost, and a check renames nothing and
// decides as the restore after it. A broken rule aborts with its reason.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/name_backup.h"
#include "memory_disk.h"

enum class Pass { Restore, Spoil, Check };

class RenameJudge : public NameBackupOwner {
public:
    // `root`: the Root the loaded file named, or none. The engine must hold
    // the loaded model and the disk its fresh tree.
    RenameJudge(NameBackup& engine, const RecordedRoot* root);

    void Run(Pass pass);
    // A check, then a restore of the same disk.
    void CheckThenRestore();

    void OnScanStarted() override;
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override;
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                       bool) override;
    void OnScanFinished() override;
    void OnLoadStarted() override;
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override;
    void OnLoadFinished() override;
    void OnRenameResult(const std::string& longName, const std::string& shortName, const std::string& directory,
                        bool succeeded, bool isFile) override;

private:
    struct Decision {
        bool isFile;
        std::size_t index;
        RenameOutcome::Kind kind;
        Reason reason;
        // A name of the entry, or a directory on its way, is an alias the
        // disk gave during the pass, or the disk refused one of the entry's
        // renames: no check can foresee that.
        bool unforeseeable;
    };

    std::vector<Decision> RunPass(Pass pass);
    // An entry in UTF-16; `convertible` false when its bytes do not convert
    // exactly, which the rules refuse.
    struct WideEntry {
        std::wstring longName, shortName, directory;
        bool convertible;
    };
    static WideEntry Widen(const NameEntry& entry);

    // A spoil gives a directory on an entry's way that a killed pass left
    // under a temporary name its long name back before it goes on (during
    // that entry's attempt, whose report may come later, in the retries).
    bool IsRepair(const memory_disk::Rename& change) const;
    // What happened to each item since a point of the disk's log, but repairs.
    struct NetChange {
        int item;
        int fromParent, toParent;
        std::wstring fromName, toName;
    };
    std::vector<NetChange> ChangesSince(std::size_t first) const;
    void JudgeFailed(const RenameOutcome& outcome, std::size_t firstRename) const;
    void JudgeRenamed(const WideEntry& entry, bool isFile, std::size_t index, std::size_t firstRename);
    void JudgeAlreadyInPlace(const WideEntry& entry) const;
    // The directory in which the rules let the entry's item be renamed, or none.
    int RenamableDirectory(const WideEntry& entry, bool isFile, std::size_t index) const;
    // The entry's directory below the Root, by the names in the entry.
    std::wstring RelativeDirectory(const WideEntry& entry) const;
    bool NamesFreshAlias(const WideEntry& entry, std::size_t before) const;
    bool IsNeededName(const std::wstring& directory, const std::wstring& name) const;
    void JudgeDisk() const;

    NameBackup& engine;
    bool hasRoot;
    std::vector<std::wstring> rootComponents;
    int rootItem = memory_disk::kNone;  // where the Root really is
    std::vector<memory_disk::Item> original;
    std::vector<bool> ambiguous[2];  // by is-file
    // The temporary names of the directories on the entries' ways, and the
    // long names each stands for.
    std::multimap<std::wstring, std::wstring> repairs;

    Pass pass = Pass::Restore;
    std::size_t passStart = 0;    // the rename log's length when the pass began
    std::size_t renamesSeen = 0;  // ... at the last report
    std::size_t refusalsSeen = 0;  // the disk's refused renames at the last report
    std::vector<Decision> decisions;
    std::vector<int> reports[2];
};
