// The result list's column widths: scaled from 96 DPI, one column filling
// the list.
#include <doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <numeric>
#include <vector>

#include "main_window_fixture.h"
#include "ui/column_layout.h"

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

TEST_CASE("fixed widths scale with the DPI and the filling column takes what they leave") {
    const std::vector<ListColumn> three = {{"a", 130}, {"b", 180}, {"c", kTakesTheRest}};
    const std::vector<ListColumn> fourth = {{"a", 130}, {"b", 180}, {"c", kTakesTheRest}, {"d", 100}};
    struct Case {
        const std::vector<ListColumn>& columns;
        int clientWidth, dpi;
        std::vector<int> widths;
    } cases[] = {
        {three, 590, 96, {130, 180, 280}},
        {three, 885, 144, {195, 270, 420}},
        {three, 1180, 192, {260, 360, 560}},
        {three, 700, 120, {163, 225, 312}},  // 162.5 rounds up
        {fourth, 885, 144, {195, 270, 270, 150}},
        {three, 250, 96, {130, 180, 0}},  // too narrow: the filler shrinks to nothing
    };
    for (const Case& c : cases) {
        CAPTURE(c.clientWidth);
        CAPTURE(c.dpi);
        CHECK(LayOutColumns(c.columns, c.clientWidth, c.dpi) == c.widths);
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
    CHECK(widths[0] == MulDiv(130, dpi, 96));
    CHECK(widths[1] == MulDiv(180, dpi, 96));
    CHECK(widths[3] == MulDiv(140, dpi, 96));
    CHECK(std::accumulate(widths.begin(), widths.end(), 0) == client.right - GetSystemMetrics(SM_CXVSCROLL));

    for (int i = 0; i < 30; ++i) dialog.OnEntryLoaded("A long file name.txt", "ALON~1.TXT", "c:\\some\\place", true);
    UpdateWindow(list);
    LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
    CHECK((style & WS_VSCROLL) != 0);
    CHECK((style & WS_HSCROLL) == 0);
    GetClientRect(list, &client);
    CHECK(std::accumulate(widths.begin(), widths.end(), 0) == client.right);
}
