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
