#include "ui/column_layout.h"

#include <windows.h>

#include <algorithm>

std::vector<int> LayOutColumns(const std::vector<ListColumn>& columns, int clientWidth, int dpi) {
    std::vector<int> widths;
    int fixed = 0;
    for (const ListColumn& column : columns) {
        int width = column.widthAt96Dpi == kTakesTheRest ? 0 : MulDiv(column.widthAt96Dpi, dpi, 96);
        widths.push_back(width);
        fixed += width;
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].widthAt96Dpi == kTakesTheRest) widths[i] = std::max(0, clientWidth - fixed);
    return widths;
}
