#pragma once
// The widths of a report list's columns: most are given at 96 DPI and
// scaled to the window's DPI; one is as wide as its widest text, measured
// in the list's font; one takes what the others leave of the client width,
// so that the columns fill the list without a horizontal scroll bar, and
// never less than a third of it: the scaled columns give way to it, widest
// first.
#include <vector>

struct ListColumn {
    const char* title;
    int widthAt96Dpi;  // or one of the two kinds below
};

constexpr int kTakesTheRest = -1;
constexpr int kFitsItsTexts = -2;

// Widths in pixels, in the order of the columns; `textsWidth` is the width
// of the column that fits its texts. No column gets less than nothing.
std::vector<int> LayOutColumns(const std::vector<ListColumn>& columns, int clientWidth, int dpi, int textsWidth = 0);
