// Times Save and Load through the real main window against the engine
// alone, on the same trees and the same backup files, all in one run:
//   bench_window.exe WORK_DIR TREE...   (trees from smallest to largest)
// Each figure is the median of kRuns runs, the two kinds taking turns
// (more runs than the engine benchmark's five: a load of 100 000 entries
// takes a tenth of a second, and one slow run must not decide a figure). On
// the largest tree it also watches one save: how often the labels and the
// list paint, the longest time without dispatching pending messages, and
// whether the list then holds every row, newest first.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/saved_entries.h"
#include "bench/timing.h"
#include "bench/window_probes.h"
#include "res/resource.h"
#include "ui/main_dialog.h"

namespace {

constexpr int kRuns = 11;

using bench::Median;
using bench::Seconds;

// The real main window; its file dialogs answer with one backup file and
// its questions with Yes.
class BenchMainDialog : public MainDialog {
public:
    std::string backupPath;

protected:
    std::string AskFileToOpen() override { return backupPath; }
    std::string AskFileToSave() override { return backupPath; }
    int ShowMessage(const std::string&, UINT type) override {
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
};

struct TreeFigures {
    long items = 0;
    double engineSave = 0, windowSave = 0, engineLoad = 0, windowLoad = 0;
};

void DispatchAll() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The command as a click sends it, then what it left to draw.
void Command(const MainDialog& dialog, int id) {
    SendMessageA(dialog.Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    DispatchAll();
}

// The window idle and empty again, outside the timed part.
void StartAfresh(const MainDialog& dialog) { Command(dialog, IDM_NEW); }

double EngineSave(const std::string& tree, const std::string& file, long& recorded) {
    auto engine = std::make_unique<NameBackup>();
    engine->SetRootDir(tree);
    engine->SetBackupPath(file);
    double seconds = Seconds([&] { engine->Save(true); });
    recorded = engine->GetDirCount() + engine->GetFileCount();
    return seconds;
}

double WindowSave(BenchMainDialog& dialog, const std::string& tree) {
    StartAfresh(dialog);
    SetDlgItemTextA(dialog.Handle(), IDC_DIRECTORY, tree.c_str());
    return Seconds([&] { Command(dialog, IDC_SAVE); });
}

double EngineLoad(const std::string& file) {
    auto engine = std::make_unique<NameBackup>();
    engine->SetBackupPath(file);
    return Seconds([&] { engine->Load(); });
}

double WindowLoad(BenchMainDialog& dialog) {
    StartAfresh(dialog);
    return Seconds([&] { Command(dialog, IDC_LOAD); });
}

long Recorded(const MainDialog& dialog) { return dialog.Engine().GetDirCount() + dialog.Engine().GetFileCount(); }

bool MeasureTree(BenchMainDialog& dialog, const std::string& tree, TreeFigures& figures) {
    std::vector<double> engineSaves, windowSaves, engineLoads, windowLoads;
    for (int run = 0; run < kRuns; ++run) {
        engineSaves.push_back(EngineSave(tree, dialog.backupPath, figures.items));
        windowSaves.push_back(WindowSave(dialog, tree));
        if (Recorded(dialog) != figures.items) return false;
    }
    for (int run = 0; run < kRuns; ++run) {
        engineLoads.push_back(EngineLoad(dialog.backupPath));
        windowLoads.push_back(WindowLoad(dialog));
        if (Recorded(dialog) != figures.items) return false;
    }
    figures.engineSave = Median(engineSaves);
    figures.windowSave = Median(windowSaves);
    figures.engineLoad = Median(engineLoads);
    figures.windowLoad = Median(windowLoads);
    return true;
}

void Report(const char* what, double seconds, double baseSeconds, const char* baseName, long items) {
    std::printf("  %-34s %8.3f s  %7.2f us/item  %5.2fx %s\n", what, seconds, seconds * 1e6 / items,
                seconds / baseSeconds, baseName);
}

void ReportTree(const TreeFigures& figures) {
    std::printf("%ld items\n", figures.items);
    Report("engine Save", figures.engineSave, figures.engineSave, "engine", figures.items);
    Report("Save through the main window", figures.windowSave, figures.engineSave, "engine", figures.items);
    Report("engine Load", figures.engineLoad, figures.engineLoad, "engine", figures.items);
    Report("Load through the main window", figures.windowLoad, figures.engineLoad, "engine", figures.items);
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
    std::printf("  %-34s %8.1f ms  (engine %.1f ms)\n\n", "Load through the main window", figures.windowLoad * 1e3,
                figures.engineLoad * 1e3);
    return true;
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

HWND Control(const MainDialog& dialog, int id) { return GetDlgItem(dialog.Handle(), id); }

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
    DispatchAll();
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_window WORK_DIR TREE...\n");
        return 2;
    }
    const std::string work = argv[1];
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
    std::vector<TreeFigures> trees;
    for (int i = 2; i < argc; ++i) {
        dialog.backupPath = work + "\\window-" + std::to_string(i - 1) + ".bkp";
        TreeFigures figures;
        if (!MeasureTree(dialog, argv[i], figures)) {
            std::fprintf(stderr, "the window's save or load of %s recorded another count\n", argv[i]);
            return 1;
        }
        ReportTree(figures);
        trees.push_back(figures);
    }
    ReportScaling(trees);
    WatchSave(dialog, argv[argc - 1]);
    return CheckListOrder(dialog) ? 0 : 1;
}
