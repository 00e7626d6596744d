// Times Save and Load through the real main window against the engine
// alone, on the same trees and the same backup files, all in one run:
//   bench_window.exe WORK_DIR TREE...   (trees from smallest to largest)
// Each figure is the median of kRuns runs, the two kinds taking turns
// (more runs than the engine benchmark's five: a load of 100 000 entries
// takes a tenth of a second, and one slow run must not decide a figure).
// Then a load of 1 000 000 lines the same way, the window's memory for it
// (each in a fresh process of this program) and the column sorts. On the
// largest tree it also watches one save: how often the labels and the list
// paint, the longest time without dispatching pending messages, and
// whether the list then holds every row, newest first.
//   bench_window.exe --memory window|engine BACKUP_FILE
//   bench_window.exe --round-trips WORK_DIR   (under bench/round_trips.sh)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/backup_lines.h"
#include "bench/saved_entries.h"
#include "bench/timing.h"
#include "bench/window_bench_dialog.h"
#include "bench/window_modes.h"
#include "bench/window_probes.h"

namespace {

constexpr int kRuns = 11;
constexpr long kLongLoadLines = 1000000;

using bench::BenchMainDialog;
using bench::Control;
using bench::Median;
using bench::Recorded;
using bench::Seconds;
using bench::StartAfresh;

struct TreeFigures {
    long items = 0;
    double engineSave = 0, windowSave = 0, engineLoad = 0, windowLoad = 0;
    double roundTrip = 0, displayCheck = 0;  // during the loads
};

// Most of the window's own cost is requests to the Wine server, and their
// time moves with the machine's load far more than the engine's work does.
// One request and its answer: the server keeps window properties.
double RoundTripSeconds(HWND window) {
    constexpr int kCalls = 20;
    return Seconds([&] {
               for (int i = 0; i < kCalls; ++i) GetPropA(window, "TolvaanBenchRoundTrip");
           }) /
           kCalls;
}

// Wine's check that its view of the displays is current: three requests
// and a question to the display driver. Drawing makes it often (themed
// parts, images drawn through an image list); the screen's width asks for
// nothing else.
double DisplayCheckSeconds() {
    constexpr int kCalls = 20;
    return Seconds([&] {
               for (int i = 0; i < kCalls; ++i) GetSystemMetrics(SM_CXSCREEN);
           }) /
           kCalls;
}

// The engine alone is set up as the window's engine is after New: one
// object for every run, reset before each (its lists keep their room).
double EngineSave(NameBackup& engine, const std::string& tree, const std::string& file, long& recorded) {
    engine.Reset();
    engine.SetRootDir(tree);
    engine.SetBackupPath(file);
    double seconds = Seconds([&] { engine.Save(true); });
    recorded = engine.GetDirCount() + engine.GetFileCount();
    return seconds;
}

double WindowSave(BenchMainDialog& dialog, const std::string& tree) {
    StartAfresh(dialog);
    SetDlgItemTextA(dialog.Handle(), IDC_DIRECTORY, tree.c_str());
    return Seconds([&] { bench::Command(dialog, IDC_SAVE); });
}

double EngineLoad(NameBackup& engine, const std::string& file, long& loaded) {
    engine.Reset();
    engine.SetBackupPath(file);
    double seconds = Seconds([&] { engine.Load(); });
    loaded = engine.GetDirCount() + engine.GetFileCount();
    return seconds;
}

double WindowLoad(BenchMainDialog& dialog) {
    StartAfresh(dialog);
    return Seconds([&] { bench::Command(dialog, IDC_LOAD); });
}

bool MeasureLoads(BenchMainDialog& dialog, TreeFigures& figures) {
    std::vector<double> engineLoads, windowLoads, roundTrips, displayChecks;
    NameBackup engine;
    for (int run = 0; run < kRuns; ++run) {
        long loaded = 0;
        engineLoads.push_back(EngineLoad(engine, dialog.backupPath, loaded));
        windowLoads.push_back(WindowLoad(dialog));
        roundTrips.push_back(RoundTripSeconds(dialog.Handle()));
        displayChecks.push_back(DisplayCheckSeconds());
        if (Recorded(dialog) != loaded) return false;
        figures.items = loaded;
    }
    figures.engineLoad = Median(engineLoads);
    figures.windowLoad = Median(windowLoads);
    figures.roundTrip = Median(roundTrips);
    figures.displayCheck = Median(displayChecks);
    return true;
}

bool MeasureTree(BenchMainDialog& dialog, const std::string& tree, TreeFigures& figures) {
    std::vector<double> engineSaves, windowSaves;
    long saved = 0;
    NameBackup engine;
    for (int run = 0; run < kRuns; ++run) {
        engineSaves.push_back(EngineSave(engine, tree, dialog.backupPath, saved));
        windowSaves.push_back(WindowSave(dialog, tree));
        if (Recorded(dialog) != saved) return false;
    }
    figures.engineSave = Median(engineSaves);
    figures.windowSave = Median(windowSaves);
    return MeasureLoads(dialog, figures) && figures.items == saved;
}

void Report(const char* what, double seconds, double baseSeconds, const char* baseName, long items) {
    std::printf("  %-34s %8.3f s  %7.2f us/item  %5.2fx %s\n", what, seconds, seconds * 1e6 / items,
                seconds / baseSeconds, baseName);
}

void ReportServerCosts(const TreeFigures& figures) {
    std::printf("  %-34s %8.1f us\n", "server round trip (GetPropA)", figures.roundTrip * 1e6);
    std::printf("  %-34s %8.1f us\n", "display check (SM_CXSCREEN)", figures.displayCheck * 1e6);
}

void ReportLoads(const TreeFigures& figures) {
    Report("engine Load", figures.engineLoad, figures.engineLoad, "engine", figures.items);
    Report("Load through the main window", figures.windowLoad, figures.engineLoad, "engine", figures.items);
    ReportServerCosts(figures);
}

void ReportTree(const TreeFigures& figures) {
    std::printf("%ld items\n", figures.items);
    Report("engine Save", figures.engineSave, figures.engineSave, "engine", figures.items);
    Report("Save through the main window", figures.windowSave, figures.engineSave, "engine", figures.items);
    ReportLoads(figures);
    std::printf("  %-34s %8.2f us/item (save)  %8.2f us/item (load)\n\n", "the window's own cost",
                (figures.windowSave - figures.engineSave) * 1e6 / figures.items,
                (figures.windowLoad - figures.engineLoad) * 1e6 / figures.items);
    std::fflush(stdout);
}

// What a command costs through the window beyond the engine's work, on an
// empty directory: the boxes, the list's reset and the final repaint.
bool ReportFixedCost(BenchMainDialog& dialog, const std::string& emptyTree) {
    TreeFigures figures;
    CreateDirectoryA(emptyTree.c_str(), nullptr);
    if (!MeasureTree(dialog, emptyTree, figures) || figures.items != 0) return false;
    std::printf("an empty directory, the command's fixed cost\n");
    std::printf("  %-34s %8.1f ms  (engine %.1f ms)\n", "Save through the main window", figures.windowSave * 1e3,
                figures.engineSave * 1e3);
    std::printf("  %-34s %8.1f ms  (engine %.1f ms)\n", "Load through the main window", figures.windowLoad * 1e3,
                figures.engineLoad * 1e3);
    ReportServerCosts(figures);
    std::printf("\n");
    return true;
}

bool ReportLongLoad(BenchMainDialog& dialog, const std::string& work) {
    dialog.backupPath = work + "\\window-long-load.bkp";
    bench::WriteBackupFile(dialog.backupPath, kLongLoadLines);
    TreeFigures figures;
    if (!MeasureLoads(dialog, figures) || figures.items != kLongLoadLines) return false;
    std::printf("a backup file of %ld lines\n", figures.items);
    ReportLoads(figures);
    std::printf("  %-34s %8.2f us/item\n\n", "the window's own cost",
                (figures.windowLoad - figures.engineLoad) * 1e6 / figures.items);
    std::fflush(stdout);
    StartAfresh(dialog);
    return bench::ReportMemory(dialog.backupPath);
}

void ReportStep(const char* what, double TreeFigures::*figure, const TreeFigures& from, const TreeFigures& to) {
    double itemsRatio = static_cast<double>(to.items) / from.items;
    std::printf("  %-34s %5.2fx the time for %5.2fx the items\n", what, to.*figure / from.*figure, itemsRatio);
}

void ReportScaling(const std::vector<TreeFigures>& trees) {
    for (size_t i = 1; i < trees.size(); ++i) {
        const TreeFigures &from = trees[i - 1], &to = trees[i];
        std::printf("scaling %ld -> %ld items\n", from.items, to.items);
        ReportStep("engine Save", &TreeFigures::engineSave, from, to);
        ReportStep("Save through the main window", &TreeFigures::windowSave, from, to);
        ReportStep("engine Load", &TreeFigures::engineLoad, from, to);
        ReportStep("Load through the main window", &TreeFigures::windowLoad, from, to);
    }
    std::printf("\n");
}

void ReportPaints(const char* what, const bench::PaintCounter& counter, double seconds) {
    std::printf("  %-34s %5d times, %5.1f a second, %6.2f ms a paint, %4.1f%% of the save\n",
                (std::string(what) + " painted").c_str(), counter.Paints(), counter.Paints() / seconds,
                counter.Paints() ? counter.PaintingSeconds() * 1e3 / counter.Paints() : 0.0,
                counter.PaintingSeconds() * 100 / seconds);
}

// One more save of the tree, watched.
void WatchSave(BenchMainDialog& dialog, const std::string& tree) {
    bench::PaintCounter statusLine(Control(dialog, IDC_STATUS_LINE));
    bench::PaintCounter statusText(Control(dialog, IDC_STATUS_TEXT));
    bench::PaintCounter list(Control(dialog, IDC_RESULT_LIST));
    bench::DispatchProbe probe;
    StartAfresh(dialog);
    SetDlgItemTextA(dialog.Handle(), IDC_DIRECTORY, tree.c_str());
    statusLine.Reset();
    statusText.Reset();
    list.Reset();
    probe.Start();
    double seconds = Seconds([&] { SendMessageA(dialog.Handle(), WM_COMMAND, IDC_SAVE, 0); });
    probe.Stop();
    std::printf("one watched save of %ld items through the main window: %.3f s\n", Recorded(dialog), seconds);
    ReportPaints("bottom label", statusLine, seconds);
    ReportPaints("status label", statusText, seconds);
    ReportPaints("result list", list, seconds);
    std::printf("  %-34s %5d times, longest gap %.1f ms\n", "pending messages dispatched", probe.Dispatches(),
                probe.LongestGapMilliseconds());
    bench::DispatchAll();
}

bool CheckListOrder(const BenchMainDialog& dialog) {
    std::vector<bench::SavedEntry> entries = bench::ReadSavedEntries(dialog.backupPath);
    std::string difference = bench::CompareNewestFirst(Control(dialog, IDC_RESULT_LIST), entries);
    if (difference.empty())
        std::printf("  %-34s %zu rows, the last entry written first: ok\n", "result list after the save",
                    entries.size());
    else
        std::printf("  %-34s WRONG: %s\n", "result list after the save", difference.c_str());
    std::fflush(stdout);
    return difference.empty();
}

int RunTimings(const std::string& work, char** trees, int treeCount) {
    BenchMainDialog dialog;
    if (!dialog.Create()) {
        std::fprintf(stderr, "the main window could not be created (no display?)\n");
        return 1;
    }
    std::printf("Save and Load through the main window against the engine alone; runs: %d, medians\n\n", kRuns);
    dialog.backupPath = work + "\\window-empty.bkp";
    if (!ReportFixedCost(dialog, work + "\\empty-tree")) {
        std::fprintf(stderr, "the save or load of an empty directory went wrong\n");
        return 1;
    }
    std::vector<TreeFigures> figuresByTree;
    for (int i = 0; i < treeCount; ++i) {
        dialog.backupPath = work + "\\window-" + std::to_string(i + 1) + ".bkp";
        TreeFigures figures;
        if (!MeasureTree(dialog, trees[i], figures)) {
            std::fprintf(stderr, "the window's save or load of %s recorded another count\n", trees[i]);
            return 1;
        }
        ReportTree(figures);
        figuresByTree.push_back(figures);
    }
    ReportScaling(figuresByTree);
    WatchSave(dialog, trees[treeCount - 1]);
    if (!CheckListOrder(dialog)) return 1;
    std::printf("\n");
    if (!ReportLongLoad(dialog, work)) {
        std::fprintf(stderr, "the long load or its memory figure went wrong\n");
        return 1;
    }
    return bench::ReportSorts(dialog, work) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) return bench::MeasureMemory(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--round-trips") == 0) return bench::MarkRoundTrips(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_window WORK_DIR TREE...\n");
        return 2;
    }
    return RunTimings(argv[1], argv + 2, argc - 2);
}
