/*
 * Measures the peak memory of loading a backup file, and brackets one save and one load with marks
 * for a server trace. The parent starts this same program once for the window and once for the
 * engine, because a process's peak working set never falls again and an earlier load would hide a
 * later one. Each child reads its counters idle, loads, and prints the difference itself on the
 * output it shares with the parent.
 */
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "bench/window_modes.h"

namespace bench {

namespace {

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS Counters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// The load's time too: in a fresh process the lists grow from nothing.
void PrintMemory(const std::string& what, const PROCESS_MEMORY_COUNTERS& idle, const PROCESS_MEMORY_COUNTERS& after,
                 int entries, double seconds) {
    std::printf("  %-34s idle %6.1f MB, peak %6.1f MB: %+6.1f MB above idle; %d entries in %.3f s\n",
                (what + " loading the file").c_str(), Megabytes(idle.WorkingSetSize),
                Megabytes(after.PeakWorkingSetSize),
                Megabytes(after.PeakWorkingSetSize) - Megabytes(idle.WorkingSetSize), entries, seconds);
    std::fflush(stdout);
}

// Blocks until the child ends, and reports success only when it started and returned 0.
bool RunSelf(const std::string& arguments) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = "\"" + std::string(self) + "\" " + arguments;
    // CreateProcess takes a writable command line, so the text is copied into a buffer with its
    // own terminator.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // Handles must be inheritable by the child, or the standard handles set above would mean
    // nothing to it.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, so an exit code that can't be read doesn't pass for success.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

int WindowMemory(const std::string& backupFile) {
    BenchMainDialog dialog;
    if (!dialog.Create()) return 1;
    DispatchAll();
    // Read after the window is created and its queue drained, so that their memory counts as idle
    // and not as the load's.
    PROCESS_MEMORY_COUNTERS idle = Counters();
    dialog.backupPath = backupFile;
    const double seconds = Seconds([&] { Command(dialog, IDC_LOAD); });
    PrintMemory("the main window", idle, Counters(), static_cast<int>(Recorded(dialog)), seconds);
    return 0;
}

int EngineMemory(const std::string& backupFile) {
    NameBackup engine;
    PROCESS_MEMORY_COUNTERS idle = Counters();
    engine.SetBackupPath(backupFile);
    const double seconds = Seconds([&] { engine.Load(); });
    PrintMemory("the engine alone", idle, Counters(), engine.GetDirCount() + engine.GetFileCount(), seconds);
    return 0;
}

// The lookup's result is of no interest: the call is made for the request that carries the name.
void Mark(const std::string& name) { GlobalFindAtomA(("TolvaanRoundTrips " + name).c_str()); }

}  // namespace

bool ReportMemory(const std::string& backupFile) {
    std::printf("peak working set, each in a fresh process\n");
    // Flushed before the child starts, or the buffered heading could come out after the child's
    // lines.
    std::fflush(stdout);
    // The engine's part runs only if the window's succeeded.
    bool done = RunSelf("--memory window \"" + backupFile + "\"") && RunSelf("--memory engine \"" + backupFile + "\"");
    std::printf("\n");
    return done;
}

// The result tells the cases apart: 0 when measured, 1 when the window can't be created, 2 for an
// unknown part.
int MeasureMemory(const std::string& what, const std::string& backupFile) {
    if (what == "window") return WindowMemory(backupFile);
    if (what == "engine") return EngineMemory(backupFile);
    return 2;
}

int MarkRoundTrips(const std::string& work) {
    BenchMainDialog dialog;
    if (!dialog.Create()) return 1;
    const std::string emptyTree = work + "\\empty-tree";
    // If the directory is already there the call fails and the existing one is used.
    CreateDirectoryA(emptyTree.c_str(), nullptr);
    dialog.backupPath = work + "\\round-trips.bkp";
    DispatchAll();
    // The first of each command loads what later ones find ready.
    for (const char* round : {"warm-up", "measured"}) {
        const bool measured = std::string(round) == "measured";
        StartAfresh(dialog);
        SetDlgItemTextA(dialog.Handle(), IDC_DIRECTORY, emptyTree.c_str());
        if (measured) Mark("begin save");
        Command(dialog, IDC_SAVE);
        if (measured) Mark("end save");
        // Emptied between the marks of the save and those of the load, so that the requests this
        // makes belong to neither.
        StartAfresh(dialog);
        if (measured) Mark("begin load");
        Command(dialog, IDC_LOAD);
        if (measured) Mark("end load");
    }
    return 0;
}

}  // namespace bench
