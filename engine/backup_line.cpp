// Formatting and cutting one line of a backup file. Pure standard C++: it is
// also built for the host, where the fuzzer feeds it arbitrary bytes.
#include "engine/backup_line.h"

BackupFields SplitBackupLine(std::string_view line) {
    BackupFields fields;
    std::string_view* targets[3] = {&fields.kind, &fields.longName, &fields.shortName};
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
    fields.directory = line.substr(start);
    return fields;
}

void FormatBackupLine(std::string& line, const std::string& kind, const std::string& longName,
                      const std::string& shortName, const std::string& directory) {
    line.clear();
    line.reserve(kind.size() + longName.size() + shortName.size() + directory.size() + 4);
    line += kind;
    line += '\t';
    line += longName;
    line += '\t';
    line += shortName;
    line += '\t';
    line += directory;
    line += '\n';
}

std::string FormatBackupLine(const std::string& kind, const std::string& longName, const std::string& shortName,
                             const std::string& directory) {
    std::string line;
    FormatBackupLine(line, kind, longName, shortName, directory);
    return line;
}
