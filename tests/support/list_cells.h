#pragma once
// What a list view shows, read from outside it: the tests and the
// benchmarks hold the window's rows against what they should be.
#include <windows.h>

#include <string>

namespace support {

// A cell's text, read wide, as the list shows it.
std::wstring ListCellText(HWND list, int item, int subItem);
// The same in the code page, with "?" for what it lacks.
std::string ListCellAnsiText(HWND list, int item, int subItem);
// The row's image, or -1.
int ListRowImage(HWND list, int item);

}  // namespace support
