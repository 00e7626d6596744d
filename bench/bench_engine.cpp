// Times the engine's jobs against the bare platform operations that do the
// same work, all in one run:
//   bench_engine.exe SAVE_TREE RENAME_TREE WORK_DIR [save,compare,load,rename]
// ("compare": dir /s /x, short paths, and the check of the intact tree).
// Each figure is the median of RUNS runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/backup_lines.h"
#include "bench/rename_probes.h"
#include "bench/timing.h"
#include "engine/name_backup.h"

namespace {

using bench::kRuns;
using bench::Median;
using bench::Seconds;
using bench::WriteBackupFile;

double MedianOf(const std::function<void()>& job, const std::function<void()>& between = nullptr) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        times.push_back(Seconds(job));
        if (between) between();
    }
    return Median(times);
}

// The medians of two jobs run in turns, so that the machine's load, which
// comes and goes here, falls on both alike. `between` runs after each turn.
struct TwoMedians {
    double first, second;
};
TwoMedians MediansInTurns(const std::function<void()>& first, const std::function<void()>& second,
                          const std::function<void()>& between = nullptr) {
    std::vector<double> firstTimes, secondTimes;
    for (int i = 0; i < kRuns; ++i) {
        firstTimes.push_back(Seconds(first));
        secondTimes.push_back(Seconds(second));
        if (between) between();
    }
    return {Median(firstTimes), Median(secondTimes)};
}

void Report(const char* what, double seconds, double floorSeconds, const char* floorName, long items) {
    std::printf("%-44s %9.3f s  %7.2f us/item  %5.2fx %s\n", what, seconds, seconds * 1e6 / items,
                seconds / floorSeconds, floorName);
    std::fflush(stdout);
}

// ---- the bare walk --------------------------------------------------------

struct Item {
    std::string directory, longName, alias;
    bool isDirectory;
};

long Walk(const std::string& dir, std::vector<Item>* items) {
    long count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!std::strcmp(data.cFileName, ".") || !std::strcmp(data.cFileName, "..")) continue;
        ++count;
        std::string full = dir + "\\" + data.cFileName;
        bool isDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (items) items->push_back({dir, data.cFileName, data.cAlternateFileName, isDir});
        if (isDir) count += Walk(full, items);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

// The same walk through the wide API and the long-path form, as the save
// walks.
long WideWalk(const std::wstring& dir) {
    long count = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((dir + L"\\*").c_str(), FindExInfoStandard, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L"..")) continue;
        ++count;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) count += WideWalk(dir + L"\\" + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

std::wstring LongPathOf(const std::string& path) {
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    return std::wstring(L"\\\\?\\") + wide;
}

bool AliasesDistinct(const std::vector<Item>& items) {
    std::set<std::string> seen;
    for (const Item& item : items) {
        std::string key = item.directory + "\\" + (item.alias.empty() ? item.longName : item.alias);
        CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
        if (!seen.insert(key).second) return false;
    }
    return true;
}

// ---- what the tree holds afterwards ---------------------------------------

// Every item's path, as the names on disk give it.
std::set<std::string> NamesOf(const std::string& root) {
    std::vector<Item> items;
    Walk(root, &items);
    std::set<std::string> names;
    for (const Item& item : items) names.insert(item.directory + "\\" + item.longName);
    return names;
}

// The same items under their aliases, every directory on the way too.
std::set<std::string> SpoiledNamesOf(const std::string& root, const std::vector<Item>& items) {
    std::map<std::string, std::string> shortPath{{root, root}};
    std::set<std::string> names;
    for (const Item& item : items) {
        const std::string spoiled = shortPath.at(item.directory) + "\\" + (item.alias.empty() ? item.longName : item.alias);
        if (item.isDirectory) shortPath[item.directory + "\\" + item.longName] = spoiled;
        names.insert(spoiled);
    }
    return names;
}

// Fails the run when the tree does not hold what it should after a job.
bool Holds(const std::string& root, const std::set<std::string>& expected, const char* after) {
    if (NamesOf(root) == expected) return true;
    std::fprintf(stderr, "the tree's names differ from what they should be after %s\n", after);
    return false;
}

// ---- putting a saved file in place ---------------------------------------

// The platform steps of a save's file, on the save's bytes: writing them in
// pieces of 64 KiB as the save does, the flush, the hard link that keeps the
// previous file, and the two renames that put both in place.
struct PlacingTimes {
    double writes, flush, link, renames;
};

PlacingTimes TimePlacing(const std::string& work, const std::string& bytes) {
    const std::wstring file = LongPathOf(work + "\\bench-place.bkp"), fresh = file + L".~new", kept = file + L".~bak",
                       copy = file + L".bak";
    const DWORD replace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    std::vector<double> writes, flushes, links, renames;
    for (int i = 0; i <= kRuns; ++i) {
        HANDLE out = CreateFileW(fresh.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        const double write = Seconds([&] {
            for (std::size_t at = 0; at < bytes.size(); at += 1 << 16) {
                DWORD written = 0;
                WriteFile(out, bytes.data() + at, static_cast<DWORD>(std::min<std::size_t>(1 << 16, bytes.size() - at)),
                          &written, nullptr);
            }
        });
        const double flush = Seconds([&] { FlushFileBuffers(out); });
        CloseHandle(out);
        // The first round only makes the previous file.
        if (i == 0) {
            MoveFileExW(fresh.c_str(), file.c_str(), replace);
            continue;
        }
        writes.push_back(write);
        flushes.push_back(flush);
        links.push_back(Seconds([&] { CreateHardLinkW(kept.c_str(), file.c_str(), nullptr); }));
        renames.push_back(Seconds([&] {
            MoveFileExW(fresh.c_str(), file.c_str(), replace);
            MoveFileExW(kept.c_str(), copy.c_str(), replace);
        }));
    }
    return {Median(writes), Median(flushes), Median(links), Median(renames)};
}

// ---- dir /s /x ------------------------------------------------------------

void RunDirCommand(const std::string& tree, const std::string& output) {
    std::string command = "cmd.exe /c dir /s /x \"" + tree + "\" > \"" + output + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// ---- load -----------------------------------------------------------------

size_t ReadAndSplit(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = bytes.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.emplace_back(bytes, start, lf - start);
    return lines.size();
}

// ---- renames --------------------------------------------------------------

class RenameCounter : public NameBackupOwner {
public:
    long succeeded = 0, failed = 0;
    void OnScanStarted() override {}
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override {}
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override {}
    void OnScanFinished() override {}
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override {}
    void OnLoadFinished() override {}
    void OnRenameResult(const std::string&, const std::string&, const std::string&, bool ok, bool) override { ++(ok ? succeeded : failed); }
};

// Renames in the order that keeps every parent findable: files, then
// directories deepest first (spoil); directories parents first, then files
// (restore).
void BareMoves(const std::vector<Item>& items, bool toShort, bool viaTemporary) {
    auto move = [&](const Item& item) {
        std::string longPath = item.directory + "\\" + item.longName;
        std::string shortPath = item.directory + "\\" + item.alias;
        if (!toShort) {
            MoveFileA(shortPath.c_str(), longPath.c_str());
        } else if (viaTemporary) {
            std::string temporary = item.directory + "\\~tv1.tmp";
            MoveFileA(longPath.c_str(), temporary.c_str());
            MoveFileA(temporary.c_str(), shortPath.c_str());
        } else {
            MoveFileA(longPath.c_str(), shortPath.c_str());
        }
    };
    if (toShort) {
        for (const Item& item : items) if (!item.isDirectory) move(item);
        for (auto it = items.rbegin(); it != items.rend(); ++it) if (it->isDirectory) move(*it);
    } else {
        for (const Item& item : items) if (item.isDirectory) move(item);
        for (const Item& item : items) if (!item.isDirectory) move(item);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_engine SAVE_TREE RENAME_TREE WORK_DIR [save,compare,load,rename]\n");
        return 2;
    }
    const std::string saveTree = argv[1], renameTree = argv[2], work = argv[3];

    std::vector<Item> items;
    long saveItems = Walk(saveTree, &items);
    if (!AliasesDistinct(items)) {
        std::fprintf(stderr, "aliases collide in %s\n", saveTree.c_str());
        return 1;
    }
    std::printf("save tree: %ld items; rename tree: see below; runs: %d, medians\n\n", saveItems, kRuns);

    const std::string sections = argc > 4 ? argv[4] : "save,compare,load,rename";
    auto wants = [&](const char* section) { return sections.find(section) != std::string::npos; };

    // Save against the bare walks, the ANSI one and the wide one the save makes
// (the wide one taking turns with the save).
    double walk = MedianOf([&] { Walk(saveTree, nullptr); });
    NameBackup engine;
    engine.SetRootDir(saveTree);
    engine.SetBackupPath(work + "\\bench-save.bkp");
    double wideWalk = 0, save = 0;
    if (wants("save")) {
    const TwoMedians walkAndSave = MediansInTurns([&] { WideWalk(LongPathOf(saveTree)); }, [&] { engine.Save(true); },
                                                  [&] {
                                                      engine.Reset();
                                                      engine.SetRootDir(saveTree);
                                                      engine.SetBackupPath(work + "\\bench-save.bkp");
                                                  });
    wideWalk = walkAndSave.first;
    save = walkAndSave.second;
    Report("bare FindFirstFile/FindNextFile walk", walk, walk, "walk", saveItems);
    Report("bare wide walk, long-path form", wideWalk, wideWalk, "wide walk", saveItems);
    Report("engine Save", save, wideWalk, "wide walk", saveItems);
    // Parts of the save above: what putting its file in place costs.
    const std::string saved = bench::ReadWholeFile(work + "\\bench-save.bkp");
    const PlacingTimes placing = TimePlacing(work, saved);
    std::printf("%-44s %9.4f s  (%zu bytes)  %5.3fx wide walk\n", "  bare writes of its bytes, 64 KiB each",
                placing.writes, saved.size(), placing.writes / wideWalk);
    std::printf("%-44s %9.4f s  %5.3fx wide walk\n", "  bare flush of them", placing.flush,
                placing.flush / wideWalk);
    std::printf("%-44s %9.4f s  %5.3fx wide walk\n", "  bare hard link of the previous file", placing.link,
                placing.link / wideWalk);
    std::printf("%-44s %9.4f s  %5.3fx wide walk\n", "  bare two renames into place", placing.renames,
                placing.renames / wideWalk);
    }
    if (wants("compare")) {
    if (!wideWalk) wideWalk = MedianOf([&] { WideWalk(LongPathOf(saveTree)); });
    if (!save) save = MedianOf([&] { engine.Save(true); });
    double dir = MedianOf([&] { RunDirCommand(saveTree, work + "\\dir-listing.txt"); });
    Report("cmd /c dir /s /x > file", dir, walk, "walk", saveItems);
    std::printf("%-44s %5.2fx dir /s /x\n", "engine Save against dir /s /x", save / dir);

    // What a short path per item would have cost (the enumeration gives it).
    const size_t sample = std::min<size_t>(items.size(), 2000);
    double shortPaths = Seconds([&] {
        char buffer[MAX_PATH];
        for (size_t i = 0; i < sample; ++i)
            GetShortPathNameA((items[i].directory + "\\" + items[i].longName).c_str(), buffer, MAX_PATH);
    });
    std::printf("%-44s %9s    %7.2f us/item  (%zu items sampled)\n\n", "GetShortPathNameA per item", "",
                shortPaths * 1e6 / sample, sample);

    // A check of the whole intact tree against a restore of it: both only
    // look, as nothing needs a rename.
    engine.Reset();
    engine.SetRootDir(saveTree);
    engine.SetBackupPath(work + "\\bench-save.bkp");
    engine.Save(true);
    const std::set<std::string> savedNames = NamesOf(saveTree);
    bool intactHeld = true;
    const TwoMedians intact = MediansInTurns([&] { engine.Restore(); }, [&] { engine.Check(); },
                                             [&] { intactHeld = intactHeld && Holds(saveTree, savedNames, "an intact restore"); });
    if (!intactHeld) return 1;
    const double intactRestore = intact.first, intactCheck = intact.second;
    Report("engine Restore of the intact tree", intactRestore, wideWalk, "wide walk", saveItems);
    Report("engine Check of the intact tree", intactCheck, intactRestore, "restore", saveItems);
    std::printf("\n");
    }

    if (wants("load")) {
    // Load against one whole-file read and split.
    const long lines = 1000000;
    const std::string backup = work + "\\bench-load.bkp";
    WriteBackupFile(backup, lines);
    double split = MedianOf([&] { ReadAndSplit(backup); });
    Report("whole-file read and split into lines", split, split, "read+split", lines);
    engine.SetBackupPath(backup);
    double load = MedianOf([&] { engine.Load(); });
    Report("engine Load", load, split, "read+split", lines);
    std::printf("\n");
    }
    if (!wants("rename")) return 0;

    // Spoil and restore against bare MoveFileA loops.
    std::vector<Item> renameItems;
    long renameCount = Walk(renameTree, &renameItems);
    if (!AliasesDistinct(renameItems)) {
        std::fprintf(stderr, "aliases collide in %s\n", renameTree.c_str());
        return 1;
    }
    std::printf("rename tree: %ld items\n", renameCount);
    NameBackup renamer;
    RenameCounter counter;
    renamer.SetOwner(&counter);
    renamer.SetRootDir(renameTree);
    renamer.SetBackupPath(work + "\\bench-rename.bkp");
    renamer.Save(true);
    const std::set<std::string> intactNames = NamesOf(renameTree);
    const std::set<std::string> spoiledNames = SpoiledNamesOf(renameTree, renameItems);
    std::vector<double> spoils, checks, restores, bareSame, bareTemporary, bareRestores;
    for (int i = 0; i < kRuns; ++i) {
        spoils.push_back(Seconds([&] { renamer.Spoil(); }));
        if (!Holds(renameTree, spoiledNames, "a spoil")) return 1;
        checks.push_back(Seconds([&] { renamer.Check(); }));
        if (!Holds(renameTree, spoiledNames, "a check")) return 1;
        restores.push_back(Seconds([&] { renamer.Restore(); }));
        if (!Holds(renameTree, intactNames, "a restore")) return 1;
        bareSame.push_back(Seconds([&] { BareMoves(renameItems, true, false); }));
        // Under Wine a rename to the item's own short name finds the item
        // itself and changes nothing, so the loop above renames nothing; the
        // loop through a temporary name is the one that spoils, as the engine
        // does, and the restore loop brings the long names back.
        bareTemporary.push_back(Seconds([&] { BareMoves(renameItems, true, true); }));
        if (!Holds(renameTree, spoiledNames, "the bare loop through a temporary name")) return 1;
        bareRestores.push_back(Seconds([&] { BareMoves(renameItems, false, false); }));
        if (!Holds(renameTree, intactNames, "the bare restore loop")) return 1;
    }
    double sameFloor = Median(bareSame), temporaryFloor = Median(bareTemporary), restoreFloor = Median(bareRestores);
    Report("bare MoveFileA(long, short) loop", sameFloor, sameFloor, "same calls", renameCount);
    Report("bare MoveFileA via a temporary name loop", temporaryFloor, temporaryFloor, "via temporary", renameCount);
    Report("engine Spoil", Median(spoils), temporaryFloor, "via temporary", renameCount);
    Report("bare MoveFileA(short, long) loop", restoreFloor, restoreFloor, "restore loop", renameCount);
    Report("engine Restore", Median(restores), restoreFloor, "restore loop", renameCount);
    Report("engine Check of the spoiled tree", Median(checks), Median(restores), "restore", renameCount);
    std::printf("rename outcomes: %ld succeeded, %ld failed\n\n", counter.succeeded, counter.failed);

    // The calls each check needs, against the bare renames, in this run.
    std::vector<std::wstring> files;
    for (const Item& item : renameItems)
        if (!item.isDirectory) files.push_back(LongPathOf(item.directory + "\\" + item.longName));
    bench::ProbeRenameChecks(files);
    return Holds(renameTree, intactNames, "the probes") ? 0 : 1;
}
