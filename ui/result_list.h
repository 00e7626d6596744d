#pragma once
// The result list: one row per entry a command handled, newest first. A
// row only says which entry it shows; the texts stay in the engine's model
// and are read when the owner-data list view asks for them.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/name_backup.h"
#include "win/list_view.h"

// Images of the row image list, by index.
enum RowImage : std::uint8_t { kFileHandled = 0, kDirectoryHandled = 1, kFileFailed = 2, kDirectoryFailed = 3 };

// Where a row's texts come from: so far always an entry of the model.
enum class RowSource : std::uint8_t { ModelEntry };

struct ResultRow {
    std::uint32_t index;  // in the source's list of files or of directories
    RowSource source;
    bool isFile;
    RowImage image;
};

class ResultList : public win::ListView {
public:
    static constexpr COLORREF kTextColor = RGB(0, 0, 100);

    // The model the rows refer to.
    void ShowEntriesOf(const NameBackup& entries) { model = &entries; }
    // Attaches the row images, then adds the three columns.
    void CreateColumns(HIMAGELIST rowImages) const;
    // A row at the top for the model's entry at that index.
    void AddRow(bool isFile, std::size_t index, bool failed);
    // Must come before the model is emptied: no row may outlive its entry.
    void Clear();
    int RowCount() const { return static_cast<int>(rows.size()); }
    const ResultRow& Row(int index) const { return rows[static_cast<std::size_t>(index)]; }
    // Empty when the row's entry is no longer in the model.
    const std::string& ColumnText(const ResultRow& row, int column) const;

    // A header click sorts by that column, ascending; the next click on the
    // same column reverses the order. The header shows the direction until
    // rows are added or cleared.
    void OnColumnClick(int column);
    int SortColumn() const { return sortColumn; }
    bool SortsAscending() const { return ascending; }

    // Answers the list view's request for a row's text or image.
    void AnswerDisplayInfo(NMLVDISPINFOA& request) const;

    // While a command adds rows the control hears of them only when shown:
    // each change to the control costs a repaint under Wine.
    void HoldChanges() { holding = true; }
    // Tells the control what changed; it repaints when it next paints.
    void ShowChanges();
    // Shows the changes and paints them now.
    void Refresh();
    void ReleaseChanges();

private:
    std::vector<std::uint32_t> OrderBy(int column, bool ascending) const;
    void SortBy(int column, bool ascending);
    void DropSortMark();

    const NameBackup* model = nullptr;
    std::deque<ResultRow> rows;
    int shownCount = 0;  // the row count the control was last told
    bool changed = false;
    bool holding = false;
    bool colourSet = false;
    int sortColumn = -1;
    bool ascending = true;
};
