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
    // The scaled columns shrink in proportion when the filler would get
    // less than a third.
    const int room = std::max(0, clientWidth - fitted - clientWidth / 3);
    if (scaled > room) {
        int shrunk = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].widthAt96Dpi < 0) continue;
            widths[i] = MulDiv(widths[i], room, scaled);
            shrunk += widths[i];
        }
        scaled = shrunk;
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].widthAt96Dpi == kTakesTheRest) widths[i] = std::max(0, clientWidth - fitted - scaled);
    return widths;
}
