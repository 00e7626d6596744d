// Cutting a backup file into lines. Pure standard C++: it is also built for
// the host, where the fuzzer feeds it arbitrary bytes.
#include "engine/backup_reader.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Gathers the bytes of the line being read across blocks; a line too long to
// hold is dropped whole, so memory stays bounded by what can be held.
class LineAssembler {
public:
    explicit LineAssembler(const std::function<bool(const BackupLine&)>& onLine) : onLine(onLine) {}

    bool WantsMore() const { return !done; }

    // Bytes up to an LF end the current line; `end` is the LF's offset in the file.
    void EndLine(const char* bytes, std::size_t count, std::uint64_t end) {
        if (!started) {
            started = true;  // the text before the first LF is never read
        } else if (!dropped) {
            if (pending.empty()) {
                Hand(std::string_view(bytes, count), end - count, true);
            } else if (Append(bytes, count)) {
                Hand(pending, end - pending.size(), true);
            }
        }
        pending.clear();
        dropped = false;
    }
    void Continue(const char* bytes, std::size_t count) {
        if (started && !dropped) Append(bytes, count);
    }
    // A last line without its LF runs to the end of the file.
    void Finish(std::uint64_t end) {
        if (started && !dropped && !pending.empty()) Hand(pending, end - pending.size(), false);
    }

private:
    void Hand(std::string_view text, std::uint64_t offset, bool ended) {
        if (!done) done = !onLine(BackupLine{text, offset, ended});
    }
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

    const std::function<bool(const BackupLine&)>& onLine;
    std::string pending;
    bool started = false;
    bool dropped = false;
    bool done = false;
};

}  // namespace

// One pass over the file in large blocks.
void ReadBackupLines(ByteSource& source, const std::function<bool(const BackupLine&)>& onLine) {
    const std::uint64_t length = source.Length();
    std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(length, source.BlockSize())));
    LineAssembler lines(onLine);
    std::uint64_t offset = 0;
    while (offset < length && lines.WantsMore()) {
        std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length - offset, block.size()));
        std::size_t got = std::min(source.ReadAt(offset, block.data(), wanted), wanted);
        if (got == 0) break;  // a read error ends the file here
        const char* begin = block.data();
        const char* end = begin + got;
        for (const char* lf; lines.WantsMore() && (lf = std::find(begin, end, '\n')) != end; begin = lf + 1)
            lines.EndLine(begin, static_cast<std::size_t>(lf - begin), offset + static_cast<std::uint64_t>(lf - block.data()));
        lines.Continue(begin, static_cast<std::size_t>(end - begin));
        offset += got;
    }
    lines.Finish(offset);
}
