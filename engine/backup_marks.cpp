/*
 * Checks that a backup file is whole while its lines pass in order. Admit looks for the format
 * line, tallies the entries and gives the end mark to TakeEndMark, which compares it with the
 * tally so far. Nothing clears incomplete once it is set, so Result is final only after the last
 * line.
 */
#include "engine/backup_marks.h"

namespace {

constexpr std::uint64_t kFormatLineNumber = 9;

bool IsFormatLine(const BackupLine& line, const BackupFields& fields) {
    return line.ended && fields.kind == backup_words::kInfo && fields.Key() == backup_words::kFormat &&
           fields.Value() == backup_words::kMarkedFormat && fields.directory.empty();
}

}  // namespace

void EntryCounts::Count(std::string_view kind) {
    if (kind == backup_words::kDir)
        ++dirs;
    else if (kind == backup_words::kFile)
        ++files;
    else if (IsEntryKind(kind))
        ++others;
}

std::string FormatEntryCounts(const EntryCounts& counts) {
    return std::to_string(counts.dirs) + " " + std::to_string(counts.files) + " " + std::to_string(counts.others);
}

bool SaveMarks::Admit(const BackupLine& line, const BackupFields& fields) {
    if (++lineNumber == kFormatLineNumber && IsFormatLine(line, fields)) marked = true;
    if (marked && !line.ended) {
        incomplete = true;
        return false;
    }
    if (endRead) {
        incomplete = true;  // nothing follows the end mark of a whole file
    } else if (marked && fields.kind == backup_words::kInfo && fields.Key() == backup_words::kEnd) {
        TakeEndMark(line, fields);
    } else {
        counts.Count(fields.kind);
    }
    return true;
}

void SaveMarks::TakeEndMark(const BackupLine& line, const BackupFields& fields) {
    endRead = true;
    // Compared as text: after 2 dirs, 5 files and 0 others only "2 5 0" passes.
    if (fields.Value() != FormatEntryCounts(counts) || fields.directory != std::to_string(line.offset))
        incomplete = true;
}

SaveMarks::Verdict SaveMarks::Result() const {
    if (!marked) return Verdict::Unmarked;
    return endRead && !incomplete ? Verdict::Complete : Verdict::Incomplete;
}
