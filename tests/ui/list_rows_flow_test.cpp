// The result list through the real window: its rows are the engine's
// entries, newest first; no row outlives the model; a header click sorts;
// what a command changed in the list is painted once it ends.
#include <doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace {

// The helpers turn backup file text into expected ListRow values and back, and the tests compare
// those with what the dialog's list control and its engine hold. Split and FileEntries read a
// saved file, while BackupFile writes one from rows a test has chosen. A test sets filesToOpen
// before it runs IDC_LOAD, then reads the result through ListRows. Painting is judged in two ways:
// PaintWatch sits in front of a control's window procedure and notes messages, and ListPicture
// compares pixels. Both need the pending messages dispatched first, or a paint still due would
// look like a missing one.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Neighbouring separators give an empty field, and the text after the last one is added below
    // even when empty, so "a\n" gives "a" and "".
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The "Dir" and "File" lines of a backup file in file order, as rows.
std::vector<ListRow> FileEntries(const std::string& bytes) {
    std::vector<ListRow> entries;
    for (const std::string& line : Split(bytes, '\n')) {
        std::vector<std::string> fields = Split(line, '\t');
        // The count is tested first so that fields[3] exists. The empty piece after the final
        // newline has one field and is dropped here; "Info" lines have enough fields and are
        // dropped by their tag.
        if (fields.size() < 4 || (fields[0] != "Dir" && fields[0] != "File")) continue;
        // The file puts the long name before the short one, while a ListRow starts with the short
        // one: "File", "Only One.txt", "ONLY~1.TXT", "c:\Data" has fields 2 and 1 swapped.
        entries.push_back({fields[2], fields[1], fields[3], fields[0] == "File" ? kFileHandled : kDirectoryHandled});
    }
    return entries;
}

// Works on a copy, so the caller's entries stay in file order for CheckModelHolds.
std::vector<ListRow> NewestFirst(std::vector<ListRow> rows) {
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// The model holds the entries in their order, files and directories apart.
void CheckModelHolds(const NameBackup& engine, const std::vector<ListRow>& entries) {
    std::size_t next[2] = {0, 0};  // directories, files
    for (const ListRow& entry : entries) {
        const bool isFile = entry.image == kFileHandled;
        // The bool picks the counter, false for directories and true for files. Entries File, Dir,
        // File are thus compared with file 0, directory 0 and file 1.
        const std::size_t index = next[isFile]++;
        // Ends the test before GetEntry is asked for an index past the end.
        REQUIRE(index < engine.GetEntryCount(isFile));
        const NameEntry& held = engine.GetEntry(isFile, index);
        CHECK(held.longName == entry.longName);
        CHECK(held.shortName == entry.shortName);
        CHECK(held.directory == entry.directory);
    }
    // The counters now hold the totals of each kind, so an entry the engine has beyond the
    // expected ones fails here.
    CHECK(engine.GetEntryCount(false) == next[0]);
    CHECK(engine.GetEntryCount(true) == next[1]);
}

bool SameRows(const std::vector<ListRow>& a, const std::vector<ListRow>& b) {
    // Given both ends, std::equal returns false for lists of different length instead of reading
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ListRow& x, const ListRow& y) {
        return x.shortName == y.shortName && x.longName == y.longName && x.directory == y.directory &&
               x.image == y.image;
    });
}

// Notes how many rows the list holds when the engine starts a load, its
// model already emptied.
class LoadWatching : public RecordingMainDialog {
public:
    // Stays -1 if no load ever starts, which keeps that case apart from an empty list's 0.
    int rowsAtLoadStart = -1;
    void OnLoadStarted() override {
        // Counted before the base handler runs, so the number is not affected by anything that
        // handler does to the list.
        rowsAtLoadStart = ListView_GetItemCount(GetDlgItem(Handle(), IDC_RESULT_LIST));
        RecordingMainDialog::OnLoadStarted();
    }
};
using LoadWatchingDialog = win::Modeless<LoadWatching>;

// Writes three "Info" lines, then one line per entry with its fields in the order FileEntries
// reads them. Nothing is escaped, so a tab or newline in a name would shift the fields. Any image
// other than kFileHandled becomes "Dir".
std::string BackupFile(const std::vector<ListRow>& entries) {
    std::string bytes = "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\nInfo\tSubDir\t1\t\n";
    for (const ListRow& e : entries)
        bytes += std::string(e.image == kFileHandled ? "File" : "Dir") + "\t" + e.longName + "\t" + e.shortName +
                 "\t" + e.directory + "\n";
    return bytes;
}

// Names that the locale's comparison orders in its own way: case, Cyrillic,
// digits as text, hyphens and apostrophes, which weigh less than letters.
const std::vector<ListRow> kVariedEntries = {
    {"OTCH~1.TXT", "Отчёт за год.txt", "c:\\Data\\Отчёты", kFileHandled},
    {"OTCH~2.TXT", "отчет за год.txt", "c:\\data\\отчеты", kFileHandled},
    {"CO-O~1", "co-op", "c:\\Data-1", kDirectoryHandled},
    {"COOP~1", "coop", "c:\\Data 1", kDirectoryHandled},
    {"OBRI~1.DOC", "O'Brien.doc", "c:\\Data'1", kFileHandled},
    {"OBRI~2.DOC", "obrien.doc", "c:\\Data\\Б", kFileHandled},
    {"FILE~1.TXT", "file 10.txt", "c:\\Data\\а", kFileHandled},
    {"FILE~2.TXT", "file 9.txt", "c:\\Data\\а", kFileHandled},
    {"FILE~3.TXT", "File 9.txt", "c:\\Data\\а", kFileHandled},
    {"YOLK~1", "Ёлка", "c:\\Data", kDirectoryHandled},
    {"ELKA~1", "елка", "c:\\Data", kDirectoryHandled},
    {"ZHUK~1.TXT", "Жук.txt", "c:\\Data\\Я", kFileHandled},
};

// The rows sorted as lstrcmpA orders the column's texts; equal texts keep
// their order.
std::vector<ListRow> SortedByColumn(std::vector<ListRow> rows, int column, bool ascending) {
    auto text = [column](const ListRow& row) -> const std::string& {
        return column == 0 ? row.shortName : column == 1 ? row.longName : row.directory;
    };
    // Descending tests order > 0 rather than reversing an ascending result, so rows with equal
    // texts keep their incoming order in both directions. The three "file" rows, which share one
    // directory, show this when column 2 is sorted.
    std::stable_sort(rows.begin(), rows.end(), [&](const ListRow& a, const ListRow& b) {
        const int order = lstrcmpA(text(a).c_str(), text(b).c_str());
        return ascending ? order < 0 : order > 0;
    });
    return rows;
}

// Takes all three columns, so that one comparison also proves the other columns carry no arrow.
std::vector<win::SortMark> SortMarks(const MainDialog& dialog) {
    return {SortMarkOf(dialog, 0), SortMarkOf(dialog, 1), SortMarkOf(dialog, 2)};
}

void DispatchPending() {
    MSG message;
    // PeekMessageA returns at once when nothing is left, where GetMessageA would wait. Windows
    // hands out WM_PAINT after the other queued messages, so the loop also lets invalid areas be
    // painted.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Declared ahead because the list below holds pointers to the class and the class's own members
// use that list.
class PaintWatch;
// The watches at work: a control's user data belongs to the window's own
// replacement of its procedure, if it has one.
std::vector<PaintWatch*> watches;

// Watches one control: whether it has painted its client area, and its
// frame, since the last change it was sent (a new row count, a header item).
class PaintWatch {
public:
    PaintWatch(HWND control, UINT change) : control(control), change(change) {
        // Must come before the procedure is replaced: Proc looks its watch up in this list and
        // dereferences the result without testing for the end.
        watches.push_back(this);
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintWatch::Proc)));
    }
    ~PaintWatch() {
        // The procedure goes back first and the entry leaves the list second, so no message can
        // reach Proc without a watch to find. The tests declare a watch after its dialog, so it is
        // destroyed while the control still exists.
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        watches.erase(std::find(watches.begin(), watches.end(), this));
    }
    // A copy would be missing from the list, and its destructor would put the procedure back a
    // second time.
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    int changes = 0;
    // Both start true and fall only when the change message arrives. They would also be true if no
    // change came at all, which is why the tests check changes > 0 beside them.
    bool clientPainted = true, framePainted = true;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // A window procedure gets no object pointer, so the window handle is the key to the watch.
        // Two watches on one control would both resolve to the first.
        PaintWatch* self = *std::find_if(watches.begin(), watches.end(),
                                         [window](const PaintWatch* watch) { return watch->control == window; });
        // The flags fall before the message is passed on, so a paint the control does while
        // handling the change already counts.
        if (message == self->change) {
            ++self->changes;
            self->clientPainted = self->framePainted = false;
        }
        if (message == WM_PAINT) self->clientPainted = true;
        if (message == WM_NCPAINT) self->framePainted = true;
        // The former procedure has to be called through CallWindowProcW, since the value
        // SetWindowLongPtrW returned may be a handle rather than a plain function address.
        return CallWindowProcW(self->original, window, message, wParam, lParam);
    }

    HWND control;
    UINT change;
    WNDPROC original;
};

// The list's client area below its header, in a 32-bit bitmap's pixels.
class ListPicture {
public:
    explicit ListPicture(HWND list) : list(list) {
        GetClientRect(list, &client);
        RECT header{};
        GetWindowRect(ListView_GetHeader(list), &header);
        // Window rectangles are in screen coordinates, so only the difference is used: the
        // header's height, which is where the rows begin in the client area.
        top = header.bottom - header.top;
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, with the first row in memory at the top.
        // With 32 bits a pixel the rows have no padding, so Pixels can step by the client width
        // alone.
        info.bmiHeader = {sizeof info.bmiHeader, client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC screen = GetDC(list);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(list, screen);
        // The bitmap owns the memory that bits points to; it is valid until DeleteObject in the
        // destructor.
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~ListPicture() {
        // The bitmap has to be selected out before it is deleted, because GDI does not delete one
        // that is still in a device context.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ListPicture(const ListPicture&) = delete;
    ListPicture& operator=(const ListPicture&) = delete;

    // What the window shows.
    void FromScreen() const {
        HDC screen = GetDC(list);
        // Copies what is on the screen at this moment and asks for no repaint, so callers run
        // UpdateWindow first.
        BitBlt(dc, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        ReleaseDC(list, screen);
    }
    // What the list view draws itself, on its background colour.
    void AsListDraws() const {
        HBRUSH background = CreateSolidBrush(ListView_GetBkColor(list));
        FillRect(dc, &client, background);
        DeleteObject(background);
        SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    }
    std::vector<DWORD> Pixels() const {
        // Skips the header's rows: with a header 20 high and a client area 300 wide, reading
        // starts at pixel 6000.
        const DWORD* first = static_cast<const DWORD*>(bits) + top * client.right;
        std::vector<DWORD> pixels(first, first + (client.bottom - top) * client.right);
        // The high byte of a BI_RGB pixel carries no colour and may differ between two ways of
        // drawing, so it is cleared before pictures are compared.
        for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
        return pixels;
    }

private:
    HWND list;
    RECT client{};
    int top = 0;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

}  // namespace

TEST_CASE("after a save and after a load the rows are the engine's entries, newest first") {
    TempFolder folder;
    MakeSampleTree(folder);
    folder.MakeDirectory("tree\\Second Long Folder");
    folder.MakeFile("tree\\Second Long Folder\\Квартальный отчёт.doc");
    TestMainDialog saver;
    REQUIRE(saver.Create());
    SaveThroughWindow(saver, folder / "tree", folder / "names.bkp");
    // The saved file is the reference for both windows: the one that wrote it and the one that
    // loads it afterwards.
    const std::vector<ListRow> entries = FileEntries(folder.ReadFile("names.bkp"));
    // The sample tree alone gives three entries, as the next test requires; the added folder and
    // the file in it make five.
    REQUIRE(entries.size() == 5);
    CHECK(SameRows(ListRows(saver), NewestFirst(entries)));
    CheckModelHolds(saver.Engine(), entries);

    // A second window starts with an empty list, so its rows can have come only from the file.
    TestMainDialog loader;
    REQUIRE(loader.Create());
    loader.filesToOpen = {folder / "names.bkp"};
    Command(loader, IDC_LOAD);
    CHECK(SameRows(ListRows(loader), NewestFirst(entries)));
    CheckModelHolds(loader.Engine(), entries);
}

TEST_CASE("no row outlives the model: a load and New empty the list before the model") {
    TempFolder folder;
    MakeSampleTree(folder);
    LoadWatchingDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, folder / "tree", folder / "names.bkp");
    // Rows must be present before the load, or the count of 0 at its start would prove nothing.
    REQUIRE(ListRows(dialog).size() == 3);

    // A single entry reads the same in either order, so it is compared below without NewestFirst.
    const std::vector<ListRow> shorter = {{"ONLY~1.TXT", "Only One.txt", "c:\\Data", kFileHandled}};
    folder.MakeFile("shorter.bkp", BackupFile(shorter));
    dialog.filesToOpen = {folder / "shorter.bkp"};
    Command(dialog, IDC_LOAD);  // from the menu: a file is open
    CHECK(dialog.rowsAtLoadStart == 0);
    CHECK(SameRows(ListRows(dialog), shorter));

    Command(dialog, IDM_NEW);
    CHECK(ListRows(dialog).empty());
    CHECK(dialog.Engine().GetEntryCount(true) == 0);
    CHECK(dialog.Engine().GetEntryCount(false) == 0);
}

TEST_CASE("a header click sorts by its column as lstrcmpA orders, a second click reverses, the arrow shows it") {
    TempFolder folder;
    folder.MakeFile("varied.bkp", BackupFile(kVariedEntries));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {folder / "varied.bkp"};
    Command(dialog, IDC_LOAD);
    std::vector<ListRow> shown = ListRows(dialog);
    REQUIRE(SameRows(shown, NewestFirst(kVariedEntries)));
    using win::SortMark;
    CHECK(SortMarks(dialog) == std::vector<SortMark>{SortMark::None, SortMark::None, SortMark::None});

    struct Click {
        int column;
        bool ascending;
        std::vector<SortMark> marks;
    };
    // The third click on column 1 goes up again, and columns 2 and 0 start upwards although the
    // click before the last of them left a downward order.
    const Click clicks[] = {
        {1, true, {SortMark::None, SortMark::Up, SortMark::None}},
        {1, false, {SortMark::None, SortMark::Down, SortMark::None}},
        {1, true, {SortMark::None, SortMark::Up, SortMark::None}},
        {2, true, {SortMark::None, SortMark::None, SortMark::Up}},
        {2, false, {SortMark::None, SortMark::None, SortMark::Down}},
        {0, true, {SortMark::Up, SortMark::None, SortMark::None}},
    };
    for (const Click& click : clicks) {
        CAPTURE(click.column);
        CAPTURE(click.ascending);
        // Computed from the rows as they stood before the click, since equal texts keep that
        // order. Each click therefore builds on the result of the one before.
        std::vector<ListRow> expected = SortedByColumn(shown, click.column, click.ascending);
        ClickHeader(dialog, click.column);
        shown = ListRows(dialog);
        CHECK(SameRows(shown, expected));
        CHECK(SortMarks(dialog) == click.marks);
    }

    // doctest runs the whole test case again for each subcase, so both begin with column 0 sorted
    // upwards by the last click.
    SUBCASE("rows added on top take the arrow away") {
        dialog.HoldSpoilChord();  // no such items on disk: every rename fails and adds a row
        Command(dialog, IDC_RESTORE);
        // The twelve loaded rows stay and twelve failures join them, which makes 24.
        CHECK(ListRows(dialog).size() == 2 * kVariedEntries.size());
        CHECK(SortMarks(dialog) == std::vector<SortMark>{SortMark::None, SortMark::None, SortMark::None});
    }
    SUBCASE("New takes the arrow away with the rows") {
        Command(dialog, IDM_NEW);
        CHECK(ListRows(dialog).empty());
        CHECK(SortMarks(dialog) == std::vector<SortMark>{SortMark::None, SortMark::None, SortMark::None});
    }
}

TEST_CASE("what a command changed in the list is painted once it ends: the rows, the new scroll bar, the arrow taken away") {
    std::vector<ListRow> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({"FILE~" + std::to_string(i) + ".TXT", "Long File Name " + std::to_string(i) + ".txt",
                        "c:\\Data", kFileHandled});
    TempFolder folder;
    folder.MakeFile("many.bkp", BackupFile(many));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    // Lets the paints of the opening window happen now, so that they are not taken for paints
    // after the load.
    DispatchPending();
    const HWND list = GetDlgItem(dialog.Handle(), IDC_RESULT_LIST);
    const HWND header = ListView_GetHeader(list);
    // The bar must be absent at first, or finding it after the load would not show that the load
    // brought it.
    REQUIRE((GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL) == 0);

    // This message gives a list view its row count, so it marks the moment from which a paint is
    // due.
    PaintWatch rows(list, LVM_SETITEMCOUNT);
    dialog.filesToOpen = {folder / "many.bkp"};
    Command(dialog, IDC_LOAD);
    DispatchPending();
    REQUIRE(ListRows(dialog).size() == many.size());
    CHECK(rows.changes > 0);
    CHECK(IsWindowVisible(list));
    CHECK((GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL) != 0);
    CHECK(rows.clientPainted);
    // The scroll bar lies outside the client area and is drawn with the frame, so WM_PAINT alone
    // would not show that it appeared.
    CHECK(rows.framePainted);

    ClickHeader(dialog, 1);
    DispatchPending();
    REQUIRE(SortMarkOf(dialog, 1) == win::SortMark::Up);
    // Set up only after the click, so the header change that put the arrow there is not counted,
    // only the one that takes it away.
    PaintWatch arrow(header, HDM_SETITEMA);
    // Only the counter needs resetting; the paint flags fall by themselves with the next row
    // count.
    rows.changes = 0;
    dialog.HoldSpoilChord();  // no such items on disk: every rename fails and adds a row
    Command(dialog, IDC_RESTORE);
    DispatchPending();
    REQUIRE(ListRows(dialog).size() == 2 * many.size());
    CHECK(rows.changes > 0);
    CHECK(rows.clientPainted);
    CHECK(rows.framePainted);  // the scroll bar's new thumb
    CHECK(SortMarkOf(dialog, 1) == win::SortMark::None);
    CHECK(arrow.changes > 0);
    CHECK(arrow.clientPainted);
}

TEST_CASE("the list on the screen shows its rows as the list view draws them, after a whole and a partial repaint") {
    std::vector<ListRow> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back({"FILE~" + std::to_string(i) + ".TXT", "Long File Name " + std::to_string(i) + ".txt",
                           "c:\\Data", i % 3 ? kFileHandled : kDirectoryHandled});
    // With a count of 0 the file has only its "Info" lines, so the empty list's background is
    // compared as well.
    for (std::size_t count : {std::size_t{0}, std::size_t{3}, entries.size()}) {
        CAPTURE(count);
        TempFolder folder;
        folder.MakeFile("rows.bkp", BackupFile({entries.begin(), entries.begin() + static_cast<long>(count)}));
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {folder / "rows.bkp"};
        Command(dialog, IDC_LOAD);
        const HWND list = GetDlgItem(dialog.Handle(), IDC_RESULT_LIST);
        if (count > 0) {  // a selected row, focused, draws in the highlight
            // 1 % count picks the second row for 3 and for 40, and would stay in range for a
            // single row. The test around it keeps 0 from being the divisor.
            ListView_SetItemState(list, 1 % count, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            SetFocus(list);
        }
        DispatchPending();
        // Created after the load has settled, because the constructor measures the client area
        // once and a new scroll bar would narrow it.
        ListPicture drawn(list), shown(list);
        drawn.AsListDraws();
        InvalidateRect(list, nullptr, TRUE);
        // Sends WM_PAINT straight away instead of leaving it to the queue, so the copy that
        // follows sees the finished picture.
        UpdateWindow(list);
        shown.FromScreen();
        CHECK(shown.Pixels() == drawn.Pixels());
        // A repaint of one stripe puts it where it belongs and leaves the rest.
        RECT client{};
        GetClientRect(list, &client);
        // The stripe is nine pixels high and inset at both sides, so its edges need not match
        // those of a row. A client area of 400 by 300 gives 5,150 to 393,159.
        RECT stripe{client.left + 5, client.bottom / 2, client.right - 7, client.bottom / 2 + 9};
        InvalidateRect(list, &stripe, TRUE);
        UpdateWindow(list);
        shown.FromScreen();
        // The whole picture is compared, not just the stripe, so damage outside it fails too.
        CHECK(shown.Pixels() == drawn.Pixels());
    }
}
