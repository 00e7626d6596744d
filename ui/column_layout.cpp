/*
 * Works out the widths in passes: each column by its kind, then a cut of the scaled ones if they
 * crowd the filler, and at the end the filler from what remains.
 */
#include "ui/column_layout.h"

#include <windows.h>

#include <algorithm>

std::vector<int> LayOutColumns(const std::vector<ListColumn>& columns, int clientWidth, int dpi, int textsWidth) {
    std::vector<int> widths;
    int scaled = 0, fitted = 0;
    for (const ListColumn& column : columns) {
        int width = 0;
        if (column.widthAt96Dpi == kFitsItsTexts) {
            width = textsWidth;
            fitted += width;
        } else if (column.widthAt96Dpi != kTakesTheRest) {
            width = MulDiv(column.widthAt96Dpi, dpi, 96);
            scaled += width;
        }
        widths.push_back(width);
    }
    // When the filler would get less than a third, the scaled columns give
    // way widest first: each is cut to a common width, the narrower ones
    // keeping theirs.
    const int room = std::max(0, clientWidth - fitted - clientWidth / 3);
    if (scaled > room) {
        std::vector<int> ascending;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].widthAt96Dpi >= 0) ascending.push_back(widths[i]);
        std::sort(ascending.begin(), ascending.end());
        // Going up from the narrowest, a column that fits an equal share of the room keeps its
        // width, and the rest share what it leaves. With a client width of 600 and scaled columns
        // of 100, 200 and 300, room is 400: the share 133 lets 100 stay, then 300 / 2 gives a cap
        // of 150, so the widths become 100, 150 and 150 and the filler gets 200.
        int left = room, cap = 0;
        for (size_t i = 0; i < ascending.size(); ++i) {
            const int count = static_cast<int>(ascending.size() - i);
            cap = left / count;
            if (ascending[i] > cap) break;
            cap = ascending[i];
            left -= ascending[i];
        }
        scaled = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].widthAt96Dpi < 0) continue;
            widths[i] = std::min(widths[i], cap);
            scaled += widths[i];
        }
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].widthAt96Dpi == kTakesTheRest) widths[i] = std::max(0, clientWidth - fitted - scaled);
    return widths;
}
