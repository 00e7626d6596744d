#pragma once
// The engine: the model of a tree's names and the jobs on it (save, load,
// restore, spoil, and a check of what a restore would do). Strings are
// narrow bytes of the system's ANSI code page, but for entries marked UTF-8.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backup_line.h"
#include "engine/backup_writer.h"
#include "engine/file_system.h"
#include "engine/name_entry.h"
#include "engine/outcomes.h"

// Receives the engine's progress; implemented by the main dialog, the console
// program and the tests' owners, which override exactly these signatures.
// A report's arguments are the entry's own strings (or the scanned item's),
// valid during the call. What the engine's GetReportedIndex and, during
// OnRenameResult, GetRenameOutcome say holds only during the call too. The
// main window reads those two, and the entry itself through GetEntry, and
// ignores most of the arguments.
class NameBackupOwner {
public:
    virtual ~NameBackupOwner() = default;
    virtual void OnScanStarted() = 0;
    virtual void OnDirectoryScanned(const std::string& longName, const std::string& shortName,
                                    const std::string& directory, const std::string& fullPath, bool recorded) = 0;
    virtual void OnFileScanned(const std::string& longName, const std::string& shortName,
                               const std::string& directory, const std::string& fullPath, bool recorded) = 0;
    virtual void OnScanFinished() = 0;
    virtual void OnLoadStarted() = 0;
    virtual void OnEntryLoaded(const std::string& longName, const std::string& shortName,
                               const std::string& directory, bool isFile) = 0;
    virtual void OnLoadFinished() = 0;
    virtual void OnRenameResult(const std::string& longName, const std::string& shortName,
                                const std::string& directory, bool succeeded, bool isFile) = 0;
    // A save that did not put its file in place takes the entries it
    // reported out of the model again, right after this call and before
    // OnScanFinished: whatever refers to them must let go of them here.
    virtual void OnSaveDiscarded() {}
};

enum class RenameMode;

// What the last load found at the backup path. A backup file whose ninth
// line says that it ends with an end mark is complete when that mark is
// there and agrees with what precedes it, and incomplete (cut short or
// damaged) otherwise; one without that line (an older writer's) is a Backup.
enum class LoadStatus { NoFile, Unreadable, NotBackup, Backup, CompleteBackup, IncompleteBackup };

class NameBackup {
public:
    explicit NameBackup(NameBackupOwner* owner = nullptr);
    virtual ~NameBackup();
    NameBackup(const NameBackup&) = delete;
    NameBackup& operator=(const NameBackup&) = delete;

    void SetOwner(NameBackupOwner* owner);
    // Empties the model and forgets what every job found, as Load does before
    // it reads; also sets the root, the backup path and the subdirectories
    // back to their defaults, which Load keeps unless its file sets them.
    void Reset();

    // The root a save walks and a load reads, and the backup file. The
    // std::string forms are bytes of the ANSI code page: a path set in
    // UTF-16 that the code page cannot hold reads there with "?" for each
    // character it lacks, as the ANSI Root line holds it. The UTF-16 forms
    // are exact (after a load: from its Root8 line when the file has one).
    std::string GetRootDir() const;
    void SetRootDir(std::string rootDir);
    void SetRootDir(std::wstring rootDir);
    std::wstring GetRootDirWide() const;
    std::string GetBackupPath() const;
    void SetBackupPath(std::string backupPath);
    void SetBackupPath(std::wstring backupPath);
    std::wstring GetBackupPathWide() const;
    // Where the backup file's tree is now: Restore, Check and Spoil handle
    // every entry of the file's tree as if the file's Root were this folder
    // (relative: to the current directory), and nothing else. Empty: the
    // Root itself. Reset and Load clear it; Save does not use it.
    void SetTargetDir(std::wstring targetDir);
    const std::wstring& GetTargetDir() const;
    int GetDirCount() const;
    int GetFileCount() const;
    bool GetIncludeSubdirs() const;

    // The model, also between operations. During a report of an entry
    // (recorded, loaded or renamed), GetReportedIndex is its index in its
    // list; a loaded entry is already there, though not yet counted.
    std::size_t GetEntryCount(bool isFile) const;
    const NameEntry& GetEntry(bool isFile, std::size_t index) const;
    std::size_t GetReportedIndex() const;

    void Save(bool includeSubdirs);
    void Load();
    void Restore();
    void Spoil();
    // Makes every decision Restore would make now, and renames nothing.
    void Check();

    // Asked between reports, or from another thread (a console's Ctrl+C
    // handler): the running save, restore, spoil or check stops before its
    // next item.
    void RequestStop();
    bool WasStopped() const;

    // After a save: whether its file is in place. Only then do its entries
    // stay in the model; a save that was stopped or failed leaves the model,
    // the counters, the backup file and its ".bak" as they were before it.
    bool GetSaveInPlace() const;
    // After a save: the items it found but did not record, whether it failed
    // to write its file (and why), and where the previous file was kept.
    std::size_t GetNotSavedCount() const;
    const NotSavedItem& GetNotSaved(std::size_t index) const;
    bool GetWriteFailed() const;
    const std::string& GetWriteFailureReason() const;
    std::string GetKeptCopyPath() const;
    const std::wstring& GetKeptCopyPathWide() const;
    // After a load.
    LoadStatus GetLoadStatus() const;
    // During OnRenameResult: what became of the entry, and why.
    const RenameOutcome& GetRenameOutcome() const;

protected:
    // Once a save, when it cannot write its file: "Ошибка при записи в
    // файл." with the file and the reason. The engine shows nothing itself:
    // the main window's engine shows it in the program's box, tests count it.
    virtual void ShowWriteError(const std::string& text);
    // The file a save writes through; tests stand in for it.
    virtual std::unique_ptr<fs::WriteFile> NewBackupFile() const;

private:
    // A path in UTF-16, which the engine works with, and the ANSI bytes its
    // std::string callers set or read.
    struct PathForms {
        std::wstring wide;
        std::string ansi;
        void SetAnsi(std::string bytes);
        void SetWide(std::wstring text);
    };

    enum class ItemKind { Directory, File };
    // Entries from one load or one save, and the root of their tree.
    struct ModelPart {
        std::size_t firstDirectory, firstFile;
        bool hasRoot;
        RecordedRoot root;
    };

    // One directory of the walk and the listing it is read through. Its
    // items' lines are ANSI lines while every component of its path fits
    // them; its UTF-8 form is made when a line first needs it.
    struct ScanLevel {
        std::wstring path;
        std::string ansi;  // "?" for each character the code page lacks
        bool ansiLines = true;
        bool saved = true;  // false: below a directory the save could not record
        std::string utf8;
        std::unique_ptr<fs::DirectoryListing> listing;
    };
    // An item's names in UTF-8.
    struct Utf8Names {
        std::string name, alias;
    };
    // An item of the walk by its names in the ANSI code page ("?" for what
    // it lacks), and whether they fit the ANSI lines.
    struct ScanItem {
        const fs::ListedItem& listed;
        std::string name, alias;
        bool nameFits;  // in a directory's path, the name fits the ANSI lines
        bool ansiLine;  // both names fit the ANSI lines
    };
    // What a save may have to take back.
    struct ModelSize {
        std::size_t directories, files, parts;
        int dirCount, fileCount;
        bool includeSubdirs;
    };
    void ClearModel();
    ModelSize SizeNow() const;
    void ShrinkTo(const ModelSize& size);
    bool WriteBackup();
    std::string WriteErrorText() const;
    void ChooseSaveRoot();
    void ScanTree();
    static fs::Error OpenLevel(ScanLevel& level);
    void EnterLevel(std::vector<ScanLevel>& levels, const ScanItem& item, bool saved);
    void HandleItem(std::vector<ScanLevel>& levels, const fs::ListedItem& listed);
    bool NeedsNoLine(ItemKind kind, const ScanLevel& level, const ScanItem& item);
    void RecordItem(ItemKind kind, ScanLevel& level, const ScanItem& item);
    void RecordUtf8Item(ItemKind kind, ScanLevel& level, const ScanItem& item, const Utf8Names& names);
    void RecordEntry(ItemKind kind, std::string_view lineKind, NameEntry entry, const std::string& fullPath);
    static const std::string& Utf8Of(ScanLevel& level);
    bool IsNewBackupFile(const ScanLevel& level, const fs::ListedItem& listed) const;
    void NotSaved(ItemKind kind, ScanLevel& level, const ScanItem& item, Reason reason, unsigned long code = 0);
    void ReportScanned(ItemKind kind, const std::string& longName, const std::string& shortName,
                       const std::string& dir, const std::string& fullPath, bool recorded);
    void WriteHeader();
    void ParseLine(const BackupFields& fields);

    void RenameModel(RenameMode mode);
    const RecordedRoot* RootOf(bool isFile, std::size_t index) const;
    template <class Attempt, class BeginSweep>
    void RenamePass(bool isFile, std::vector<std::size_t>& failures, Attempt attempt, BeginSweep beginSweep);
    void ReportRename(bool isFile, std::size_t index, const RenameOutcome& outcome);

    int scanDepth = 0;
    int fileCount = 0;
    int dirCount = 0;
    NameBackupOwner* owner = nullptr;
    PathForms backupPath;
    PathForms rootDir;
    std::wstring targetDir;
    std::vector<NameEntry> files;
    std::vector<std::size_t> fileFailures;  // indices into files
    std::vector<NameEntry> directories;
    std::vector<std::size_t> directoryFailures;  // indices into directories
    bool includeSubdirs = true;

    std::vector<ModelPart> parts;
    // The last load's root in UTF-8, which stands in for its ANSI Root.
    bool hasRoot8 = false;
    std::string root8;
    std::size_t reportedIndex = 0;
    std::atomic<bool> stopRequested{false};
    bool stopped = false;
    bool saveInPlace = false;
    BackupWriter writer;
    std::vector<NotSavedItem> notSaved;
    std::string itemPath;  // the full path of the item a save records
    // The root of the running save as its entries name it: in the ANSI
    // lines' bytes when it fits them, else in UTF-8 (the Root8 line).
    RecordedRoot saveRoot;
    bool saveRootUsable = false;
    LoadStatus loadStatus = LoadStatus::NoFile;
    RenameOutcome outcome;
    fs::CaseFold fold;
};
