#pragma once
// One line of a backup file: four fields separated by TABs and ended by an
// LF. An entry line ("Dir" or "File") holds the item's long name, its short
// name and the directory that holds it; a header line ("Info") holds its key
// and its value where an entry holds the two names.
#include <string>
#include <string_view>

// The words of the format: the kinds of line, and the keys of "Info" lines.
namespace backup_words {
inline constexpr std::string_view kInfo = "Info";
inline constexpr std::string_view kDir = "Dir";
inline constexpr std::string_view kFile = "File";
// Entry lines whose fields are UTF-8, and the root in UTF-8.
inline constexpr std::string_view kDir8 = "Dir8";
inline constexpr std::string_view kFile8 = "File8";
inline constexpr std::string_view kRoot = "Root";
inline constexpr std::string_view kRoot8 = "Root8";
inline constexpr std::string_view kSubDir = "SubDir";
inline constexpr std::string_view kDate = "Date";
inline constexpr std::string_view kTime = "Time";
// The ninth line of a file that marks a complete save at both ends, and its value.
inline constexpr std::string_view kFormat = "Format";
inline constexpr std::string_view kMarkedFormat = "2";
// The last line of such a file.
inline constexpr std::string_view kEnd = "End";
}  // namespace backup_words

// Whether a line of this kind records an item. Every kind of entry line is
// named here, so that whatever counts entries counts them all.
bool IsEntryKind(std::string_view kind);

// "%s\t%s\t%s\t%s\n" of the four fields.
std::string FormatBackupLine(std::string_view kind, std::string_view longName, std::string_view shortName,
                             std::string_view directory);
// The same appended to `text`.
void AppendBackupLine(std::string& text, std::string_view kind, std::string_view longName,
                      std::string_view shortName, std::string_view directory);

// Views into the line they were cut from.
struct BackupFields {
    std::string_view kind, longName, shortName, directory;

    // What a header line holds in the same places.
    std::string_view Key() const { return longName; }
    std::string_view Value() const { return shortName; }
};

// The directory keeps every further TAB; missing fields are empty.
BackupFields SplitBackupLine(std::string_view line);
