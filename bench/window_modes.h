#pragma once
// The window benchmark's further parts: the memory a load takes, the
// server round trips of a command, the column sorts.
#include <string>

#include "bench/window_bench_dialog.h"

namespace bench {

// Runs this program twice more, each time in a fresh process: the window's
// and the engine's peak memory loading the file, above their idle state.
bool ReportMemory(const std::string& backupFile);
// In the fresh process: what is "window" or "engine".
int MeasureMemory(const std::string& what, const std::string& backupFile);

// One save and one load of an empty directory, each between two atoms
// looked up by name, so that a server trace shows which requests they made.
int MarkRoundTrips(const std::string& work);

// Header clicks on 100 000 and 300 000 rows, both ways, against std::sort
// of the same texts.
bool ReportSorts(BenchMainDialog& dialog, const std::string& work);

}  // namespace bench
