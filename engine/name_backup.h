#pragma once
// The engine: the model of a tree's names and the four jobs on it (save,
// load, restore, spoil). Strings are narrow ANSI bytes, passed unchanged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"

struct NameEntry {
    std::string longName, shortName, directory;
};

// Receives the engine's progress; implemented by the main dialog.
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
};

class NameBackup {
public:
    explicit NameBackup(NameBackupOwner* owner = nullptr);
    virtual ~NameBackup();
    NameBackup(const NameBackup&) = delete;
    NameBackup& operator=(const NameBackup&) = delete;

    void SetOwner(NameBackupOwner* owner);
    void Reset();

    std::string GetRootDir() const;
    void SetRootDir(std::string rootDir);
    std::string GetBackupPath() const;
    void SetBackupPath(std::string backupPath);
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

protected:
    // Shows "Ошибка при записи в файл."; tests override it to count the calls.
    virtual void ShowWriteError();

private:
    enum class ItemKind { Directory, File };

    void ScanDirectory(const std::string& dir, bool includeSubdirs);
    void RecordDirectory(const std::string& fullPath, const std::string& dir, const std::string& name,
                         const std::string& alias);
    void RecordFile(const std::string& fullPath, const std::string& dir, const std::string& name,
                    const std::string& alias);
    void RecordItem(ItemKind kind, const std::string& fullPath, const std::string& dir,
                    const std::string& name, const std::string& alias);
    void WriteHeader();
    void WriteLine(const std::string& kind, const std::string& field2, const std::string& field3,
                   const std::string& field4);
    void ReportWriteError();
    void ParseLine(std::string_view line);

    using RenameFunction = bool (*)(const NameEntry& entry);
    void RenamePass(const std::vector<NameEntry>& list, std::vector<std::size_t>& failures, bool isFile,
                    RenameFunction rename);
    void ReportRename(const std::vector<NameEntry>& list, std::size_t index, bool succeeded, bool isFile);

    int scanDepth = 0;
    int fileCount = 0;
    int dirCount = 0;
    NameBackupOwner* owner = nullptr;
    std::string backupPath;
    std::string rootDir;
    std::vector<NameEntry> files;
    std::vector<std::size_t> fileFailures;  // indices into files
    std::vector<NameEntry> directories;
    std::vector<std::size_t> directoryFailures;  // indices into directories
    bool includeSubdirs = true;
    std::size_t reportedIndex = 0;

    // The backup file stays open while a save writes it; one error box a save.
    std::unique_ptr<fs::AppendFile> backupFile;
    bool writeErrorShown = false;
    std::string lineBuffer;
    fs::UpperCaseComparer upperCase;
};
