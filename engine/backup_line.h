#pragma once
// One line of a backup file: four fields separated by TABs and ended by an
// LF. An entry line ("Dir" or "File") holds the item's long name, its short
// name and the directory that holds it; a header line ("Info") holds its key
// and its value where an entry holds the two names.
#include <string>
#include <string_view>

// "%s\t%s\t%s\t%s\n" of the four fields.
std::string FormatBackupLine(const std::string& kind, const std::string& longName, const std::string& shortName,
                             const std::string& directory);
// The same into `line`, reusing its memory.
void FormatBackupLine(std::string& line, const std::string& kind, const std::string& longName,
                      const std::string& shortName, const std::string& directory);

// Views into the line they were cut from.
struct BackupFields {
    std::string_view kind, longName, shortName, directory;

    // What a header line holds in the same places.
    std::string_view Key() const { return longName; }
    std::string_view Value() const { return shortName; }
};

// The directory keeps every further TAB; missing fields are empty.
BackupFields SplitBackupLine(std::string_view line);
