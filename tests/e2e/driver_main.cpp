// End-to-end runs of the real program.
//   tolvaan_driver e2e TOLVAAN_EXE            save, load, spoil, restore, New, Exit
//   tolvaan_driver screenshots TOLVAAN_EXE DIR idle, after a save, after a
//                                              restore with failures (.bmp)
//   tolvaan_driver wait-window                 waits until the main window is up
#include <windows.h>

#include <cstdio>
#include <string>

#include "window_driver.h"

namespace {

const char kConfirmSave[] = "Приступить к сохранению информациии о восстановлении?";
const char kSaved[] = "Сохранение завершено";
const char kLoaded[] = "Загрузка завершена";
const char kSpoilWarning[] =
    "Данный режим позволяет выполнить процедуру обратную процедуре восстановления - порчу указанного "
    "каталога.\nБудьте внимательны.";
const char kConfirmSpoil[] =
    "Приступить к порче информациии?\nУдостоверьтесь, что Вы создали файл для восстановления информации.";
const char kSpoiled[] = "Порча завершена";
const char kConfirmRestore[] = "Приступить к восстановлению информациии?";
const char kRestored[] = "Восстановление завершено";

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
}

// A Unix path given on the command line, as Wine's Z: drive sees it.
std::string WindowsPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

bool Exists(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    std::string name = path.substr(path.rfind('\\') + 1);
    return lstrcmpiA(found.cFileName, name.c_str()) == 0;
}

std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    return content;
}

void MakeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\" + name);
            else
                DeleteFileA((path + "\\" + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

// A fresh work folder holding a small tree with long names.
struct Work {
    std::string folder, tree, backup;
    Work() {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        for (int n = 0;; ++n) {
            folder = std::string(temp) + "tolvaan-e2e-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n);
            if (CreateDirectoryA(folder.c_str(), nullptr)) break;
        }
        tree = folder + "\\tree";
        backup = folder + "\\names.bkp";
        CreateDirectoryA(tree.c_str(), nullptr);
        CreateDirectoryA((tree + "\\Long Folder Name").c_str(), nullptr);
        MakeFile(tree + "\\Long Folder Name\\Another Long File.txt");
        MakeFile(tree + "\\Отчёт за год.txt");
        MakeFile(tree + "\\readme.txt");
    }
    ~Work() { RemoveTree(folder); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    bool HasLongNames() const {
        return Exists(tree + "\\Long Folder Name") && Exists(tree + "\\Long Folder Name\\Another Long File.txt") &&
               Exists(tree + "\\Отчёт за год.txt");
    }
    bool HasNoLongNames() const {
        return !Exists(tree + "\\Long Folder Name") && !Exists(tree + "\\Отчёт за год.txt") && Exists(tree + "\\readme.txt");
    }
};

// The name is typed without its extension: the dialog adds ".bkp".
bool Save(WindowDriver& driver, const Work& work) {
    driver.SetText(1000, work.tree);
    driver.Click(1005);
    std::string typed = work.backup.substr(0, work.backup.size() - 4);
    return driver.ChooseFile(typed) && driver.Answer(kConfirmSave, IDYES) && driver.Answer(kSaved, IDOK);
}

int RunEndToEnd(const std::string& exe) {
    Work work;
    WindowDriver driver;
    if (!driver.Start(exe)) {
        std::printf("FAIL: the main window did not come up\n");
        return 1;
    }
    Check(driver.Caption() == "Tolvaan", "caption at start");
    Check(driver.Text(1000) == "c:\\", "directory at start");

    Check(Save(driver, work), "save: file dialog and boxes, last box: " + driver.LastBoxText());
    Check(driver.Caption() == "Tolvaan - '" + work.backup + "'", "caption after save: " + driver.Caption());
    Check(driver.ListCount() == 3, "rows after save");
    Check(driver.Text(1004) == "Сохранено 1 каталогов и 2 файлов", "counters after save: " + driver.Text(1004));
    std::string written = ReadWholeFile(work.backup);
    Check(written.find("Another Long File.txt") != std::string::npos && written.find("Отчёт за год.txt") != std::string::npos,
          "backup file holds the long names");

    driver.SendCommand(32772);  // New
    Check(driver.Caption() == "Tolvaan", "caption after New");
    Check(driver.ListCount() == 0, "rows after New");

    driver.Click(1006);
    Check(driver.ChooseFile(work.backup) && driver.Answer(kLoaded, IDOK), "load: " + driver.LastBoxText());
    Check(driver.Text(1000) == work.tree, "directory after load: " + driver.Text(1000));
    Check(driver.ListCount() == 3 && driver.ListCell(2, 1) == "Long Folder Name",
          "the file's first entry is the bottom row: " + driver.ListCell(2, 1));

    driver.HoldSpoilChord(true);
    driver.Click(1008);
    bool warned = driver.Answer(kSpoilWarning, IDOK);
    driver.HoldSpoilChord(false);
    Check(warned, "spoil warning, got: " + driver.LastBoxText());
    Check(warned && driver.Answer(kConfirmSpoil, IDYES) && driver.Answer(kSpoiled, IDOK), "spoil boxes");
    Check(work.HasNoLongNames(), "the spoil left short names only");

    driver.Click(1008);
    Check(driver.Answer(kConfirmRestore, IDYES) && driver.Answer(kRestored, IDOK),
          "restore boxes, got: " + driver.LastBoxText());
    Check(work.HasLongNames(), "the restore put the long names back");
    Check(driver.ListCount() == 0, "no restore failed");
    Check(driver.Text(1004) == "Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов", "counters: " + driver.Text(1004));

    driver.PressControlKey('N');
    Check(driver.Caption() == "Tolvaan", "Ctrl+N runs New: " + driver.Caption());

    driver.Command(32773);  // Exit
    Check(driver.WaitForExit(10000), "the program ended on Exit");
    return failures == 0 ? 0 : 1;
}

int RunScreenshots(const std::string& exe, const std::string& folder) {
    Work work;
    WindowDriver driver;
    if (!driver.Start(exe)) return 1;
    Check(driver.SaveScreenshot(folder + "\\idle.bmp"), "idle screenshot");
    Check(Save(driver, work), "save");
    Check(driver.SaveScreenshot(folder + "\\after-save.bmp"), "after-save screenshot");
    DeleteFileA((work.tree + "\\Отчёт за год.txt").c_str());
    DeleteFileA((work.tree + "\\Long Folder Name\\Another Long File.txt").c_str());
    driver.Click(1008);
    Check(driver.Answer(kConfirmRestore, IDYES) && driver.Answer(kRestored, IDOK), "restore");
    Check(driver.SaveScreenshot(folder + "\\after-restore-failures.bmp"), "after-restore screenshot");
    driver.Command(32773);
    Check(driver.WaitForExit(10000), "exit");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "wait-window") return WindowDriver::WaitForMainWindow() ? 0 : 1;
    if (mode == "e2e" && argc == 3) return RunEndToEnd(WindowsPath(argv[2]));
    if (mode == "screenshots" && argc == 4) return RunScreenshots(WindowsPath(argv[2]), WindowsPath(argv[3]));
    std::printf("usage: tolvaan_driver e2e EXE | screenshots EXE FOLDER | wait-window\n");
    return 2;
}
