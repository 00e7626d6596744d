#include "ui/result_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/column_layout.h"

namespace {

// The list's columns, left to right.
const std::vector<ListColumn> kColumns = {
    {"Короткое имя", 130},
    {"Полное имя", 180},
    {"Путь", kTakesTheRest},
};

const std::string& ColumnText(const ResultRow& row, int column) {
    switch (column) {
    case 1: return row.longName;
    case 2: return row.directory;
    default: return row.shortName;
    }
}

int ImageOf(bool isFile, bool failed) {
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

void ResultList::AddRow(std::string longName, std::string shortName, std::string directory, bool isFile,
                        bool failed) {
    SetTextColor(kTextColor);
    rows.push_front({std::move(shortName), std::move(longName), std::move(directory), ImageOf(isFile, failed)});
    SetItemCount(RowCount());
}

void ResultList::Clear() {
    rows.clear();
    DeleteAllItems();
}

int ResultList::CompareRows(const ResultRow& first, const ResultRow& second, int column) {
    return lstrcmpA(ColumnText(first, column).c_str(), ColumnText(second, column).c_str());
}

void ResultList::SortByColumn(int column) {
    std::stable_sort(rows.begin(), rows.end(), [column](const ResultRow& a, const ResultRow& b) {
        return CompareRows(a, b, column) < 0;
    });
    Invalidate();
}

void ResultList::AnswerDisplayInfo(NMLVDISPINFOA& request) const {
    LVITEMA& item = request.item;
    if (item.iItem < 0 || item.iItem >= RowCount()) return;
    const ResultRow& row = Row(item.iItem);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
        lstrcpynA(item.pszText, ColumnText(row, item.iSubItem).c_str(), item.cchTextMax);
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
}

void ResultList::SuspendDrawing() {
    drawingSuspended = true;
    SetRedraw(false);
}

void ResultList::Refresh() const {
    if (!drawingSuspended) return;
    SetRedraw(true);
    Invalidate();
    Update();
    SetRedraw(false);
}

void ResultList::ResumeDrawing() {
    if (!drawingSuspended) return;
    drawingSuspended = false;
    SetRedraw(true);
    Invalidate();
}
