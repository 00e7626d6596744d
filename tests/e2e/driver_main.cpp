// End-to-end runs of the real program.
//   tolvaan_driver e2e TOLVAAN_EXE            every case, each in a fresh run
//                                              of the program
//   tolvaan_driver screenshots TOLVAAN_EXE DIR DPI
//                                              the screenshots for review
//                                              (.bmp), taken at that DPI
//   tolvaan_driver fit TOLVAAN_EXE FILE        checks that the main window fits
//                                              the desktop's work area and
//                                              writes the desktop to FILE (.bmp)
//   tolvaan_driver wait-window [FILE]          waits until the main window is
//                                              up and painted; with a FILE,
//                                              writes a screenshot of it (.bmp)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases.h"
#include "checks.h"
#include "window_driver.h"

namespace {

constexpr int kExitCommand = 32773;

// A Unix path given on the command line, as Wine's Z: drive sees it.
std::string WindowsPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases{{"save, New, load, spoil and restore", RunCommandFlow},
                            {"a save over a file another program holds open", RunLockedFileSave}};
    for (auto more : {FolderChooserCases, AboutBoxCases})
        for (Case& c : more()) cases.push_back(std::move(c));
    return cases;
}

// A case that leaves a box open cannot spoil the next: each has a program
// of its own.
void RunCase(const std::string& exe, const Case& c) {
    std::printf("case: %s\n", c.name.c_str());
    std::fflush(stdout);
    int failuresBefore = FailureCount();
    WindowDriver driver;
    if (!driver.Start(exe)) {
        Check(false, "the main window did not come up");
        return;
    }
    c.run(driver);
    driver.Command(kExitCommand);
    Check(driver.WaitForExit(10000), "the program ended on Exit");
    if (FailureCount() > failuresBefore) std::printf("case FAILED: %s\n", c.name.c_str());
}

int RunEndToEnd(const std::string& exe) {
    for (const Case& c : AllCases()) RunCase(exe, c);
    return FailureCount() == 0 ? 0 : 1;
}

int TakeScreenshots(const std::string& exe, const std::string& folder, int dpi) {
    WindowDriver driver;
    if (!driver.Start(exe)) return 1;
    RunScreenshots(driver, folder, dpi);
    return FailureCount() == 0 ? 0 : 1;
}

int CheckFit(const std::string& exe, const std::string& screenshot) {
    WindowDriver driver;
    if (!driver.Start(exe)) return 1;
    RECT window{}, work{};
    GetWindowRect(driver.Main(), &window);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Check(window.left >= work.left && window.top >= work.top && window.right <= work.right &&
              window.bottom <= work.bottom,
          "the window fits the desktop");
    WindowDriver::WaitUntilPainted(driver.Main());
    Check(WindowDriver::SaveWindowShot(GetDesktopWindow(), screenshot), "desktop screenshot");
    driver.Command(kExitCommand);
    Check(driver.WaitForExit(10000), "exit");
    return FailureCount() == 0 ? 0 : 1;
}

int WaitForWindow(const std::string& screenshot) {
    HWND window = WindowDriver::WaitForMainWindow();
    if (!window) return 1;
    if (screenshot.empty()) return 0;
    return WindowDriver::SaveWindowShot(window, screenshot) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "wait-window" && argc <= 3) return WaitForWindow(argc == 3 ? WindowsPath(argv[2]) : "");
    if (mode == "e2e" && argc == 3) return RunEndToEnd(WindowsPath(argv[2]));
    if (mode == "fit" && argc == 4) return CheckFit(WindowsPath(argv[2]), WindowsPath(argv[3]));
    if (mode == "screenshots" && argc == 5)
        return TakeScreenshots(WindowsPath(argv[2]), WindowsPath(argv[3]), std::atoi(argv[4]));
    std::printf("usage: tolvaan_driver e2e EXE | screenshots EXE FOLDER DPI | fit EXE FILE | wait-window [FILE]\n");
    return 2;
}
