#include "engine/name_backup.h"

#include "engine/backup_file.h"
#include "engine/file_system.h"

namespace {

const char kDefaultBackupPath[] = "Save.bkp";
const char kDefaultRootDir[] = "c:\\";

// CON, PRN, AUX, NUL, COM1..9 and LPT1..9, with or without an extension,
// name devices rather than files.
bool IsDeviceName(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// A name that a rename may use: one plain component that cannot leave its
// directory or name a stream, a device pattern or a trimmed variant.
bool IsSafeComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20) return false;
        switch (c) {
        case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return false;
        default:
            break;
        }
    }
    char last = name.back();
    return last != '.' && last != ' ' && !IsDeviceName(name);
}

// An empty directory would make the paths relative to the current drive.
bool IsSafeEntry(const NameEntry& entry) {
    return !entry.directory.empty() && IsSafeComponent(entry.longName) && IsSafeComponent(entry.shortName);
}

std::string Join(const std::string& directory, const std::string& name) { return directory + "\\" + name; }

// The item is under its short name in its recorded directory: give it its
// long name back. The short-name path goes to the rename as it is; turning it
// into its all-short form first names the same item and costs as much as the
// rename itself.
bool RestoreEntry(const NameEntry& entry) {
    if (!IsSafeEntry(entry)) return false;
    return fs::MoveItem(Join(entry.directory, entry.shortName), Join(entry.directory, entry.longName));
}

bool SpoilEntry(const NameEntry& entry) {
    if (!IsSafeEntry(entry)) return false;
    return fs::MoveItemToAlias(Join(entry.directory, entry.longName), Join(entry.directory, entry.shortName));
}

}  // namespace

NameBackup::NameBackup(NameBackupOwner* owner)
    : owner(owner), backupPath(kDefaultBackupPath), rootDir(kDefaultRootDir) {}

NameBackup::~NameBackup() = default;

void NameBackup::SetOwner(NameBackupOwner* newOwner) { owner = newOwner; }

void NameBackup::Reset() {
    fileCount = 0;
    dirCount = 0;
    scanDepth = 0;
    includeSubdirs = true;
    backupPath = kDefaultBackupPath;
    rootDir = kDefaultRootDir;
    files.clear();
    fileFailures.clear();
    directories.clear();
    directoryFailures.clear();
}

std::string NameBackup::GetRootDir() const { return rootDir; }
void NameBackup::SetRootDir(std::string dir) { rootDir = std::move(dir); }
std::string NameBackup::GetBackupPath() const { return backupPath; }
void NameBackup::SetBackupPath(std::string path) { backupPath = std::move(path); }
int NameBackup::GetDirCount() const { return dirCount; }
int NameBackup::GetFileCount() const { return fileCount; }
bool NameBackup::GetIncludeSubdirs() const { return includeSubdirs; }
std::size_t NameBackup::GetEntryCount(bool isFile) const { return (isFile ? files : directories).size(); }
const NameEntry& NameBackup::GetEntry(bool isFile, std::size_t index) const {
    return (isFile ? files : directories)[index];
}
std::size_t NameBackup::GetReportedIndex() const { return reportedIndex; }

// ---- Save: the header, then the walk ------------------------------------

void NameBackup::Save(bool subdirs) {
    includeSubdirs = subdirs;
    if (fs::FileExists(backupPath)) fs::DeleteFileAt(backupPath);
    backupFile = std::make_unique<fs::AppendFile>();
    writeErrorShown = false;
    WriteHeader();
    ScanDirectory(rootDir, subdirs);
    backupFile.reset();
}

void NameBackup::WriteHeader() {
    DateStamp date;
    date.SetToday();
    TimeStamp time(0, 0, 0);
    time.SetNow();
    WriteLine("Info", "", "", "");
    WriteLine("Info", "Root", rootDir, "");
    WriteLine("Info", "SubDir", includeSubdirs ? "1" : "0", "");
    WriteLine("Info", "Date", date.Format("%Y.%M.%D"), "");
    WriteLine("Info", "Time", time.Format("%H:%M:%S"), "");
    WriteLine("Info", "", "", "");
    WriteLine("Info", "Long name", "Short name", "Root directory");
    WriteLine("Info", "", "", "");
}

// Each line is in the file before the next item is handled. A save that
// cannot write shows the error once, not once per line.
void NameBackup::WriteLine(const std::string& kind, const std::string& field2, const std::string& field3,
                           const std::string& field4) {
    if (!backupFile) return;
    if (!backupFile->IsOpen() && !backupFile->Open(backupPath)) {
        ReportWriteError();
        return;
    }
    FormatBackupLine(lineBuffer, kind, field2, field3, field4);
    if (!backupFile->Append(lineBuffer)) ReportWriteError();
}

void NameBackup::ReportWriteError() {
    if (writeErrorShown) return;
    writeErrorShown = true;
    ShowWriteError();
}

void NameBackup::ShowWriteError() { fs::ShowErrorBox("Ошибка при записи в файл.", "Внимание"); }

void NameBackup::ScanDirectory(const std::string& dir, bool subdirs) {
    includeSubdirs = subdirs;
    if (scanDepth == 0) {
        fileCount = 0;
        dirCount = 0;
        if (owner) owner->OnScanStarted();
    }
    ++scanDepth;
    {
        fs::DirectoryListing listing(dir);
        fs::FoundItem item;
        while (listing.IsOpen() && listing.Next(item)) {
            std::string fullPath = listing.FullPathOf(item.name);
            if (item.isDirectory && includeSubdirs) {
                RecordDirectory(fullPath, dir, item.name, item.alias);
                // A junction or link is recorded but not entered: a loop
                // must not make the walk endless.
                if (!item.isReparsePoint) ScanDirectory(fullPath, subdirs);
            } else {
                RecordFile(fullPath, dir, item.name, item.alias);
            }
        }
    }
    --scanDepth;
    if (scanDepth == 0 && owner) owner->OnScanFinished();
}

void NameBackup::RecordDirectory(const std::string& fullPath, const std::string& dir, const std::string& name,
                                 const std::string& alias) {
    RecordItem(ItemKind::Directory, fullPath, dir, name, alias);
}

void NameBackup::RecordFile(const std::string& fullPath, const std::string& dir, const std::string& name,
                            const std::string& alias) {
    RecordItem(ItemKind::File, fullPath, dir, name, alias);
}

// The short name comes from the enumeration's own record of the item (an
// empty alias: the name is its own short name). An item the ANSI functions
// cannot reach again is not recorded, as if its short path had failed: a
// name with "?" (a character outside the code page) or a path too long.
void NameBackup::RecordItem(ItemKind kind, const std::string& fullPath, const std::string& dir,
                            const std::string& name, const std::string& alias) {
    const bool isDirectory = kind == ItemKind::Directory;
    auto report = [&](const std::string& longName, const std::string& shortName, bool recorded) {
        if (!owner) return;
        if (isDirectory)
            owner->OnDirectoryScanned(longName, shortName, dir, fullPath, recorded);
        else
            owner->OnFileScanned(longName, shortName, dir, fullPath, recorded);
    };
    if (name.find('?') != std::string::npos || alias.find('?') != std::string::npos ||
        !fs::FitsAnsiPath(fullPath)) {
        report("", "", false);
        return;
    }
    const std::string& longName = name;
    const std::string& shortName = alias.empty() ? name : alias;
    if (alias.empty() || upperCase.Equal(longName, shortName)) {
        report(longName, shortName, false);
        return;
    }
    (isDirectory ? dirCount : fileCount) += 1;
    WriteLine(isDirectory ? "Dir" : "File", longName, shortName, dir);
    std::vector<NameEntry>& list = isDirectory ? directories : files;
    list.push_back(NameEntry{longName, shortName, dir});
    reportedIndex = list.size() - 1;
    report(longName, shortName, true);
}

// ---- Load ---------------------------------------------------------------

void NameBackup::Load() {
    fileCount = 0;
    dirCount = 0;
    files.clear();
    fileFailures.clear();
    directories.clear();
    directoryFailures.clear();
    if (owner) owner->OnLoadStarted();
    fs::ReadOnlyFile file;
    if (file.Open(backupPath)) ReadBackupLines(file, [this](std::string_view line) { ParseLine(line); });
    if (owner) owner->OnLoadFinished();
}

void NameBackup::ParseLine(std::string_view line) {
    BackupFields fields = SplitBackupLine(line);
    const bool isFile = fields.kind == "File";
    const bool isDir = fields.kind == "Dir";
    if (isFile || isDir) {
        // In the list before the report, so that the owner can refer to it;
        // the counters below count it only after the report.
        std::vector<NameEntry>& list = isFile ? files : directories;
        list.push_back(NameEntry{std::string(fields.field2), std::string(fields.field3), std::string(fields.field4)});
        reportedIndex = list.size() - 1;
        const NameEntry& entry = list.back();
        if (owner) owner->OnEntryLoaded(entry.longName, entry.shortName, entry.directory, isFile);
    } else if (fields.kind == "Info") {
        if (fields.field2 == "Root")
            rootDir = std::string(fields.field3);
        else if (fields.field2 == "SubDir")
            includeSubdirs = fields.field3 == "1";
    }
    fileCount = static_cast<int>(files.size());
    dirCount = static_cast<int>(directories.size());
}

// ---- Restore and spoil --------------------------------------------------

void NameBackup::Restore() {
    RenamePass(directories, directoryFailures, false, RestoreEntry);
    RenamePass(files, fileFailures, true, RestoreEntry);
}

void NameBackup::Spoil() {
    RenamePass(files, fileFailures, true, SpoilEntry);
    RenamePass(directories, directoryFailures, false, SpoilEntry);
}

// Backwards through the list, collecting failures; then backwards through
// the failures, which retries them in record order: every directory after
// its parent, so one retry sweep serves any depth.
void NameBackup::RenamePass(const std::vector<NameEntry>& list, std::vector<std::size_t>& failures, bool isFile,
                            RenameFunction rename) {
    failures.clear();
    for (std::size_t i = list.size(); i-- > 0;) {
        if (rename(list[i]))
            ReportRename(list, i, true, isFile);
        else
            failures.push_back(i);
    }
    for (std::size_t k = failures.size(); k-- > 0;) {
        const std::size_t i = failures[k];
        ReportRename(list, i, rename(list[i]), isFile);
    }
    failures.clear();
}

void NameBackup::ReportRename(const std::vector<NameEntry>& list, std::size_t index, bool succeeded, bool isFile) {
    reportedIndex = index;
    const NameEntry& entry = list[index];
    if (owner) owner->OnRenameResult(entry.longName, entry.shortName, entry.directory, succeeded, isFile);
}
