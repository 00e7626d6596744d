#include "engine/backup_writer.h"

#include <algorithm>
#include <vector>

#include "engine/backup_line.h"
#include "engine/path_rules.h"

namespace {

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a file holds an entry line a load would read: a "Dir" or "File"
// line after the first line. Reads only as far as the first one.
bool HoldsEntries(const std::string& path) {
    fs::ReadOnlyFile file;
    if (file.Open(path)) return true;  // cannot tell: treat it as precious
    const std::string markers[] = {"\nDir\t", "\nFile\t"};
    const std::uint64_t length = file.Length();
    std::vector<char> block(1 << 16);
    std::string window;
    for (std::uint64_t offset = 0; offset < length;) {
        std::size_t got = file.ReadAt(offset, block.data(), block.size());
        if (got == 0) return true;
        // Keep the tail of the previous block so a marker across the edge counts.
        window.erase(0, window.size() > 5 ? window.size() - 5 : 0);
        window.append(block.data(), got);
        for (const std::string& marker : markers)
            if (window.find(marker) != std::string::npos) return true;
        offset += got;
    }
    return false;
}

}  // namespace

bool BackupWriter::Begin(const std::string& path, std::unique_ptr<fs::WriteFile> newFile) {
    file = std::move(newFile);
    written = 0;
    failed = false;
    failureReason.clear();
    keptCopy.clear();
    if (paths::IsDeviceName(FileNameOf(path))) return Fail("Имя файла обозначает устройство, а не файл.");
    if (!KeepPrevious(path)) return false;
    if (fs::Error error = file->Create(path)) return Fail(fs::DescribeError(error.code));
    return true;
}

bool BackupWriter::KeepPrevious(const std::string& path) {
    if (!fs::FileExists(path)) return true;
    const std::string copy = path + ".bak";
    if (fs::FileExists(copy) && !HoldsEntries(path)) return true;
    if (fs::Error error = fs::CopyReplacing(path, copy))
        return Fail("Не удалось сохранить прежний файл как '" + copy + "': " + fs::DescribeError(error.code));
    keptCopy = copy;
    return true;
}

bool BackupWriter::WriteLine(const std::string& kind, const std::string& longName, const std::string& shortName,
                             const std::string& directory) {
    if (failed || !file || !file->IsOpen()) return false;
    FormatBackupLine(line, kind, longName, shortName, directory);
    if (fs::Error error = file->Append(line)) {
        // A part of the line may be in: cut back to the last whole line.
        file->CutTo(written);
        return Fail(fs::DescribeError(error.code));
    }
    written += line.size();
    return true;
}

void BackupWriter::End() { file.reset(); }

bool BackupWriter::Fail(const std::string& reason) {
    if (!failed) failureReason = reason;
    failed = true;
    return false;
}
