/*
 * Reads a backup file back into entries and compares them with the rows of a list view. The file
 * is split into lines and each line into tab-separated fields; the comparison then walks the rows
 * downwards and the entries backwards, stopping at the first mismatch.
 */
#include "bench/saved_entries.h"

#include "bench/backup_lines.h"

#include "list_cells.h"
#include "ui/result_list.h"
#include "win/list_view.h"

namespace bench {

namespace {

// Empty pieces are kept and there is at least one piece, so a text ending in the separator yields
// an empty last one.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string RowDifference(HWND list, int row, const SavedEntry& entry) {
    using support::ListCellAnsiText;
    // The row's icon tells files from directories, so it is compared along with the texts.
    const int image = entry.isFile ? kFileHandled : kDirectoryHandled;
    if (ListCellAnsiText(list, row, 0) == entry.shortName && ListCellAnsiText(list, row, 1) == entry.longName &&
        ListCellAnsiText(list, row, 2) == entry.directory && support::ListRowImage(list, row) == image)
        return {};
    return "row " + std::to_string(row) + " shows '" + ListCellAnsiText(list, row, 1) + "', expected '" +
           entry.longName + "' in '" + entry.directory + "'";
}

}  // namespace

std::vector<SavedEntry> ReadSavedEntries(const std::string& backupPath) {
    std::vector<SavedEntry> entries;
    for (const std::string& line : SplitAt(ReadWholeFile(backupPath), '\n')) {
        std::vector<std::string> fields = SplitAt(line, '\t');
        // This also drops the empty piece after a final newline.
        if (fields.size() < 4 || (fields[0] != "Dir" && fields[0] != "File")) continue;
        entries.push_back({fields[1], fields[2], fields[3], fields[0] == "File"});
    }
    return entries;
}

std::string CompareNewestFirst(HWND listView, const std::vector<SavedEntry>& entries) {
    win::ListView list;
    list.Attach(listView);
    const int rows = list.ItemCount();
    if (rows != static_cast<int>(entries.size()))
        return std::to_string(rows) + " rows for " + std::to_string(entries.size()) + " entries";
    for (int row = 0; row < rows; ++row) {
        // With three entries, row 0 is compared with entry 2 and row 2 with entry 0. The equal
        // counts checked above keep the index in range.
        std::string difference = RowDifference(list.Handle(), row, entries[entries.size() - 1 - static_cast<size_t>(row)]);
        if (!difference.empty()) return difference;
    }
    return {};
}

}  // namespace bench
