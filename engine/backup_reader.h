#pragma once
// Reading a backup file: its bytes, however they come, cut into lines.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/byte_source.h"

// A line as the reader hands it over.
struct BackupLine {
    std::string_view text;  // without its LF
    std::uint64_t offset;   // of its first byte in the file
    bool ended;             // false for a last line that runs to the end of the file without an LF
};

// Hands every line after the first LF to `onLine`, without its LF, until it
// returns false; a last line without an LF runs to the end. The text before
// the first LF is never handed over, and a line too long to hold in memory
// is skipped.
void ReadBackupLines(ByteSource& source, const std::function<bool(const BackupLine&)>& onLine);
