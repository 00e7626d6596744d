#include "engine/name_backup.h"

#include <algorithm>

#include "engine/backup_line.h"
#include "engine/backup_marks.h"
#include "engine/backup_reader.h"
#include "engine/model_facts.h"
#include "engine/path_rules.h"
#include "engine/renamer.h"

namespace {

const char kDefaultBackupPath[] = "Save.bkp";
const char kDefaultRootDir[] = "c:\\";

LoadStatus StatusOf(SaveMarks::Verdict verdict) {
    switch (verdict) {
    case SaveMarks::Verdict::Complete: return LoadStatus::CompleteBackup;
    case SaveMarks::Verdict::Incomplete: return LoadStatus::IncompleteBackup;
    default: return LoadStatus::Backup;
    }
}

}  // namespace

NameBackup::NameBackup(NameBackupOwner* owner) : owner(owner) {
    backupPath.SetAnsi(kDefaultBackupPath);
    rootDir.SetAnsi(kDefaultRootDir);
}

NameBackup::~NameBackup() = default;

void NameBackup::SetOwner(NameBackupOwner* newOwner) { owner = newOwner; }

// The settings go back to their defaults; a load keeps them.
void NameBackup::Reset() {
    ClearModel();
    includeSubdirs = true;
    backupPath.SetAnsi(kDefaultBackupPath);
    rootDir.SetAnsi(kDefaultRootDir);
}

// Everything the jobs before left: the entries, what the last save, load
// and pass found, and the target. A stop asked for is the next job's.
void NameBackup::ClearModel() {
    scanDepth = 0;
    fileCount = 0;
    dirCount = 0;
    targetDir.clear();
    files.clear();
    fileFailures.clear();
    directories.clear();
    directoryFailures.clear();
    parts.clear();
    hasRoot8 = false;
    root8.clear();
    reportedIndex = 0;
    stopped = false;
    saveInPlace = false;
    writer.Clear();
    notSaved.clear();
    itemPath.clear();
    loadStatus = LoadStatus::NoFile;
    outcome = RenameOutcome();
}

// Bytes that do not convert exactly keep their ANSI form; the UTF-16 one
// then holds what the code page makes of them.
void NameBackup::PathForms::SetAnsi(std::string bytes) {
    ansi = std::move(bytes);
    fs::ToWide(fs::kAnsiCodePage, ansi, wide);
}

void NameBackup::PathForms::SetWide(std::wstring text) {
    wide = std::move(text);
    fs::FromWide(fs::kAnsiCodePage, wide, ansi);
}

std::string NameBackup::GetRootDir() const { return rootDir.ansi; }
void NameBackup::SetRootDir(std::string dir) { rootDir.SetAnsi(std::move(dir)); }
void NameBackup::SetRootDir(std::wstring dir) { rootDir.SetWide(std::move(dir)); }
std::wstring NameBackup::GetRootDirWide() const { return rootDir.wide; }
std::string NameBackup::GetBackupPath() const { return backupPath.ansi; }
void NameBackup::SetBackupPath(std::string path) { backupPath.SetAnsi(std::move(path)); }
void NameBackup::SetBackupPath(std::wstring path) { backupPath.SetWide(std::move(path)); }
std::wstring NameBackup::GetBackupPathWide() const { return backupPath.wide; }

void NameBackup::SetTargetDir(std::wstring dir) {
    if (!dir.empty() && !paths::LooksAbsolute(dir)) dir = fs::FullPath(dir);
    // "X:\" is the drive's root, like "X:"; any other trailing separator goes.
    dir = paths::AsDirectory(std::move(dir));
    if (dir.size() > 2 && dir.back() == L'\\') dir.pop_back();
    targetDir = std::move(dir);
}

const std::wstring& NameBackup::GetTargetDir() const { return targetDir; }
int NameBackup::GetDirCount() const { return dirCount; }
int NameBackup::GetFileCount() const { return fileCount; }
bool NameBackup::GetIncludeSubdirs() const { return includeSubdirs; }
std::size_t NameBackup::GetEntryCount(bool isFile) const { return (isFile ? files : directories).size(); }
const NameEntry& NameBackup::GetEntry(bool isFile, std::size_t index) const {
    return (isFile ? files : directories)[index];
}
std::size_t NameBackup::GetReportedIndex() const { return reportedIndex; }

void NameBackup::RequestStop() { stopRequested = true; }
bool NameBackup::WasStopped() const { return stopped; }
std::size_t NameBackup::GetNotSavedCount() const { return notSaved.size(); }
const NotSavedItem& NameBackup::GetNotSaved(std::size_t index) const { return notSaved[index]; }
bool NameBackup::GetSaveInPlace() const { return saveInPlace; }
bool NameBackup::GetWriteFailed() const { return writer.Failed(); }
const std::string& NameBackup::GetWriteFailureReason() const { return writer.FailureReason(); }
std::string NameBackup::GetKeptCopyPath() const {
    std::string ansi;
    fs::FromWide(fs::kAnsiCodePage, writer.KeptCopy(), ansi);
    return ansi;
}
const std::wstring& NameBackup::GetKeptCopyPathWide() const { return writer.KeptCopy(); }
LoadStatus NameBackup::GetLoadStatus() const { return loadStatus; }
const RenameOutcome& NameBackup::GetRenameOutcome() const { return outcome; }

// ---- Load ---------------------------------------------------------------

void NameBackup::Load() {
    ClearModel();
    parts.assign(1, ModelPart{0, 0, false, {}});
    if (owner) owner->OnLoadStarted();
    fs::ReadOnlyFile file;
    if (fs::Error error = file.Open(backupPath.wide)) {
        if (error.kind != fs::ErrorKind::NotFound) loadStatus = LoadStatus::Unreadable;
    } else {
        loadStatus = LoadStatus::NotBackup;
        SaveMarks marks;
        ReadBackupLines(file, [&](const BackupLine& line) {
            const BackupFields fields = SplitBackupLine(line.text);
            if (marks.Admit(line, fields)) ParseLine(fields);
            return true;
        });
        if (loadStatus == LoadStatus::Backup) loadStatus = StatusOf(marks.Result());
    }
    if (hasRoot8) {
        // The exact root, where its bytes are UTF-8; the ANSI form stays the
        // Root line's, or is made from it when the file has none.
        std::wstring exact;
        if (fs::ToWide(fs::kUtf8CodePage, root8, exact)) {
            if (parts.back().hasRoot)
                rootDir.wide = std::move(exact);
            else
                rootDir.SetWide(std::move(exact));
        }
        parts.back().hasRoot = true;
        parts.back().root = RecordedRoot{root8, true};
    } else if (parts.back().hasRoot) {
        parts.back().root = RecordedRoot{rootDir.ansi, false};
    }
    if (owner) owner->OnLoadFinished();
}

void NameBackup::ParseLine(const BackupFields& fields) {
    // "Dir8" and "File8" hold their names in UTF-8.
    const bool utf8 = fields.kind == backup_words::kFile8 || fields.kind == backup_words::kDir8;
    const bool isFile = fields.kind == backup_words::kFile || fields.kind == backup_words::kFile8;
    const bool isDir = fields.kind == backup_words::kDir || fields.kind == backup_words::kDir8;
    if (isFile || isDir) {
        // In the list before the report, so that the owner can refer to it;
        // the counters below count it only after the report.
        std::vector<NameEntry>& list = isFile ? files : directories;
        list.push_back(NameEntry{std::string(fields.longName), std::string(fields.shortName),
                                 std::string(fields.directory), utf8});
        reportedIndex = list.size() - 1;
        const NameEntry& entry = list.back();
        if (owner) owner->OnEntryLoaded(entry.longName, entry.shortName, entry.directory, isFile);
    } else if (fields.kind == backup_words::kInfo) {
        loadStatus = LoadStatus::Backup;
        if (fields.Key() == backup_words::kRoot) {
            rootDir.SetAnsi(std::string(fields.Value()));
            parts.back().hasRoot = true;
        } else if (fields.Key() == backup_words::kRoot8) {
            root8 = std::string(fields.Value());
            hasRoot8 = true;
        } else if (fields.Key() == backup_words::kSubDir) {
            includeSubdirs = fields.Value() == "1";
        }
    }
    fileCount = static_cast<int>(files.size());
    dirCount = static_cast<int>(directories.size());
}

// ---- Restore, spoil and check -------------------------------------------

void NameBackup::Restore() { RenameModel(RenameMode::Restore); }
void NameBackup::Spoil() { RenameModel(RenameMode::Spoil); }
void NameBackup::Check() { RenameModel(RenameMode::Check); }

// Directories before files for a restore, so that their paths exist; files
// before directories for a spoil, while their paths still exist.
void NameBackup::RenameModel(RenameMode mode) {
    stopRequested = false;
    stopped = false;
    const ModelFacts facts(directories, files, fold);
    Renamer renamer(mode, fold, facts, targetDir);
    auto attempt = [&](bool isFile, std::size_t index) {
        return renamer.Attempt(GetEntry(isFile, index), isFile, index, RootOf(isFile, index));
    };
    auto beginSweep = [&](bool retries) { renamer.BeginSweep(retries); };
    const bool filesFirst = mode == RenameMode::Spoil;
    RenamePass(filesFirst, filesFirst ? fileFailures : directoryFailures, attempt, beginSweep);
    RenamePass(!filesFirst, filesFirst ? directoryFailures : fileFailures, attempt, beginSweep);
}

// The root of the file the entry came from: entries of a load share the
// loaded file's root, those of a save the root it scanned.
const RecordedRoot* NameBackup::RootOf(bool isFile, std::size_t index) const {
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (index >= (isFile ? part->firstFile : part->firstDirectory))
            return part->hasRoot ? &part->root : nullptr;
    }
    return nullptr;
}

// Backwards through the list, collecting failures; then backwards through
// the failures, which retries them in record order: every directory after
// its parent, so one retry sweep serves any depth. An item left under a
// temporary name is reported at once: a retry would not find it, and the
// report tells where it is.
template <class Attempt, class BeginSweep>
void NameBackup::RenamePass(bool isFile, std::vector<std::size_t>& failures, Attempt attempt, BeginSweep beginSweep) {
    failures.clear();
    beginSweep(false);
    const std::size_t count = GetEntryCount(isFile);
    for (std::size_t i = count; i-- > 0 && !stopped;) {
        if (stopRequested) {
            stopped = true;
            break;
        }
        RenameOutcome result = attempt(isFile, i);
        if (result.Succeeded() || !result.temporaryName.empty())
            ReportRename(isFile, i, result);
        else
            failures.push_back(i);
    }
    if (!failures.empty()) beginSweep(true);
    for (std::size_t k = failures.size(); k-- > 0 && !stopped;) {
        if (stopRequested) {
            stopped = true;
            break;
        }
        ReportRename(isFile, failures[k], attempt(isFile, failures[k]));
    }
    failures.clear();
}

void NameBackup::ReportRename(bool isFile, std::size_t index, const RenameOutcome& result) {
    reportedIndex = index;
    outcome = result;
    const NameEntry& entry = GetEntry(isFile, index);
    if (owner) owner->OnRenameResult(entry.longName, entry.shortName, entry.directory, result.Succeeded(), isFile);
}
