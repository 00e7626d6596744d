// Ctrl+C during a restore: a console control event from this program,
// which shares a console with the running restore.
#include <doctest.h>

#include <cstdio>
#include <string>

#include "console_run.h"
#include "engine/name_backup.h"

namespace {

// Folders whose own names are short (not recorded), each holding files
// with long names: a rename costs more the more a folder holds.
constexpr int kFolders = 20, kFilesPerFolder = 50, kFiles = kFolders * kFilesPerFolder;

std::string Folder(int i) { return "D" + std::to_string(i); }

// Each name has four characters of its own in front, so that no two
// share an alias and every one can be spoiled and restored.
std::string LongName(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%04d long file name.txt", i);
    return name;
}

// Long names end in words of their own; short names in ".TXT".
int LongNamesOnDisk(const std::string& root) {
    int count = 0;
    for (int folder = 0; folder < kFolders; ++folder)
        for (const WIN32_FIND_DATAA& item : support::ListDirectory(root + "\\" + Folder(folder)))
            count += std::string(item.cFileName).find(" long file name.txt") != std::string::npos ? 1 : 0;
    return count;
}

// The path of the file's last entry, which a restore takes first.
std::string LastEntry(const std::string& backup) {
    const std::string text = support::ReadWholeFile(backup);
    const std::size_t line = text.rfind("\nFile\t");
    REQUIRE(line != std::string::npos);
    const std::size_t name = line + 6, nameEnd = text.find('\t', name);
    const std::size_t directory = text.find('\t', nameEnd + 1) + 1;
    return text.substr(directory, text.find('\n', directory) - directory) + "\\" + text.substr(name, nameEnd - name);
}

BOOL WINAPI IgnoreCtrlC(DWORD) { return TRUE; }

}  // namespace

TEST_CASE("Ctrl+C stops a running restore after the item at hand: exit 3, and what was done is kept") {
    support::TempFolder folder("tvc");
    const std::string root = folder / "tree", backup = folder / "names.bkp";
    folder.MakeDirectory("tree");
    for (int i = 0; i < kFolders; ++i) folder.MakeDirectory("tree\\" + Folder(i));
    for (int i = 0; i < kFiles; ++i) folder.MakeFile("tree\\" + Folder(i % kFolders) + "\\" + LongName(i));
    REQUIRE(RunConsole({L"save", Wide(root), Wide(backup)}).exitCode == 0);
    NameBackup spoiler;
    spoiler.SetBackupPath(backup);
    spoiler.Load();
    spoiler.Spoil();
    REQUIRE(LongNamesOnDisk(root) == 0);
    const std::string first = LastEntry(backup);

    // A console of our own, which the restore shares; the key is for it.
    FreeConsole();
    REQUIRE(AllocConsole());
    SetConsoleCtrlHandler(IgnoreCtrlC, TRUE);
    ConsoleProcess restore;
    REQUIRE(restore.Start({L"restore", Wide(backup)}));
    const DWORD started = GetTickCount();
    while (!support::ExistsByName(first) && GetTickCount() - started < 30000) Sleep(1);
    REQUIRE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    ConsoleResult stopped = restore.Finish();

    CHECK(stopped.exitCode == 3);
    const int renamed = LongNamesOnDisk(root);
    CHECK(renamed > 0);
    CHECK(renamed < kFiles);
    const std::vector<std::string> lines = LinesOf(stopped.out);
    CHECK(lines == std::vector<std::string>{
                       Utf8("Восстановлено 0 (из 0) каталогов и " + std::to_string(renamed) + " (из " +
                            std::to_string(kFiles) + ") файлов, уже на месте 0"),
                       Utf8("Восстановление прервано")});

    // One more restore gives back the rest.
    ConsoleResult rest = RunConsole({L"restore", Wide(backup)});
    CHECK(rest.exitCode == 0);
    CHECK(LinesOf(rest.out).front() == Utf8("Восстановлено 0 (из 0) каталогов и " + std::to_string(kFiles - renamed) +
                                            " (из " + std::to_string(kFiles) + ") файлов, уже на месте " +
                                            std::to_string(renamed)));
    CHECK(LongNamesOnDisk(root) == kFiles);
}
