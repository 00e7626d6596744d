// Save: the header, then a walk of the tree that records every item whose
// long name differs from its short name, and keeps what it could not record;
// then the file is put in place, or the save is taken back whole.
#include <memory>

#include "engine/backup_line.h"
#include "engine/date_time_stamps.h"
#include "engine/name_backup.h"
#include "engine/path_rules.h"

namespace {

const char kWriteError[] = "Ошибка при записи в файл.";

// An item's names as the ANSI lines hold them.
struct AnsiNames {
    std::string name, alias;
    bool exact;  // both survive the code page unchanged
};

AnsiNames AnsiNamesOf(const fs::ListedItem& item) {
    AnsiNames names;
    names.exact = fs::FromWide(fs::kAnsiCodePage, item.name, names.name) &&
                  fs::FromWide(fs::kAnsiCodePage, item.alias, names.alias);
    return names;
}

// Why an item cannot be recorded, or Reason::None. Only names that survive
// the code page, that every reader of the lines reaches as they are (no
// trailing dot or space), and that pass the rename passes' own checks are
// recorded, and a directory that fails is not entered: its contents could
// not be named.
Reason RefusalOf(const fs::ListedItem& item, const AnsiNames& names) {
    if (!names.exact) return Reason::OutsideCodePage;
    if (paths::HasControlCharacter(item.name) || paths::HasControlCharacter(item.alias))
        return Reason::ControlCharacter;
    if (!paths::IsSafeName(item.name) || paths::EndsInDotOrSpace(item.name) ||
        (!item.alias.empty() && (!paths::IsSafeName(item.alias) || paths::EndsInDotOrSpace(item.alias))))
        return Reason::UnsafeName;
    if (item.isLink) return Reason::Link;
    return Reason::None;
}

Reason ReasonOf(const fs::Error& error) {
    switch (error.kind) {
    case fs::ErrorKind::NotFound: return Reason::NotFound;
    case fs::ErrorKind::AccessDenied: return Reason::AccessDenied;
    case fs::ErrorKind::InUse: return Reason::InUse;
    case fs::ErrorKind::Unreachable: return Reason::Unreachable;
    default: return Reason::Unreadable;
    }
}

}  // namespace

// The save's entries join the model as the walk records them, so that the
// owner can refer to them; they stay only once the file is in place.
void NameBackup::Save(bool subdirs) {
    const ModelSize before = SizeNow();
    includeSubdirs = subdirs;
    stopRequested = false;
    stopped = false;
    saveInPlace = false;
    notSaved.clear();
    parts.push_back(ModelPart{directories.size(), files.size(), true, RecordedRoot{rootDir.ansi, false}});
    try {
        saveInPlace = WriteBackup();
    } catch (...) {
        writer.Discard();
        ShrinkTo(before);
        throw;
    }
    if (writer.Failed()) ShowWriteError(WriteErrorText());
    if (!saveInPlace) {
        writer.Discard();
        if (owner) owner->OnSaveDiscarded();
        ShrinkTo(before);
    }
    scanDepth = 0;
    if (owner) owner->OnScanFinished();
}

// True once the file is in place.
bool NameBackup::WriteBackup() {
    if (!writer.Begin(backupPath.wide, [this] { return NewBackupFile(); })) {
        fileCount = 0;
        dirCount = 0;
        if (owner) owner->OnScanStarted();
        return false;
    }
    WriteHeader();
    ScanTree(rootDir.ansi);
    return !stopped && writer.PutInPlace();
}

NameBackup::ModelSize NameBackup::SizeNow() const {
    return {directories.size(), files.size(), parts.size(), dirCount, fileCount, includeSubdirs};
}

void NameBackup::ShrinkTo(const ModelSize& size) {
    directories.erase(directories.begin() + static_cast<std::ptrdiff_t>(size.directories), directories.end());
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(size.files), files.end());
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(size.parts), parts.end());
    dirCount = size.dirCount;
    fileCount = size.fileCount;
    includeSubdirs = size.includeSubdirs;
    notSaved.clear();
    scanDepth = 0;
}

std::string NameBackup::WriteErrorText() const {
    return std::string(kWriteError) + "\n" + backupPath.ansi + "\n" + writer.FailureReason();
}

// Nine header lines: the eight every reader knows, and the line that says
// that the file ends with an end mark.
void NameBackup::WriteHeader() {
    using namespace backup_words;
    DateStamp date;
    date.SetToday();
    TimeStamp time(0, 0, 0);
    time.SetNow();
    writer.WriteLine(kInfo, "", "", "");
    writer.WriteLine(kInfo, kRoot, rootDir.ansi, "");
    writer.WriteLine(kInfo, kSubDir, includeSubdirs ? "1" : "0", "");
    writer.WriteLine(kInfo, kDate, date.Format("%Y.%M.%D"), "");
    writer.WriteLine(kInfo, kTime, time.Format("%H:%M:%S"), "");
    writer.WriteLine(kInfo, "", "", "");
    writer.WriteLine(kInfo, "Long name", "Short name", "Root directory");
    writer.WriteLine(kInfo, "", "", "");
    writer.WriteLine(kInfo, kFormat, kMarkedFormat, "");
}

void NameBackup::ShowWriteError(const std::string&) {}

std::unique_ptr<fs::WriteFile> NameBackup::NewBackupFile() const { return std::make_unique<fs::WriteFile>(); }

// Depth first, each directory before what it holds. The levels live on the
// heap, so no tree is too deep for the walk.
void NameBackup::ScanTree(const std::string& root) {
    fileCount = 0;
    dirCount = 0;
    if (owner) owner->OnScanStarted();
    std::vector<ScanLevel> levels;
    // Entries in the root name it in the engine's form: "X:" for a drive's root.
    const std::string top = paths::AsDirectory(root);
    if (!paths::IsAnsiRoot(top))
        NotSaved(ItemKind::Directory, root, "", "", Reason::UnsafeName);
    else
        EnterLevel(levels, top, top, "");
    fs::ListedItem item;
    std::vector<std::string> toEnter;
    while (!levels.empty() && !writer.Failed()) {
        if (stopRequested) {
            stopped = true;
            break;
        }
        if (!levels.back().listing->Next(item)) {
            levels.pop_back();
            continue;
        }
        toEnter.clear();
        HandleItem(levels.back().path, item, toEnter);
        // Entering adds a level: the directory's path is taken before.
        for (const std::string& sub : toEnter) {
            const std::string dir = levels.back().path;
            EnterLevel(levels, paths::Join(dir, sub), dir, sub);
        }
    }
    levels.clear();
}

// A directory that cannot be listed is not saved, and the walk goes on.
void NameBackup::EnterLevel(std::vector<ScanLevel>& levels, const std::string& dir, const std::string& parent,
                            const std::string& name) {
    std::wstring wide;
    fs::ToWide(fs::kAnsiCodePage, dir, wide);
    auto listing = std::make_unique<fs::DirectoryListing>(wide);
    if (!listing->IsOpen()) {
        NotSaved(ItemKind::Directory, parent, name, "", ReasonOf(listing->OpenError()), listing->OpenError().code);
        return;
    }
    levels.push_back(ScanLevel{dir, std::move(listing)});
    scanDepth = static_cast<int>(levels.size());
}

void NameBackup::HandleItem(const std::string& dir, const fs::ListedItem& item, std::vector<std::string>& toEnter) {
    const ItemKind kind = item.isDirectory && includeSubdirs ? ItemKind::Directory : ItemKind::File;
    const AnsiNames names = AnsiNamesOf(item);
    const Reason refusal = RefusalOf(item, names);
    if (refusal != Reason::None) {
        NotSaved(kind, dir, names.name, names.alias, refusal);
        ReportScanned(kind, "", "", dir, paths::Join(dir, names.name), false);
        return;
    }
    // An alias that is the name in another case is no short name of its own.
    RecordItem(kind, dir, names.name, fold.Equal(item.name, item.alias) ? std::string() : names.alias);
    if (kind == ItemKind::Directory) toEnter.push_back(names.name);
}

// The short name comes from the listing itself: an empty alias means the
// name is its own short name.
void NameBackup::RecordItem(ItemKind kind, const std::string& dir, const std::string& name, const std::string& alias) {
    const bool isDirectory = kind == ItemKind::Directory;
    // One buffer for every item's path: an allocation per item costs as much
    // as the rest of recording it.
    std::string& fullPath = itemPath;
    fullPath.assign(dir).append(1, '\\').append(name);
    const std::string& shortName = alias.empty() ? name : alias;
    // The save's own new file is no item of the tree: it takes another name
    // once it is complete.
    if (IsNewBackupFile(fullPath)) return;
    if (alias.empty()) {
        ReportScanned(kind, name, shortName, dir, fullPath, false);
        return;
    }
    // A failed write ends the walk, and the save with it.
    if (!writer.WriteLine(isDirectory ? backup_words::kDir : backup_words::kFile, name, shortName, dir)) return;
    (isDirectory ? dirCount : fileCount) += 1;
    std::vector<NameEntry>& list = isDirectory ? directories : files;
    list.push_back(NameEntry{name, shortName, dir});
    reportedIndex = list.size() - 1;
    ReportScanned(kind, name, shortName, dir, fullPath, true);
}

// Compared without case; only a path of the same length can be it.
bool NameBackup::IsNewBackupFile(const std::string& path) const {
    const std::wstring& newFile = writer.NewFilePath();
    if (path.size() != newFile.size()) return false;
    std::wstring wide;
    return fs::ToWide(fs::kAnsiCodePage, path, wide) && fold.Equal(wide, newFile);
}

void NameBackup::NotSaved(ItemKind kind, const std::string& dir, const std::string& longName,
                          const std::string& shortName, Reason reason, unsigned long code) {
    notSaved.push_back(NotSavedItem{longName, shortName, dir, kind == ItemKind::File, reason, code});
}

void NameBackup::ReportScanned(ItemKind kind, const std::string& longName, const std::string& shortName,
                               const std::string& dir, const std::string& fullPath, bool recorded) {
    if (!owner) return;
    if (kind == ItemKind::Directory)
        owner->OnDirectoryScanned(longName, shortName, dir, fullPath, recorded);
    else
        owner->OnFileScanned(longName, shortName, dir, fullPath, recorded);
}
