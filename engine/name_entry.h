#pragma once
// One recorded directory or file of the model. Its three strings are bytes
// of the system's ANSI code page, or UTF-8 when `utf8` is set: the names
// that code page cannot hold are kept in lines of their own, which readers
// of the ANSI lines skip.
#include <string>

#include "engine/file_system.h"

struct NameEntry {
    std::string longName, shortName, directory;
    bool utf8 = false;
};

inline unsigned CodePageOf(const NameEntry& entry) { return entry.utf8 ? fs::kUtf8CodePage : fs::kAnsiCodePage; }

// The root a backup file (or a save) named for its entries, in the same
// encoding rule.
struct RecordedRoot {
    std::string text;
    bool utf8 = false;
};
