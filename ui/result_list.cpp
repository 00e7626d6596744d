/*
 * Keeps a deque of small row records and feeds an owner-data list view from them. New records go
 * through AddTop to the front, and the control learns the new row count at once or, while changes
 * are held, when they are next shown. For painting, the control asks AnswerDisplayInfo, which
 * finds the text through the row's index in the model, so rows must be cleared before their
 * entries go. Sorting reorders the records and leaves the model alone.
 */
#include "ui/result_list.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/column_layout.h"
#include "texts/reason_texts.h"
#include "ui/row_sort.h"
#include "win/code_page.h"
#include "win/wait_cursor.h"

namespace {

// The list's columns, left to right.
const std::vector<ListColumn> kColumns = {
    {"Короткое имя", 130},
    {"Полное имя", 180},
    {"Путь", kTakesTheRest},
    {"Причина", kFitsItsTexts},
};
// The index of the reason column in kColumns; the two must change together, as must the column
// numbers 0 to 2 in ColumnText.
constexpr int kReasonColumn = 3;

// The program's own texts are Windows-1251.
constexpr UINT kProgramCodePage = 1251;

// What a column's text needs beside its width: the list view's margins.
constexpr int kTextMarginAt96Dpi = 12;

// ColumnText and ReasonText return references, so the empty answer needs an object that outlives
// the call.
const std::string kNoText;

RowImage ImageOf(bool isFile, bool failed) {
    if (failed) return isFile ? kFileFailed : kDirectoryFailed;
    return isFile ? kFileHandled : kDirectoryHandled;
}

}  // namespace

// The columns fit the client width that is left while the vertical scroll
// bar shows, so a long list gets no horizontal one.
// The list asks for its texts in UTF-16, though the dialog is an ANSI one:
// names the code page lacks show exactly.
void ResultList::CreateColumns(HIMAGELIST rowImages) const {
    Send(CCM_SETUNICODEFORMAT, TRUE);
    SetSmallImages(rowImages);
    int width = ClientRect().right;
    // A visible scroll bar is already outside the client area, so its width is taken off just when
    // it is absent: a client width of 600 and a 17 pixel bar leave 583.
    if (!(Style() & WS_VSCROLL)) width -= GetSystemMetrics(SM_CXVSCROLL);
    HDC dc = GetDC(hwnd);
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(hwnd, dc);
    // The margin grows with the resolution: 12 at 96 dpi becomes 18 at 144 dpi.
    const int reasons = WidestReasonText() + MulDiv(kTextMarginAt96Dpi, dpi, 96);
    std::vector<int> widths = LayOutColumns(kColumns, width, dpi, reasons);
    for (size_t i = 0; i < kColumns.size(); ++i)
        InsertColumn(static_cast<int>(i), kColumns[i].title, LVCFMT_LEFT, widths[i]);
}

void ResultList::PaintRowsOnly() {
    SetWindowLongPtrA(hwnd, GWL_STYLE, Style() | WS_CLIPCHILDREN);
    SetExtendedStyle(LVS_EX_DOUBLEBUFFER, LVS_EX_DOUBLEBUFFER);
    offscreenPaint.Attach(hwnd);
}

// The reasons' own texts and the column's title; "ошибка N" and the notes
// of temporary names vary and are left out. Every value the type can hold
// is asked: one without a text of its own reads as "ошибка N".
int ResultList::WidestReasonText() const {
    const std::string systemError = ::ReasonText(Reason::SystemError, 0);
    int widest = StringWidth(kColumns[kReasonColumn].title);
    // The int counter has to pass the type's maximum to end the loop, so Reason's underlying type
    // must be narrower than int.
    for (int value = 1; value <= std::numeric_limits<std::underlying_type_t<Reason>>::max(); ++value) {
        const std::string text = ::ReasonText(static_cast<Reason>(value), 0);
        if (text != systemError) widest = std::max(widest, StringWidth(text));
    }
    return widest;
}

void ResultList::AddRow(bool isFile, std::size_t index, bool failed) {
    AddTop({static_cast<std::uint32_t>(index), RowSource::ModelEntry, isFile, ImageOf(isFile, failed), Reason::None,
            0, 0});
}

void ResultList::AddFailedRow(bool isFile, std::size_t index, const RenameOutcome& outcome) {
    std::uint32_t note = 0;
    if (!outcome.temporaryName.empty()) {
        temporaryNames.push_back(outcome.temporaryName);
        // Taken after the push, so it is the name's index plus one: the third name gets note 3 and
        // is read back as temporaryNames[2]. Names are only appended until Clear, so a note stays
        // right when rows are sorted.
        note = static_cast<std::uint32_t>(temporaryNames.size());
    }
    AddTop({static_cast<std::uint32_t>(index), RowSource::ModelEntry, isFile, ImageOf(isFile, true), outcome.reason,
            static_cast<std::uint32_t>(outcome.systemCode), note});
}

// The index counts in the model's list of items not saved; the item itself gives the kind, reason
// and code, while its names are read from the model later.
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
    // A row put on top breaks the sorted order, so the header may no longer claim one.
    DropSortMark();
    if (!holding) ShowChanges();
}

void ResultList::Clear() {
    DropSortMark();
    const bool wasEmpty = rows.empty() && shownCount == 0;
    rows.clear();
    temporaryNames.clear();
    // The cache must go together with the temporary names: its keys hold note numbers, and note 1
    // will stand for another name after the next failure.
    reasonTexts.clear();
    changed = false;
    shownCount = 0;
    if (!wasEmpty) DeleteAllItems();
}

// The reference points into the model or the reason cache, so it must be used before either is
// changed or cleared. An index past the model's count gives an empty text.
const std::string& ResultList::ColumnText(const ResultRow& row, int column) const {
    if (column == kReasonColumn) return ReasonText(row);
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

const char* ResultList::ColumnTitle(int column) { return kColumns[static_cast<std::size_t>(column)].title; }

UINT ResultList::ColumnCodePage(const ResultRow& row, int column) const {
    if (column == kReasonColumn) return kProgramCodePage;
    return NamesInUtf8(row) ? CP_UTF8 : CP_ACP;
}

bool ResultList::NamesInUtf8(const ResultRow& row) const {
    if (!model) return false;
    switch (row.source) {
    case RowSource::ModelEntry:
        return row.index < model->GetEntryCount(row.isFile) && model->GetEntry(row.isFile, row.index).utf8;
    case RowSource::NotSaved: return row.index < model->GetNotSavedCount() && model->GetNotSaved(row.index).utf8;
    }
    return false;
}

std::wstring ResultList::WideColumnText(const ResultRow& row, int column) const {
    return win::FromCodePage(ColumnText(row, column), ColumnCodePage(row, column));
}

const std::string& ResultList::ReasonText(const ResultRow& row) const {
    if (row.reason == Reason::None) return kNoText;
    auto key = std::make_tuple(row.reason, row.detail, row.note);
    auto found = reasonTexts.find(key);
    if (found != reasonTexts.end()) return found->second;
    std::string text = ::ReasonText(row.reason, row.detail);
    if (row.note > 0 && row.note <= temporaryNames.size())
        text += kLeftUnderName + temporaryNames[row.note - 1];
    // Inserting into a map moves no other element, so references handed out earlier stay valid
    // until Clear.
    return reasonTexts.emplace(key, std::move(text)).first->second;
}

void ResultList::OnColumnClick(int column) {
    // Two clicks on column 1 sort up, then down; a click on column 2 then sorts up. After
    // DropSortMark no column matches, so the next click sorts up again.
    SortBy(column, column == sortColumn ? !ascending : true);
}

// The keys go as soon as the order is known.
std::vector<std::uint32_t> ResultList::OrderBy(int column, bool up) const {
    // The total size lets SortKeys reserve its memory before the keys are made.
    std::size_t textBytes = 0;
    for (const ResultRow& row : rows) textBytes += ColumnText(row, column).size();
    SortKeys keys(rows.size(), textBytes);
    // Keys are added in row order, so the positions in the result are indexes into rows.
    for (const ResultRow& row : rows) keys.Add(ColumnText(row, column), ColumnCodePage(row, column));
    return SortedOrder(keys, up);
}

void ResultList::SortBy(int column, bool up) {
    win::WaitCursor wait;
    const std::vector<std::uint32_t> order = OrderBy(column, up);
    std::deque<ResultRow> sorted;
    // The order lists old positions: {2, 0, 1} puts the former third row first.
    for (std::uint32_t from : order) sorted.push_back(rows[from]);
    rows = std::move(sorted);
    // Takes the mark off the former column. It also resets sortColumn and ascending, so the new
    // values must be set after it.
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

void ResultList::AnswerDisplayInfo(NMLVDISPINFOW& request) const {
    LVITEMW& item = request.item;
    // A request for a row outside the deque is left unanswered, since Row does not check its
    // index.
    if (item.iItem < 0 || item.iItem >= RowCount()) return;
    const ResultRow& row = Row(item.iItem);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
        win::CopyAsWide(ColumnText(row, item.iSubItem), ColumnCodePage(row, item.iSubItem), item.pszText,
                        item.cchTextMax);
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
}

LRESULT ResultList::OnCustomDraw(const NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
    // Asks for the call after painting, so that the focus mark is drawn over the finished rows.
    case CDDS_PREPAINT: return CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT:
        if (GetFocus() == hwnd && !HasFocusedRow()) {
            RECT mark = FirstRowRect(draw.nmcd.hdc);
            DrawFocusRect(draw.nmcd.hdc, &mark);
        }
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

void ResultList::OnFocusChanged() const {
    if (!HasFocusedRow()) Invalidate();
}

bool ResultList::HasFocusedRow() const {
    // Starting from -1 searches from the first row; a negative answer means that no row has the
    // focus.
    return !rows.empty() && Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) >= 0;
}

// The first row shown; in an empty list, where it would be: below the
// header, as tall as a row, the taller of the row image and a line of the
// list's font.
RECT ResultList::FirstRowRect(HDC dc) const {
    RECT row{};
    // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the
    // rectangle with the answer.
    row.left = LVIR_BOUNDS;
    if (!rows.empty() && Send(LVM_GETITEMRECT, Send(LVM_GETTOPINDEX), reinterpret_cast<LPARAM>(&row))) {
        const RECT client = ClientRect();
        // Columns may reach past the window, so the right edge is cut to the client area to keep
        // the mark's side visible.
        return {client.left, row.top, std::min(row.right, client.right), row.bottom};
    }
    RECT header{};
    GetWindowRect(Header(), &header);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    // With text 13 pixels high and a 16 pixel image a row is 17 high.
    const int rowHeight = std::max<int>(metrics.tmHeight, GetSystemMetrics(SM_CYSMICON)) + 1;
    RECT client = ClientRect();
    // The header's rectangle is in screen coordinates, so only its height is used here.
    const int top = client.top + (header.bottom - header.top);
    return {client.left, top, client.right, top + rowHeight};
}

// Does not look at holding, so a command can show its rows so far without ending the hold.
void ResultList::ShowChanges() {
    if (!changed) return;
    changed = false;
    shownCount = RowCount();
    SetItemCountForNextPaint(shownCount);
}

void ResultList::Refresh() {
    if (!changed) return;
    ShowChanges();
    Update();
}

// Rows added during the hold reach the control as one new count; if none are pending, it is not
// told anything.
void ResultList::ReleaseChanges() {
    holding = false;
    ShowChanges();
}
