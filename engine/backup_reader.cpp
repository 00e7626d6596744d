// Cutting a backup file into lines and fields. Pure standard C++: it is also
// built for the host, where the fuzzer feeds it arbitrary bytes.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/backup_file.h"

namespace {

constexpr std::size_t kBlockSize = 1024;

// Offsets of the byte after every LF, then the file's length.
std::vector<std::uint64_t> FindLineBoundaries(ByteSource& source, std::uint64_t length) {
    std::vector<std::uint64_t> boundaries;
    char block[kBlockSize];
    std::uint64_t offset = 0;
    const std::uint64_t wholeBlocks = length / kBlockSize;
    auto scan = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (block[i] == '\n') boundaries.push_back(offset + i + 1);
        offset += count;
    };
    bool endedEarly = false;
    for (std::uint64_t n = 0; n < wholeBlocks; ++n) {
        std::size_t got = source.ReadAt(offset, block, kBlockSize);
        if (got == 0) {
            endedEarly = true;
            break;
        }
        scan(std::min(got, kBlockSize));
    }
    if (!endedEarly) {
        std::size_t rest = static_cast<std::size_t>(length - offset);
        if (rest > kBlockSize) rest = kBlockSize;
        if (rest > 0) scan(std::min(source.ReadAt(offset, block, rest), rest));
    }
    boundaries.push_back(length);
    return boundaries;
}

}  // namespace

void ReadBackupLines(ByteSource& source, const std::function<void(const std::string&)>& onLine) {
    const std::uint64_t length = source.Length();
    const std::vector<std::uint64_t> boundaries = FindLineBoundaries(source, length);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const std::uint64_t begin = boundaries[i];
        const std::uint64_t end = boundaries[i + 1];
        if (end <= begin) continue;
        std::string line;
        try {
            line.resize(static_cast<std::size_t>(end - begin));
        } catch (const std::bad_alloc&) {
            continue;  // a line we cannot hold is skipped, not a crash
        } catch (const std::length_error&) {
            continue;
        }
        std::size_t got = source.ReadAt(begin, &line[0], line.size());
        line.resize(std::min(got, line.size()));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        onLine(line);
    }
}

BackupFields SplitBackupLine(const std::string& line) {
    BackupFields fields;
    std::string* targets[3] = {&fields.kind, &fields.field2, &fields.field3};
    std::size_t start = 0;
    for (std::string* target : targets) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            *target = line.substr(start);
            return fields;
        }
        *target = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields.field4 = line.substr(start);
    return fields;
}

std::string FormatBackupLine(const std::string& kind, const std::string& field2, const std::string& field3,
                             const std::string& field4) {
    std::string line;
    line.reserve(kind.size() + field2.size() + field3.size() + field4.size() + 4);
    line += kind;
    line += '\t';
    line += field2;
    line += '\t';
    line += field3;
    line += '\t';
    line += field4;
    line += '\n';
    return line;
}
