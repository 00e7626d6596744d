#pragma once
// The entries of a backup file in the order the save wrote them, and a
// check that the result list shows them newest first.
#include <windows.h>

#include <string>
#include <vector>

namespace bench {

struct SavedEntry {
    std::string longName, shortName, directory;
    bool isFile;
};

// The "Dir" and "File" lines of the file, in file order.
std::vector<SavedEntry> ReadSavedEntries(const std::string& backupPath);

// Empty when the list view holds exactly the entries, the last one written
// in the first row; otherwise what differs first.
std::string CompareNewestFirst(HWND listView, const std::vector<SavedEntry>& entries);

}  // namespace bench
