// Cutting bytes into lines, whatever sizes the reads come back in.
#include <doctest.h>

#include <random>

#include "engine/backup_line.h"
#include "engine/backup_reader.h"

namespace {

// Bytes in memory that hand out at most `limit` bytes a read, as a pipe or
// a slow medium might.
class MemorySource : public ByteSource {
public:
    // `limit` has to be above 0, or a read inside the bytes would return 0 just like one past
    // their end.
    MemorySource(std::string bytes, std::size_t limit) : bytes(std::move(bytes)), limit(limit) {}
    std::uint64_t Length() override { return bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        if (offset >= bytes.size()) return 0;
        // With 10 bytes, a limit of 3 and a read of 100 at offset 8, the smallest of 100, 3 and 2
        // is taken, so 2 bytes come back.
        std::size_t n = std::min({size, limit, bytes.size() - static_cast<std::size_t>(offset)});
        bytes.copy(buffer, n, static_cast<std::size_t>(offset));
        return n;
    }

private:
    std::string bytes;
    std::size_t limit;
};

// The lines read; each one's offset and end must say where it stands in the bytes.
std::vector<std::string> Read(const std::string& bytes, std::size_t limit = 1 << 30) {
    MemorySource source(bytes, limit);
    std::vector<std::string> lines;
    // The callback keeps a string of its own for each line and returns true to go on to the next.
    ReadBackupLines(source, [&](const BackupLine& line) {
        lines.emplace_back(line.text);
        // Stops the test here if the line reaches past the bytes, before the comparisons below
        // index into them.
        REQUIRE(line.offset + line.text.size() <= bytes.size());
        CHECK(bytes.compare(static_cast<std::size_t>(line.offset), line.text.size(), line.text) == 0);
        CHECK(line.offset > 0);
        // The first line is never handed over, so each line given has the LF of the one before it
        // right in front.
        CHECK(bytes[static_cast<std::size_t>(line.offset) - 1] == '\n');
        const std::size_t end = static_cast<std::size_t>(line.offset) + line.text.size();
        // In "first\nsecond" the second line ends at 12, the size, so `ended` must be false; with
        // one more LF it must be true.
        CHECK(line.ended == (end < bytes.size()));
        return true;
    });
    return lines;
}

// The rules said plainly: every LF ends a line; the first line and an empty
// remainder after the last LF are not lines.
std::vector<std::string> Reference(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t first = bytes.find('\n');
    if (first == std::string::npos) return lines;
    std::size_t start = first + 1;
    // An LF as the last byte puts `start` at the size, so no empty line follows it. "a\nb\n\nc"
    // gives "b", "" and "c".
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) lf = bytes.size();
        lines.push_back(bytes.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

}  // namespace

TEST_CASE("line boundaries") {
    using Lines = std::vector<std::string>;
    CHECK(Read("").empty());
    CHECK(Read("no line end").empty());
    CHECK(Read("first\n").empty());
    CHECK(Read("first\nsecond") == Lines{"second"});
    CHECK(Read("first\nsecond\n") == Lines{"second"});
    CHECK(Read("first\n\n\nlast\n") == Lines{"", "", "last"});
    CHECK(Read("\nA\r\nB\r\n") == Lines{"A\r", "B\r"});
    // The length of 12 is given because the NUL would otherwise end the literal early.
    CHECK(Read(std::string("\nnul\0inside\n", 12)) == Lines{std::string("nul\0inside", 10)});
}

// The line on which the callback returns false has already been taken; "fourth" must not come,
// although it is whole. Reads of 3 bytes make the lines span several reads.
TEST_CASE("the reading ends when the reader is told to stop") {
    MemorySource source("first\nsecond\nthird\nfourth\n", 3);
    std::vector<std::string> lines;
    ReadBackupLines(source, [&](const BackupLine& line) {
        lines.emplace_back(line.text);
        return lines.size() < 2;
    });
    CHECK(lines == std::vector<std::string>{"second", "third"});
}

TEST_CASE("reads of any size give the same lines") {
    // A fixed seed, so a round that fails comes up again with the same bytes and limit.
    std::mt19937 random(20261220);
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        std::size_t length = random() % 3000;
        for (std::size_t i = 0; i < length; ++i) {
            unsigned pick = random() % 10;
            // Two in ten are LF and two in ten TAB, which makes empty and very short lines common;
            // the rest may be any byte, NUL and CR included.
            bytes += pick < 2 ? '\n' : pick < 4 ? '\t' : static_cast<char>(random() % 256);
        }
        std::size_t limit = 1 + random() % 64;
        CAPTURE(round);
        CAPTURE(limit);
        CHECK(Read(bytes, limit) == Reference(bytes));
    }
}

TEST_CASE("lines that cross the reader's large blocks are whole") {
    // Grows past 3 MiB with names of 0 to 4999 bytes, taken from the size so far: the first has 7,
    // the length of the header line.
    std::string bytes = "header\n";
    while (bytes.size() < (3u << 20)) bytes += "File\t" + std::string(bytes.size() % 5000, 'n') + "\tS\tD\n";
    // Ends the data without an LF, so the remainder after the last block must be handed over too.
    bytes += "Dir\tlast without LF";
    CHECK(Read(bytes) == Reference(bytes));
}

// Only the first three TABs divide a line. Later ones belong to the directory, and missing fields
// are empty rather than an error.
TEST_CASE("fields") {
    struct Case {
        const char* line;
        const char* kind;
        const char* longName;
        const char* shortName;
        const char* directory;
    };
    const Case cases[] = {
        {"File\ta\tb\tc", "File", "a", "b", "c"},
        {"File\ta\tb\tc\td\te", "File", "a", "b", "c\td\te"},
        {"Dir\t\t\t", "Dir", "", "", ""},
        {"Dir\tonly", "Dir", "only", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        BackupFields f = SplitBackupLine(c.line);
        CHECK(f.kind == c.kind);
        CHECK(f.longName == c.longName);
        CHECK(f.shortName == c.shortName);
        CHECK(f.directory == c.directory);
    }
    // All three TABs are written even when the fields are empty.
    CHECK(FormatBackupLine("Info", "", "", "") == "Info\t\t\t\n");
}
