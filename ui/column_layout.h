#pragma once
// The widths of a report list's columns: each is given at 96 DPI and scaled
// to the window's DPI, except one that takes what the others leave of the
// client width, so that the columns fill the list without a horizontal
// scroll bar.
#include <vector>

struct ListColumn {
    const char* title;
    int widthAt96Dpi;  // kTakesTheRest: the column that fills the list
};

constexpr int kTakesTheRest = -1;

// Widths in pixels, in the order of the columns; the filling column never
// gets less than nothing.
std::vector<int> LayOutColumns(const std::vector<ListColumn>& columns, int clientWidth, int dpi);
