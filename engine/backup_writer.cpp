#include "engine/backup_writer.h"

#include <algorithm>

#include "engine/backup_line.h"
#include "engine/path_rules.h"

namespace {

// Written in pieces of this size: a write per line costs more than the walk
// spends on an item.
constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::size_t kCopyBlock = 1 << 20;

std::wstring FileNameOf(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A path as a message names it.
std::string Shown(const std::wstring& path) {
    std::string text;
    fs::FromWide(fs::kAnsiCodePage, path, text);
    return text;
}

// Whether a file holds an entry line a load would read. Reads only as far as
// the first one.
bool HoldsEntries(const std::wstring& path) {
    fs::ReadOnlyFile file;
    if (file.Open(path)) return true;  // cannot tell: treat it as precious
    SaveMarks marks;
    bool found = false;
    ReadBackupLines(file, [&](const BackupLine& line) {
        const BackupFields fields = SplitBackupLine(line.text);
        found = marks.Admit(line, fields) && IsEntryKind(fields.kind);
        return !found;
    });
    return found;
}

// A flushed copy of the file at `from`, written through `target`.
fs::Error CopyFile(const std::wstring& from, const std::wstring& to, fs::WriteFile& target, bool& readShort) {
    fs::ReadOnlyFile source;
    if (fs::Error error = source.Open(from)) return error;
    if (fs::Error error = target.Create(to)) return error;
    const std::uint64_t length = source.Length();
    std::string block(kCopyBlock, '\0');
    for (std::uint64_t offset = 0; offset < length;) {
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, length - offset)));
        const std::size_t got = source.ReadAt(offset, &block[0], block.size());
        if (got == 0) {
            readShort = true;
            return {fs::ErrorKind::Other, 0};
        }
        block.resize(got);
        if (fs::Error error = target.Append(block)) return error;
        offset += got;
    }
    fs::Error error = target.Flush();
    target.Close();
    return error;
}

}  // namespace

BackupWriter::~BackupWriter() {
    try {
        Discard();
    } catch (...) {
        // Nothing may leave a destructor; the next save removes what is left.
    }
}

bool BackupWriter::Begin(const std::wstring& chosen, FileMaker maker) {
    Clear();
    path = chosen;
    newPath = path + L".~new";
    keptPath = path + L".~bak";
    copyPath = path + L".bak";
    makeFile = std::move(maker);
    buffer.clear();
    written = 0;
    counts = {};
    if (paths::IsDeviceName(FileNameOf(path))) return Fail("Имя файла обозначает устройство, а не файл.");
    // What a killed save left; a file that cannot be removed makes the
    // creation below fail, and nothing is written over it.
    fs::Remove(newPath);
    fs::Remove(keptPath);
    file = makeFile();
    if (fs::Error error = file->Create(newPath)) return Fail(fs::DescribeError(error.code));
    newFileMade = true;
    buffer.reserve(kPieceSize + 4096);
    return true;
}

bool BackupWriter::WriteLine(std::string_view kind, std::string_view longName, std::string_view shortName,
                             std::string_view directory) {
    if (failed || !file) return false;
    AppendBackupLine(buffer, kind, longName, shortName, directory);
    counts.Count(kind);
    return buffer.size() < kPieceSize || WriteOut();
}

bool BackupWriter::WriteOut() {
    if (fs::Error error = file->Append(buffer)) return Fail(fs::DescribeError(error.code));
    written += buffer.size();
    buffer.clear();
    return true;
}

// The new file takes the name first, then the kept copy its own: a failure
// at the second step gives the previous file its name back.
bool BackupWriter::PutInPlace() {
    if (failed || !file) return false;
    AppendBackupLine(buffer, backup_words::kInfo, backup_words::kEnd, FormatEntryCounts(counts),
                     std::to_string(written + buffer.size()));
    if (!WriteOut()) return false;
    if (fs::Error error = file->Flush()) return Fail(fs::DescribeError(error.code));
    file.reset();
    if (!KeepPrevious()) return false;
    if (fs::Error error = fs::MoveReplacing(newPath, path))
        return Fail("Не удалось заменить файл '" + Shown(path) + "': " + fs::DescribeError(error.code));
    newFileMade = false;
    return !keptFileMade || PutKeptCopyInPlace();
}

// The previous file under the kept copy's temporary name: a second name of
// it where the volume has hard links, which needs no room, else a flushed
// copy.
bool BackupWriter::KeepPrevious() {
    if (!fs::FileExists(path)) return true;
    if (fs::FileExists(copyPath) && !HoldsEntries(path)) return true;
    std::unique_ptr<fs::WriteFile> kept = makeFile();
    const bool linked = !kept->CreateAsLink(keptPath, path);
    if (!linked) {
        bool readShort = false;
        const fs::Error error = CopyFile(path, keptPath, *kept, readShort);
        kept.reset();
        if (error) {
            fs::Remove(keptPath);
            return Fail("Не удалось сохранить прежний файл как '" + Shown(copyPath) +
                        "': " + (readShort ? std::string("он прочитан не полностью.") : fs::DescribeError(error.code)));
        }
    }
    keptFileMade = true;
    return true;
}

bool BackupWriter::PutKeptCopyInPlace() {
    keptFileMade = false;
    const fs::Error error = fs::MoveReplacing(keptPath, copyPath);
    if (!error) {
        keptCopy = copyPath;
        return true;
    }
    // The previous file takes its own name back, and the save fails with it.
    const bool putBack = !fs::MoveReplacing(keptPath, path);
    if (putBack)
        return Fail("Не удалось сохранить прежний файл как '" + Shown(copyPath) + "': " + fs::DescribeError(error.code));
    // Not even that: the new file stays, and the previous one under the name
    // it was kept under.
    keptCopy = keptPath;
    return true;
}

void BackupWriter::Discard() {
    file.reset();
    if (newFileMade) fs::Remove(newPath);
    if (keptFileMade) fs::Remove(keptPath);
    newFileMade = false;
    keptFileMade = false;
}

void BackupWriter::Clear() {
    Discard();
    failed = false;
    failureReason.clear();
    keptCopy.clear();
}

bool BackupWriter::Fail(const std::string& reason) {
    if (!failed) failureReason = reason;
    failed = true;
    return false;
}
