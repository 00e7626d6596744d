#pragma once
// The marks of a complete save. Its ninth line ("Info\tFormat\t2\t") says
// that an end mark follows, and its last line ("Info\tEnd\t<dirs> <files>
// <other entries>\t<offset>") says how many entry lines of each kind stand
// before it and at which byte it begins itself. A file cut short or damaged
// lacks the end mark, disagrees with it, or goes on after it. A file
// without the ninth line (an older writer's, or one cut within its first
// nine lines) has no marks to hold it to. Pure standard C++.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backup_line.h"
#include "engine/backup_reader.h"

// Entry lines by kind: "Dir", "File", and every other kind of entry.
struct EntryCounts {
    std::uint64_t dirs = 0, files = 0, others = 0;
    void Count(std::string_view kind);
};

// What the end mark says of them: "<dirs> <files> <others>".
std::string FormatEntryCounts(const EntryCounts& counts);

// Follows the marks through a file, line by line in file order.
class SaveMarks {
public:
    enum class Verdict { Unmarked, Complete, Incomplete };

    // Whether the line is to be read. Not the unended last line of a marked
    // file: every line its writer wrote ends with an LF, so that one is cut,
    // and a cut name or directory would send a rename astray.
    bool Admit(const BackupLine& line, const BackupFields& fields);
    Verdict Result() const;

private:
    void TakeEndMark(const BackupLine& line, const BackupFields& fields);

    std::uint64_t lineNumber = 1;  // the first line is never handed over
    bool marked = false;
    bool endRead = false;
    bool incomplete = false;
    EntryCounts counts;
};
