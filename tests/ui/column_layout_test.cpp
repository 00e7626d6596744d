// The result list's column widths: scaled from 96 DPI, one as wide as its
// texts, one filling the list.
#include <doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "main_window_fixture.h"
#include "ui/column_layout.h"
#include "texts/reason_texts.h"

namespace {

std::vector<int> ColumnWidths(HWND list) {
    std::vector<int> widths;
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) widths.push_back(static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0)));
    return widths;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

TEST_CASE("fixed widths scale with the DPI, the fitted one is as given, and the filler keeps a third") {
    const std::vector<ListColumn> three = {{"a", 130}, {"b", 180}, {"c", kTakesTheRest}};
    const std::vector<ListColumn> fitted = {{"a", 130}, {"b", 180}, {"c", kTakesTheRest}, {"d", kFitsItsTexts}};
    struct Case {
        const std::vector<ListColumn>& columns;
        int clientWidth, dpi, textsWidth;
        std::vector<int> widths;
    } cases[] = {
        {three, 590, 96, 0, {130, 180, 280}},
        {three, 885, 144, 0, {195, 270, 420}},
        {three, 1180, 192, 0, {260, 360, 560}},
        {three, 700, 120, 0, {163, 225, 312}},  // 162.5 rounds up
        {fitted, 1000, 96, 150, {130, 180, 540, 150}},
        // Too narrow: the scaled columns give way, widest first, so that the
        // filler keeps a third; the fitted column keeps its width.
        {fitted, 885, 144, 200, {195, 195, 295, 200}},
        {fitted, 760, 96, 200, {130, 177, 253, 200}},
        {three, 250, 96, 0, {83, 83, 84}},
        // Narrower than the fitted column itself: nothing is left for the rest.
        {fitted, 120, 96, 150, {0, 0, 0, 150}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.clientWidth);
        CAPTURE(c.dpi);
        CHECK(LayOutColumns(c.columns, c.clientWidth, c.dpi, c.textsWidth) == c.widths);
    }
}

TEST_CASE("the result list's columns fill it and a long list scrolls only down") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    HWND list = GetDlgItem(dialog.Handle(), IDC_RESULT_LIST);
    RECT client;
    GetClientRect(list, &client);
    const int dpi = ScreenDpi();
    std::vector<int> widths = ColumnWidths(list);
    REQUIRE(widths.size() == 4);
    const int filled = client.right - GetSystemMetrics(SM_CXVSCROLL);
    CHECK(std::accumulate(widths.begin(), widths.end(), 0) == filled);
    CHECK(widths[2] >= filled / 3);
    CHECK(widths[0] <= MulDiv(130, dpi, 96));
    CHECK(widths[1] <= MulDiv(180, dpi, 96));
    // The long-name column gives way first, down to the short-name column's width.
    CHECK((widths[1] == MulDiv(180, dpi, 96) || widths[1] == widths[0]));
    CHECK((widths[0] == MulDiv(130, dpi, 96) || widths[0] == widths[1]));

    // Every reason's own text fits the last column with the list's margins,
    // and the column is no wider than the widest needs.
    win::ListView view;
    view.Attach(list);
    const int margin = MulDiv(12, dpi, 96);
    int widest = 0;
    for (Reason reason : {Reason::NotFound, Reason::OtherItem, Reason::NameTaken, Reason::AccessDenied,
                          Reason::InUse, Reason::OutsideRoot, Reason::UnsafeName, Reason::Ambiguous, Reason::Link,
                          Reason::Unreachable, Reason::NameNotKept, Reason::OutsideCodePage,
                          Reason::ControlCharacter, Reason::NotWritten, Reason::Unreadable,
                          Reason::InUnsavedDirectory}) {
        const std::string text = ReasonText(reason, 0);
        CAPTURE(text);
        CHECK(view.StringWidth(text) + margin <= widths[3]);
        widest = std::max(widest, view.StringWidth(text));
    }
    CHECK(widths[3] == widest + margin);

    for (int i = 0; i < 30; ++i) dialog.OnEntryLoaded("A long file name.txt", "ALON~1.TXT", "c:\\some\\place", true);
    UpdateWindow(list);
    LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
    CHECK((style & WS_VSCROLL) != 0);
    CHECK((style & WS_HSCROLL) == 0);
    GetClientRect(list, &client);
    CHECK(std::accumulate(widths.begin(), widths.end(), 0) == client.right);
}
