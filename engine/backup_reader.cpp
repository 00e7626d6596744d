// Cutting a backup file into lines and fields. Pure standard C++: it is also
// built for the host, where the fuzzer feeds it arbitrary bytes.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/backup_file.h"

namespace {

// Gathers the bytes of the line being read across blocks; a line too long to
// hold is dropped whole, so memory stays bounded by what can be held.
class LineAssembler {
public:
    explicit LineAssembler(const std::function<void(std::string_view)>& onLine) : onLine(onLine) {}

    // Bytes up to an LF end the current line.
    void EndLine(const char* bytes, std::size_t count) {
        if (!started) {
            started = true;  // the text before the first LF is never read
        } else if (!dropped) {
            if (pending.empty()) {
                onLine(std::string_view(bytes, count));
            } else if (Append(bytes, count)) {
                onLine(pending);
            }
        }
        pending.clear();
        dropped = false;
    }
    void Continue(const char* bytes, std::size_t count) {
        if (started && !dropped) Append(bytes, count);
    }
    // A last line without its LF runs to the end of the file.
    void Finish() {
        if (started && !dropped && !pending.empty()) onLine(pending);
    }

private:
    bool Append(const char* bytes, std::size_t count) {
        try {
            pending.append(bytes, count);
            return true;
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        std::string().swap(pending);
        dropped = true;
        return false;
    }

    const std::function<void(std::string_view)>& onLine;
    std::string pending;
    bool started = false;
    bool dropped = false;
};

}  // namespace

// One pass over the file in large blocks.
void ReadBackupLines(ByteSource& source, const std::function<void(std::string_view)>& onLine) {
    const std::uint64_t length = source.Length();
    std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(length, source.BlockSize())));
    LineAssembler lines(onLine);
    for (std::uint64_t offset = 0; offset < length;) {
        std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length - offset, block.size()));
        std::size_t got = std::min(source.ReadAt(offset, block.data(), wanted), wanted);
        if (got == 0) break;  // a read error ends the file here
        const char* begin = block.data();
        const char* end = begin + got;
        for (const char* lf; (lf = std::find(begin, end, '\n')) != end; begin = lf + 1)
            lines.EndLine(begin, static_cast<std::size_t>(lf - begin));
        lines.Continue(begin, static_cast<std::size_t>(end - begin));
        offset += got;
    }
    lines.Finish();
}

BackupFields SplitBackupLine(std::string_view line) {
    BackupFields fields;
    std::string_view* targets[3] = {&fields.kind, &fields.field2, &fields.field3};
    std::size_t start = 0;
    for (std::string_view* target : targets) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            *target = line.substr(start);
            return fields;
        }
        *target = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields.field4 = line.substr(start);
    return fields;
}

void FormatBackupLine(std::string& line, const std::string& kind, const std::string& field2,
                      const std::string& field3, const std::string& field4) {
    line.clear();
    line.reserve(kind.size() + field2.size() + field3.size() + field4.size() + 4);
    line += kind;
    line += '\t';
    line += field2;
    line += '\t';
    line += field3;
    line += '\t';
    line += field4;
    line += '\n';
}

std::string FormatBackupLine(const std::string& kind, const std::string& field2, const std::string& field3,
                             const std::string& field4) {
    std::string line;
    FormatBackupLine(line, kind, field2, field3, field4);
    return line;
}
