/*
 * Times several ways of renaming a file, with and without extra checks on its handle, against a
 * plain loop of MoveFileW. Each way is a callable from one path to another, so the timing loop
 * treats them alike: it renames the whole set to names ending in ".away", then back, which gives
 * the next variant the same starting names. The variants take turns within a run, followed by a
 * listing of the directories concerned. The medians are printed per item and as a multiple of the
 * bare loop with as many renames.
 */
#include "bench/rename_probes.h"

#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <functional>
#include <set>

#include "bench/timing.h"

namespace bench {

namespace {

// DELETE access is what a rename through the handle requires. Backup semantics let a directory be
// opened too, and the reparse-point flag opens a link itself instead of its target.
HANDLE OpenForRename(const std::wstring& path) {
    return CreateFileW(path.c_str(), DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

void RenameByHandle(HANDLE handle, const std::wstring& to) {
    std::wstring target = L"\\??\\" + to.substr(4);
    // The structure already contains one character of the name, so adding the full length leaves
    // room for a terminator, which the zero-filled vector supplies.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // An existing target makes the rename fail instead of being overwritten.
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    // The length counts bytes, not characters, and leaves out the terminator: ten characters give
    // 20.
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), info->FileName);
    SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(buffer.size()));
}

// The name is thrown away, as in the two functions after it: only the time of the query matters
// here.
void NameOnVolume(HANDLE handle) {
    char buffer[sizeof(FILE_NAME_INFO) + 2048];
    GetFileInformationByHandleEx(handle, FileNameInfo, buffer, sizeof buffer);
}

void ObjectName(HANDLE handle) {
    char buffer[sizeof(UNICODE_STRING) + 2048];
    ULONG needed = 0;
    NtQueryObject(handle, ObjectNameInformation, buffer, sizeof buffer, &needed);
}

void FinalPath(HANDLE handle) {
    wchar_t buffer[1024];
    GetFinalPathNameByHandleW(handle, buffer, 1024, VOLUME_NAME_DOS);
}

void FindName(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

// The whole listing of a directory, read as a pass reads it: in blocks of
// 64 KiB, with each item's id and short name.
void ListDirectory(const std::wstring& dir, std::vector<char>& block) {
    HANDLE handle = CreateFileW(dir.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    // The first call restarts the scan and the later ones continue it, each overwriting the block.
    // The loop ends when a call fails, as it does once the entries run out.
    for (auto kind = FileIdBothDirectoryRestartInfo;
         GetFileInformationByHandleEx(handle, kind, block.data(), static_cast<DWORD>(block.size()));
         kind = FileIdBothDirectoryInfo) {
    }
    CloseHandle(handle);
}

std::vector<std::wstring> DirectoriesOf(const std::vector<std::wstring>& files) {
    // The set keeps a directory once however many files lie in it: `C:\a\x` and `C:\a\y` give a
    // single `C:\a`. The comparison is exact, so spellings that differ in case count as two.
    std::set<std::wstring> directories;
    for (const std::wstring& file : files) directories.insert(file.substr(0, file.rfind(L'\\')));
    return {directories.begin(), directories.end()};
}

std::wstring Away(const std::wstring& path, const wchar_t* suffix) { return path + suffix; }

struct Variant {
    const char* name;
    // Also the index into `bare` below, so it has to be 1 or 2.
    int renames;  // per item and direction
    std::function<void(const std::wstring& from, const std::wstring& to)> rename;
};

}  // namespace

// `files` must not be empty, since its size divides the printed figures.
void ProbeRenameChecks(const std::vector<std::wstring>& files) {
    // The returned callable copies both checks, because it outlives these parameters. A null check
    // is an empty std::function, which tests false and is skipped.
    auto byHandle = [](const std::function<void(HANDLE)>& before, const std::function<void(HANDLE, const std::wstring&)>& after) {
        return [before, after](const std::wstring& from, const std::wstring& to) {
            HANDLE handle = OpenForRename(from);
            if (before) before(handle);
            RenameByHandle(handle, to);
            if (after) after(handle, to);
            CloseHandle(handle);
        };
    };
    auto twice = [](const std::function<void(HANDLE)>& before, const std::function<void(HANDLE, const std::wstring&)>& after) {
        return [before, after](const std::wstring& from, const std::wstring& to) {
            HANDLE handle = OpenForRename(from);
            if (before) before(handle);
            // The handle stays with the file through the rename, so the second one needs no new
            // open.
            RenameByHandle(handle, to + L".tmp");
            RenameByHandle(handle, to);
            if (after) after(handle, to);
            CloseHandle(handle);
        };
    };
    // The order matters: the bare loops at positions 0 and 5 are looked up by index for the
    // comparison.
    const Variant variants[] = {
        {"bare MoveFileW", 1, [](const std::wstring& from, const std::wstring& to) { MoveFileW(from.c_str(), to.c_str()); }},
        {"open, rename by handle", 1, byHandle(nullptr, nullptr)},
        {"  + path on the volume (FileNameInfo)", 1, byHandle(NameOnVolume, nullptr)},
        {"  + name with its volume (NtQueryObject)", 1, byHandle(ObjectName, nullptr)},
        {"  + final path (GetFinalPathNameByHandleW)", 1, byHandle(FinalPath, nullptr)},
        {"bare MoveFileW twice", 2, [](const std::wstring& from, const std::wstring& to) {
             MoveFileW(from.c_str(), (to + L".tmp").c_str());
             MoveFileW((to + L".tmp").c_str(), to.c_str());
         }},
        {"open, two renames, NtQueryObject, FindFirstFileExW", 2,
         twice(ObjectName, [](HANDLE, const std::wstring& to) { FindName(to); })},
        {"open, two renames, NtQueryObject twice", 2,
         twice(ObjectName, [](HANDLE handle, const std::wstring&) { ObjectName(handle); })},
    };
    std::printf("per rename of %zu files, medians of %d runs in turns:\n", files.size(), kRuns);
    std::vector<std::vector<double>> times(std::size(variants));
    // A pass lists each directory once and finds every entry of it there:
    // the listings, shared out over the files, are a cost of the checks too.
    const std::vector<std::wstring> directories = DirectoriesOf(files);
    // Allocated once, so that no listing's time includes it.
    std::vector<char> block(64 * 1024);
    std::vector<double> listings;
    for (int run = 0; run < kRuns; ++run) {
        // Taking turns spreads a slow spell of the machine over the variants instead of letting it
        // fall on one.
        for (std::size_t v = 0; v < std::size(variants); ++v) {
            times[v].push_back(Seconds([&] {
                for (const std::wstring& file : files) variants[v].rename(file, Away(file, L".away"));
                for (const std::wstring& file : files) variants[v].rename(Away(file, L".away"), file);
            }));
        }
        listings.push_back(Seconds([&] {
            for (const std::wstring& dir : directories) ListDirectory(dir, block);
        }));
    }
    // Each against the bare loop of as many renames.
    const double bare[] = {0, Median(times[0]), Median(times[5])};
    for (std::size_t v = 0; v < std::size(variants); ++v) {
        const double seconds = Median(times[v]);
        // An item is one file in one direction, hence the factor of two: 0.5 s for 1000 files is
        // 250 us. A variant with two renames has both in that figure.
        std::printf("  %-52s %8.1f us/item  %5.2fx bare\n", variants[v].name, seconds * 1e6 / (2.0 * files.size()),
                    seconds / bare[variants[v].renames]);
    }
    // Each file is renamed twice in a turn of the bare loop; the listings
    // once, as one pass lists them.
    const double listing = Median(listings) / files.size();
    // A listing serves a file once, while the bare loop's time covers two renames of it. With 1000
    // files, 10 ms of listings is 10 us each, and against a bare rename of 250 us that prints as
    // 0.04x.
    std::printf("  %-52s %8.1f us/item  %5.2fx bare  (%zu directories)\n",
                "a listing of each file's directory, shared out", listing * 1e6,
                listing / (bare[1] / (2.0 * files.size())), directories.size());
    std::fflush(stdout);
}

}  // namespace bench
