// Save: the header, then a walk of the tree that records every item whose
// long name differs from its short name, and keeps what it could not record;
// then the file is put in place, or the save is taken back whole.
#include <memory>

#include "engine/backup_line.h"
#include "engine/date_time_stamps.h"
#include "engine/failure_reason.h"
#include "engine/name_backup.h"
#include "engine/path_rules.h"

namespace {

const char kWriteError[] = "Ошибка при записи в файл.";

// An item of no name: what the rows of a root stand for.
const fs::ListedItem kNoItem{};

bool FitsAnsiLine(const fs::ListedItem& item, bool exact) {
    return exact && !paths::EndsInDotOrSpace(item.name) && !paths::EndsInDotOrSpace(item.alias);
}

// Why an item cannot be recorded, or Reason::None. Only names that pass the
// rename passes' own checks are recorded; a link is never entered, since
// what it holds lies elsewhere.
Reason RefusalOf(const fs::ListedItem& item) {
    if (paths::HasControlCharacter(item.name) || paths::HasControlCharacter(item.alias))
        return Reason::ControlCharacter;
    if (!paths::IsSafeName(item.name) || (!item.alias.empty() && !paths::IsSafeName(item.alias)))
        return Reason::UnsafeName;
    if (item.isLink) return Reason::Link;
    return Reason::None;
}

// An item's names in UTF-8; false when they have none (a lone surrogate).
template <class Names>
bool Utf8NamesOf(const fs::ListedItem& item, Names& names) {
    return fs::FromWide(fs::kUtf8CodePage, item.name, names.name) &&
           fs::FromWide(fs::kUtf8CodePage, item.alias, names.alias);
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
    ChooseSaveRoot();
    parts.push_back(ModelPart{directories.size(), files.size(), true, saveRoot});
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
    ScanTree();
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
    // A root the ANSI lines cannot name exactly: the Root line holds it with
    // "?" for what the code page lacks, which names no other folder.
    if (saveRoot.utf8 && saveRootUsable) writer.WriteLine(kInfo, kRoot8, saveRoot.text, "");
}

void NameBackup::ShowWriteError(const std::string&) {}

std::unique_ptr<fs::WriteFile> NameBackup::NewBackupFile() const { return std::make_unique<fs::WriteFile>(); }

// The root as the save's lines name it: its ANSI bytes where it fits the
// ANSI lines, else UTF-8 and a Root8 line; a root that is no usable path,
// or has no UTF-8 form, is not walked.
void NameBackup::ChooseSaveRoot() {
    saveRootUsable = paths::IsSaveRoot(rootDir.wide);
    std::string back;
    if (paths::IsAnsiRoot(rootDir.ansi) && fs::FromWide(fs::kAnsiCodePage, rootDir.wide, back) &&
        back == rootDir.ansi) {
        saveRoot = RecordedRoot{rootDir.ansi, false};
    } else {
        saveRoot = RecordedRoot{std::string(), true};
        fs::FromWide(fs::kUtf8CodePage, rootDir.wide, saveRoot.text);
    }
}

// Depth first, each directory before what it holds. The levels live on the
// heap, so no tree is too deep for the walk.
void NameBackup::ScanTree() {
    fileCount = 0;
    dirCount = 0;
    if (owner) owner->OnScanStarted();
    std::vector<ScanLevel> levels;
    // Entries in the root name it in the engine's form: "X:" for a drive's root.
    ScanLevel top;
    top.path = paths::AsDirectory(rootDir.wide);
    top.ansi = paths::AsDirectory(rootDir.ansi);
    top.ansiLines = !saveRoot.utf8;
    const ScanItem root{kNoItem, "", "", true, true};
    if (!saveRootUsable) {
        NotSaved(ItemKind::Directory, top, root, Reason::UnsafeName);
    } else if (fs::Error error = OpenLevel(top)) {
        NotSaved(ItemKind::Directory, top, root, ReasonOf(error, Reason::Unreadable), error.code);
    } else {
        levels.push_back(std::move(top));
        scanDepth = 1;
    }
    fs::ListedItem item;
    while (!levels.empty() && !writer.Failed()) {
        if (stopRequested) {
            stopped = true;
            break;
        }
        if (!levels.back().listing->Next(item)) {
            levels.pop_back();
            continue;
        }
        HandleItem(levels, item);
    }
    levels.clear();
}

fs::Error NameBackup::OpenLevel(ScanLevel& level) {
    level.listing = std::make_unique<fs::DirectoryListing>(level.path);
    return level.listing->IsOpen() ? fs::Error() : level.listing->OpenError();
}

// A directory that cannot be listed is not saved, and the walk goes on; one
// that is not saved itself already has its row.
void NameBackup::EnterLevel(std::vector<ScanLevel>& levels, const ScanItem& item, bool saved) {
    ScanLevel& parent = levels.back();
    ScanLevel next;
    next.path = paths::Join(parent.path, item.listed.name);
    next.ansi = paths::Join(parent.ansi, item.name);
    next.ansiLines = parent.ansiLines && item.nameFits;
    next.saved = saved;
    if (fs::Error error = OpenLevel(next)) {
        if (saved) NotSaved(ItemKind::Directory, parent, item, ReasonOf(error, Reason::Unreadable), error.code);
        return;
    }
    levels.push_back(std::move(next));
    scanDepth = static_cast<int>(levels.size());
}

// Below a directory the save could not record, every item is listed as not
// saved, and the walk goes on through it.
void NameBackup::HandleItem(std::vector<ScanLevel>& levels, const fs::ListedItem& listed) {
    ScanLevel& level = levels.back();
    const ItemKind kind = listed.isDirectory && includeSubdirs ? ItemKind::Directory : ItemKind::File;
    ScanItem item{listed, {}, {}, false, false};
    const bool exact = fs::FromWide(fs::kAnsiCodePage, listed.name, item.name) &&
                       fs::FromWide(fs::kAnsiCodePage, listed.alias, item.alias);
    item.nameFits = exact && !paths::EndsInDotOrSpace(listed.name);
    item.ansiLine = FitsAnsiLine(listed, exact);
    Reason refusal = RefusalOf(listed);
    Utf8Names utf8;
    const bool inUtf8 = !level.ansiLines || !item.ansiLine;
    if (refusal == Reason::None && inUtf8 && !Utf8NamesOf(listed, utf8)) refusal = Reason::OutsideCodePage;
    if (refusal == Reason::None && !level.saved) refusal = Reason::InUnsavedDirectory;
    if (refusal != Reason::None) {
        NotSaved(kind, level, item, refusal);
        ReportScanned(kind, "", "", level.ansi, paths::Join(level.ansi, item.name), false);
        if (kind == ItemKind::Directory && refusal != Reason::Link) EnterLevel(levels, item, false);
        return;
    }
    if (inUtf8)
        RecordUtf8Item(kind, level, item, utf8);
    else
        RecordItem(kind, level, item);
    if (kind == ItemKind::Directory) EnterLevel(levels, item, true);
}

// The short name comes from the listing itself: an empty alias means the
// name is its own short name, and an alias that is the name in another case
// is no short name of its own. Such an item needs no line.
bool NameBackup::NeedsNoLine(ItemKind kind, const ScanLevel& level, const ScanItem& item) {
    const fs::ListedItem& listed = item.listed;
    if (!listed.alias.empty() && !fold.Equal(listed.name, listed.alias)) return false;
    std::string& fullPath = itemPath;
    fullPath.assign(level.ansi).append(1, '\\').append(item.name);
    ReportScanned(kind, item.name, listed.alias.empty() ? item.name : item.alias, level.ansi, fullPath, false);
    return true;
}

void NameBackup::RecordItem(ItemKind kind, ScanLevel& level, const ScanItem& item) {
    if (IsNewBackupFile(level, item.listed) || NeedsNoLine(kind, level, item)) return;
    // One buffer for every item's path: an allocation per item costs as much
    // as the rest of recording it.
    std::string& fullPath = itemPath;
    fullPath.assign(level.ansi).append(1, '\\').append(item.name);
    RecordEntry(kind, kind == ItemKind::Directory ? backup_words::kDir : backup_words::kFile,
                NameEntry{item.name, item.alias, level.ansi, false}, fullPath);
}

// Names the ANSI lines cannot hold exactly, in UTF-8, the item's directory
// too.
void NameBackup::RecordUtf8Item(ItemKind kind, ScanLevel& level, const ScanItem& item, const Utf8Names& names) {
    if (IsNewBackupFile(level, item.listed) || NeedsNoLine(kind, level, item)) return;
    const std::string& directory = Utf8Of(level);
    std::string& fullPath = itemPath;
    fullPath.assign(directory).append(1, '\\').append(names.name);
    RecordEntry(kind, kind == ItemKind::Directory ? backup_words::kDir8 : backup_words::kFile8,
                NameEntry{names.name, names.alias, directory, true}, fullPath);
}

void NameBackup::RecordEntry(ItemKind kind, std::string_view lineKind, NameEntry entry, const std::string& fullPath) {
    // A failed write ends the walk, and the save with it.
    if (!writer.WriteLine(lineKind, entry.longName, entry.shortName, entry.directory)) return;
    const bool isDirectory = kind == ItemKind::Directory;
    (isDirectory ? dirCount : fileCount) += 1;
    std::vector<NameEntry>& list = isDirectory ? directories : files;
    list.push_back(std::move(entry));
    reportedIndex = list.size() - 1;
    const NameEntry& recorded = list.back();
    ReportScanned(kind, recorded.longName, recorded.shortName, recorded.directory, fullPath, true);
}

const std::string& NameBackup::Utf8Of(ScanLevel& level) {
    if (level.utf8.empty()) fs::FromWide(fs::kUtf8CodePage, level.path, level.utf8);
    return level.utf8;
}

// The save's own new file is no item of the tree: it takes another name once
// it is complete. Compared without case; only a path of the same length can
// be it.
bool NameBackup::IsNewBackupFile(const ScanLevel& level, const fs::ListedItem& listed) const {
    const std::wstring& newFile = writer.NewFilePath();
    if (level.path.size() + 1 + listed.name.size() != newFile.size()) return false;
    return fold.Equal(paths::Join(level.path, listed.name), newFile);
}

// Rows name the item as exactly as its entry would: in ANSI bytes where it
// fits the ANSI lines, else in UTF-8.
void NameBackup::NotSaved(ItemKind kind, ScanLevel& level, const ScanItem& item, Reason reason, unsigned long code) {
    NotSavedItem row;
    row.isFile = kind == ItemKind::File;
    row.reason = reason;
    row.systemCode = code;
    if (level.ansiLines && item.ansiLine) {
        row.longName = item.name;
        row.shortName = item.alias;
        row.directory = level.ansi;
    } else {
        fs::FromWide(fs::kUtf8CodePage, item.listed.name, row.longName);
        fs::FromWide(fs::kUtf8CodePage, item.listed.alias, row.shortName);
        row.directory = Utf8Of(level);
        row.utf8 = true;
    }
    notSaved.push_back(std::move(row));
}

void NameBackup::ReportScanned(ItemKind kind, const std::string& longName, const std::string& shortName,
                               const std::string& dir, const std::string& fullPath, bool recorded) {
    if (!owner) return;
    if (kind == ItemKind::Directory)
        owner->OnDirectoryScanned(longName, shortName, dir, fullPath, recorded);
    else
        owner->OnFileScanned(longName, shortName, dir, fullPath, recorded);
}
