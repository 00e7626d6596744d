#include "ui/result_list.h"

#include <utility>
#include <vector>

#include "ui/column_layout.h"
#include "texts/reason_texts.h"
#include "ui/row_sort.h"
#include "win/wait_cursor.h"

namespace {

// The list's columns, left to right.
const std::vector<ListColumn> kColumns = {
    {"Короткое имя", 130},
    {"Полное имя", 180},
    {"Путь", kTakesTheRest},
    {"Причина", 140},
};

const std::string kNoText;

RowImage ImageOf(bool isFile, bool failed) {
    if (failed) return isFile ? kFileFailed : kDirectoryFailed;
    return isFile ? kFileHandled : kDirectoryHandled;
}

}  // namespace

// The columns fit the client width that is left while the vertical scroll
// bar shows, so a long list gets no horizontal one.
void ResultList::CreateColumns(HIMAGELIST rowImages) const {
    SetSmallImages(rowImages);
    int width = ClientRect().right;
    if (!(Style() & WS_VSCROLL)) width -= GetSystemMetrics(SM_CXVSCROLL);
    HDC dc = GetDC(hwnd);
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(hwnd, dc);
    std::vector<int> widths = LayOutColumns(kColumns, width, dpi);
    for (size_t i = 0; i < kColumns.size(); ++i)
        InsertColumn(static_cast<int>(i), kColumns[i].title, LVCFMT_LEFT, widths[i]);
}

void ResultList::AddRow(bool isFile, std::size_t index, bool failed) {
    AddTop({static_cast<std::uint32_t>(index), RowSource::ModelEntry, isFile, ImageOf(isFile, failed), Reason::None,
            0, 0});
}

void ResultList::AddFailedRow(bool isFile, std::size_t index, const RenameOutcome& outcome) {
    std::uint32_t note = 0;
    if (!outcome.temporaryName.empty()) {
        temporaryNames.push_back(outcome.temporaryName);
        note = static_cast<std::uint32_t>(temporaryNames.size());
    }
    AddTop({static_cast<std::uint32_t>(index), RowSource::ModelEntry, isFile, ImageOf(isFile, true), outcome.reason,
            static_cast<std::uint32_t>(outcome.systemCode), note});
}

void ResultList::AddNotSavedRow(std::size_t index, const NotSavedItem& item) {
    AddTop({static_cast<std::uint32_t>(index), RowSource::NotSaved, item.isFile, ImageOf(item.isFile, true), item.reason,
            static_cast<std::uint32_t>(item.systemCode), 0});
}

// The colour is set with the first row and colours every row after it.
void ResultList::AddTop(const ResultRow& row) {
    if (!colourSet) {
        SetTextColor(kTextColor);
        colourSet = true;
    }
    rows.push_front(row);
    changed = true;
    DropSortMark();
    if (!holding) ShowChanges();
}

void ResultList::Clear() {
    DropSortMark();
    const bool wasEmpty = rows.empty() && shownCount == 0;
    rows.clear();
    temporaryNames.clear();
    reasonTexts.clear();
    changed = false;
    shownCount = 0;
    if (!wasEmpty) DeleteAllItems();
}

const std::string& ResultList::ColumnText(const ResultRow& row, int column) const {
    if (column == 3) return ReasonText(row);
    switch (row.source) {
    case RowSource::ModelEntry: {
        if (!model || row.index >= model->GetEntryCount(row.isFile)) return kNoText;
        const NameEntry& entry = model->GetEntry(row.isFile, row.index);
        if (column == 0) return entry.shortName;
        if (column == 1) return entry.longName;
        return column == 2 ? entry.directory : kNoText;
    }
    case RowSource::NotSaved: {
        if (!model || row.index >= model->GetNotSavedCount()) return kNoText;
        const NotSavedItem& item = model->GetNotSaved(row.index);
        if (column == 0) return item.shortName;
        if (column == 1) return item.longName;
        return column == 2 ? item.directory : kNoText;
    }
    }
    return kNoText;
}

const std::string& ResultList::ReasonText(const ResultRow& row) const {
    if (row.reason == Reason::None) return kNoText;
    auto key = std::make_tuple(row.reason, row.detail, row.note);
    auto found = reasonTexts.find(key);
    if (found != reasonTexts.end()) return found->second;
    std::string text = ::ReasonText(row.reason, row.detail);
    if (row.note > 0 && row.note <= temporaryNames.size())
        text += kLeftUnderName + temporaryNames[row.note - 1];
    return reasonTexts.emplace(key, std::move(text)).first->second;
}

void ResultList::OnColumnClick(int column) {
    SortBy(column, column == sortColumn ? !ascending : true);
}

// The keys go as soon as the order is known.
std::vector<std::uint32_t> ResultList::OrderBy(int column, bool up) const {
    std::size_t textBytes = 0;
    for (const ResultRow& row : rows) textBytes += ColumnText(row, column).size();
    SortKeys keys(rows.size(), textBytes);
    for (const ResultRow& row : rows) keys.Add(ColumnText(row, column));
    return SortedOrder(keys, up);
}

void ResultList::SortBy(int column, bool up) {
    win::WaitCursor wait;
    const std::vector<std::uint32_t> order = OrderBy(column, up);
    std::deque<ResultRow> sorted;
    for (std::uint32_t from : order) sorted.push_back(rows[from]);
    rows = std::move(sorted);
    DropSortMark();
    sortColumn = column;
    ascending = up;
    SetSortMark(column, up ? win::SortMark::Up : win::SortMark::Down);
    if (IsAttached()) Invalidate(false);  // without its window only the rows are sorted
}

void ResultList::DropSortMark() {
    if (sortColumn < 0) return;
    SetSortMark(sortColumn, win::SortMark::None);
    sortColumn = -1;
    ascending = true;
}

void ResultList::AnswerDisplayInfo(NMLVDISPINFOA& request) const {
    LVITEMA& item = request.item;
    if (item.iItem < 0 || item.iItem >= RowCount()) return;
    const ResultRow& row = Row(item.iItem);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
        lstrcpynA(item.pszText, ColumnText(row, item.iSubItem).c_str(), item.cchTextMax);
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
}

void ResultList::ShowChanges() {
    if (!changed) return;
    changed = false;
    shownCount = RowCount();
    SetItemCount(shownCount);
}

void ResultList::Refresh() {
    if (!changed) return;
    ShowChanges();
    Update();
}

void ResultList::ReleaseChanges() {
    holding = false;
    ShowChanges();
}
