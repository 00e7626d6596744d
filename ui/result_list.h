#pragma once
// The result list: one row per entry a command handled, newest first. A
// row only says which entry it shows; the texts stay in the engine's model
// and are read when the owner-data list view asks for them.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/name_backup.h"
#include "win/list_view.h"

// Images of the row image list, by index.
enum RowImage : std::uint8_t { kFileHandled = 0, kDirectoryHandled = 1, kFileFailed = 2, kDirectoryFailed = 3 };

// Where a row's texts come from: an entry of the model, or an item a save
// found but could not record.
enum class RowSource : std::uint8_t { ModelEntry, NotSaved };

struct ResultRow {
    std::uint32_t index;  // in the source's list (of files, of directories, of items not saved)
    RowSource source;
    bool isFile;
    RowImage image;
    Reason reason;         // why it failed; Reason::None for a row that did not
    std::uint32_t detail;  // the system's code of the failure
    std::uint32_t note;    // 1 + the index of the temporary name a failure left the item under; 0: none
};

class ResultList : public win::ListView {
public:
    static constexpr COLORREF kTextColor = RGB(0, 0, 100);

    // The model the rows refer to.
    void ShowEntriesOf(const NameBackup& entries) { model = &entries; }
    // Has the list ask for texts in UTF-16, attaches the row images, then
    // adds the four columns.
    void CreateColumns(HIMAGELIST rowImages) const;
    // A repaint of the rows leaves the header alone and draws the rows
    // off screen first, into a bitmap of our own. Under Wine each themed
    // header paint and each row image drawn onto the window or into a
    // bitmap made like the screen costs server round trips, more than a
    // load's own work on thousands of entries.
    void PaintRowsOnly();
    // A row at the top for the model's entry at that index.
    void AddRow(bool isFile, std::size_t index, bool failed);
    // The same for an entry whose rename failed, with the reason.
    void AddFailedRow(bool isFile, std::size_t index, const RenameOutcome& outcome);
    // A row for the save's item that it could not record, at that index.
    void AddNotSavedRow(std::size_t index, const NotSavedItem& item);
    // Must come before the model is emptied: no row may outlive its entry.
    void Clear();
    int RowCount() const { return static_cast<int>(rows.size()); }
    const ResultRow& Row(int index) const { return rows[static_cast<std::size_t>(index)]; }
    static constexpr int kColumnCount = 4;
    static const char* ColumnTitle(int column);
    // Empty when the row's entry is no longer in the model. The bytes of
    // the code page ColumnCodePage gives.
    const std::string& ColumnText(const ResultRow& row, int column) const;
    // Names and paths in UTF-8 for an entry kept so, in the system's code
    // page otherwise; the reasons in the program's.
    UINT ColumnCodePage(const ResultRow& row, int column) const;
    // The text as the list shows it, read from the entry's own bytes.
    std::wstring WideColumnText(const ResultRow& row, int column) const;

    // A header click sorts by that column, ascending; the next click on the
    // same column reverses the order. The header shows the direction until
    // rows are added or cleared.
    void OnColumnClick(int column);

    // Answers the list view's request for a row's text or image. The list
    // asks in UTF-16, so that every name shows exactly.
    void AnswerDisplayInfo(NMLVDISPINFOW& request) const;

    // A list without a focused row shows the focus on none: it draws the
    // focus mark on the first row shown, or where it would be, so that Tab
    // visibly moves into it. Custom drawing's answer, and a repaint when
    // the focus comes or goes.
    LRESULT OnCustomDraw(const NMLVCUSTOMDRAW& draw) const;
    void OnFocusChanged() const;

    // While a command adds rows the control hears of them only when shown:
    // each change to the control costs a repaint under Wine.
    void HoldChanges() { holding = true; }
    // Tells the control what changed; it repaints when it next paints.
    void ShowChanges();
    // Shows the changes and paints them now.
    void Refresh();
    void ReleaseChanges();

private:
    int WidestReasonText() const;
    bool NamesInUtf8(const ResultRow& row) const;
    void AddTop(const ResultRow& row);
    const std::string& ReasonText(const ResultRow& row) const;
    std::vector<std::uint32_t> OrderBy(int column, bool ascending) const;
    void SortBy(int column, bool ascending);
    void DropSortMark();
    bool HasFocusedRow() const;
    RECT FirstRowRect(HDC dc) const;

    win::OffscreenListPaint offscreenPaint;
    const NameBackup* model = nullptr;
    std::deque<ResultRow> rows;
    std::vector<std::string> temporaryNames;
    // The last column's texts, made once for each reason, code and note.
    mutable std::map<std::tuple<Reason, std::uint32_t, std::uint32_t>, std::string> reasonTexts;
    int shownCount = 0;  // the row count the control was last told
    bool changed = false;
    bool holding = false;
    bool colourSet = false;
    int sortColumn = -1;
    bool ascending = true;
};
