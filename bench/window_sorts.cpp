/*
 * Measures how long the result list takes to sort after a click on a column header, next to
 * std::sort on the same texts. For each size one backup file is written, then loaded afresh for
 * each run of each column. A run clicks twice, once per direction, and checks the order shown
 * after each click. A wrong order is printed and turns the result false, but the measuring goes
 * on.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/backup_lines.h"
#include "bench/timing.h"
#include "bench/window_modes.h"
#include "list_cells.h"
#include "win/list_view.h"

namespace bench {

namespace {

// Used here in place of kRuns; the median of three is the middle one.
constexpr int kSortRuns = 3;
// The columns "Короткое имя", "Полное имя" and "Путь", named so in the output.
const char* const kColumnTitles[] = {"short name", "long name", "path"};

// A click on the column's header, as the mouse makes it.
void ClickHeader(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT item{};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // The middle keeps clear of the dividers at the item's edges, where a press would start a
    // resize. An item from 100 to 200 across and 0 to 24 down is clicked at (150, 12).
    LPARAM middle = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageA(header, WM_LBUTTONUP, 0, middle);
}

// Reads cell by cell, which is slow on many rows, so callers keep it out of the timed parts.
std::vector<std::string> ColumnTexts(HWND listWindow, int column) {
    win::ListView list;
    list.Attach(listWindow);
    std::vector<std::string> texts;
    const int rows = list.ItemCount();
    texts.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) texts.push_back(support::ListCellAnsiText(list.Handle(), row, column));
    return texts;
}

// Every neighbour in the wanted order, as lstrcmpA compares them.
bool InOrder(const std::vector<std::string>& texts, bool ascending) {
    for (size_t i = 1; i < texts.size(); ++i) {
        int order = lstrcmpA(texts[i - 1].c_str(), texts[i].c_str());
        // Equal neighbours pass in both directions, and a list of no or one row is in order.
        if (ascending ? order > 0 : order < 0) return false;
    }
    return true;
}

struct SortFigures {
    std::vector<double> window[2], plain[2];  // by direction: ascending, descending
};

// One load, then a click (ascending) and a second click (descending).
// False when the list then shows another order.
bool SortOnce(BenchMainDialog& dialog, int column, SortFigures& figures) {
    bool ordered = true;
    HWND list = Control(dialog, IDC_RESULT_LIST);
    // Reloading brings the rows back to their loaded order, so that the first click of a run
    // doesn't meet a list sorted by the run before.
    StartAfresh(dialog);
    Command(dialog, IDC_LOAD);
    for (int direction = 0; direction < 2; ++direction) {
        // Taken before the click, so std::sort starts from the same order as the window: the
        // loaded one first, then the one the first click left.
        std::vector<std::string> before = ColumnTexts(list, column);
        // std::sort compares bytes, while InOrder uses lstrcmpA, so this result serves as a
        // measure of speed and is not compared with the list.
        figures.plain[direction].push_back(Seconds([&] {
            if (direction == 0)
                std::sort(before.begin(), before.end());
            else
                std::sort(before.begin(), before.end(), std::greater<std::string>());
        }));
        figures.window[direction].push_back(Seconds([&] {
            ClickHeader(list, column);
            // Draining the queue inside the timed part makes the repaint count too.
            DispatchAll();
        }));
        ordered = InOrder(ColumnTexts(list, column), direction == 0) && ordered;
    }
    return ordered;
}

void ReportDirection(const char* name, const std::vector<double>& window, const std::vector<double>& plain,
                     long rows) {
    const double seconds = Median(window), plainSeconds = Median(plain);
    // For example, 300000 rows in 0.6 s are 500000 rows/s, and against 0.1 s for std::sort the
    // ratio is 6.0x.
    std::printf("    %-11s %7.3f s %10.0f rows/s   std::sort %7.3f s %10.0f rows/s   %6.1fx std::sort\n", name,
                seconds, rows / seconds, plainSeconds, rows / plainSeconds, seconds / plainSeconds);
}

}  // namespace

bool ReportSorts(BenchMainDialog& dialog, const std::string& work) {
    std::printf("a header click: the sort and the repaint, medians of %d; std::sort of the same texts\n",
                kSortRuns);
    bool ordered = true;
    for (long rows : {100000L, 300000L}) {
        dialog.backupPath = work + "\\window-sort-" + std::to_string(rows) + ".bkp";
        WriteBackupFile(dialog.backupPath, rows);
        for (int column = 0; column < 3; ++column) {
            SortFigures figures;
            bool columnOrdered = true;
            // SortOnce stands left of the && so that it still runs after a failure; otherwise the
            // medians would come from fewer figures.
            for (int run = 0; run < kSortRuns; ++run) columnOrdered = SortOnce(dialog, column, figures) && columnOrdered;
            std::printf("  %ld rows by \"%s\"%s\n", rows, kColumnTitles[column],
                        columnOrdered ? "" : ": WRONG ORDER after a click");
            ordered = ordered && columnOrdered;
            ReportDirection("ascending", figures.window[0], figures.plain[0], rows);
            ReportDirection("descending", figures.window[1], figures.plain[1], rows);
            std::fflush(stdout);
        }
    }
    // Leaves the window without the last and largest load.
    StartAfresh(dialog);
    return ordered;
}

}  // namespace bench
