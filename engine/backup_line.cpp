// Formatting and cutting one line of a backup file. Pure standard C++: it is
// also built for the host, where the fuzzer feeds it arbitrary bytes.
#include "engine/backup_line.h"

bool IsEntryKind(std::string_view kind) {
    return kind == backup_words::kDir || kind == backup_words::kFile || kind == backup_words::kDir8 ||
           kind == backup_words::kFile8;
}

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

void AppendBackupLine(std::string& text, std::string_view kind, std::string_view longName,
                      std::string_view shortName, std::string_view directory) {
    text.reserve(text.size() + kind.size() + longName.size() + shortName.size() + directory.size() + 4);
    text += kind;
    text += '\t';
    text += longName;
    text += '\t';
    text += shortName;
    text += '\t';
    text += directory;
    text += '\n';
}

std::string FormatBackupLine(std::string_view kind, std::string_view longName, std::string_view shortName,
                             std::string_view directory) {
    std::string line;
    AppendBackupLine(line, kind, longName, shortName, directory);
    return line;
}
