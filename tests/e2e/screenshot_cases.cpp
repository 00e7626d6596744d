// The screenshots for review: the main window idle, with the keyboard on
// the empty list and on a link-look button, after a save, after a restore with failures, the list
// saved to a file, after a check with every kind of outcome, the question
// a moved tree asks and the restore where it is now, a file whose names the
// code page cannot hold, and the folder chooser and the About box over it.
#include <windows.h>

#include <iterator>
#include <string>

#include "cases.h"
#include "checks.h"
#include "polling.h"
#include "program_texts.h"
#include "temp_tree.h"
#include "work_tree.h"

namespace {

constexpr int kDirectoryEdit = 1000, kRestoreButton = 1008, kList = 1009, kStatusLine = 1003;
constexpr int kChooserPathEdit = 1000;
constexpr int kAboutCommand = 16, kExitCommand = 32773, kCheckCommand = 32774, kSaveListCommand = 32775;

struct Shots {
    WindowDriver& driver;
    std::string folder;
    int dpi;

    void Take(HWND window, const std::string& name) const {
        std::string path = folder + "\\" + name + "-" + std::to_string(dpi) + "dpi.bmp";
        Check(window && WindowDriver::SaveWindowShot(window, path), name + " screenshot");
    }
};

// Enough long names that the list scrolls.
void AddLongNames(const Work& work) {
    for (int i = 1; i <= 30; ++i)
        support::WriteWholeFile(work.tree + "\\Quarterly statement number " + std::to_string(i) + ".txt", "");
}

// Gives an item its alias as its name, as a lost long name leaves it.
std::string LoseLongName(const std::string& dir, const std::string& name) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\" + name).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return {};
    FindClose(find);
    const std::string alias = dir + "\\" + data.cAlternateFileName;
    MoveFileA((dir + "\\" + name).c_str(), (dir + "\\~lost.tmp").c_str());
    MoveFileA((dir + "\\~lost.tmp").c_str(), alias.c_str());
    return alias;
}

// For a check with every kind of outcome: names lost, one item gone, one
// long name taken by another file; the rest in place.
void MixOutcomes(const Work& work) {
    for (int i = 1; i <= 8; ++i) LoseLongName(work.tree, "Quarterly statement number " + std::to_string(i) + ".txt");
    DeleteFileA(LoseLongName(work.tree, "Quarterly statement number 9.txt").c_str());
    LoseLongName(work.tree, "Quarterly statement number 10.txt");
    support::WriteWholeFile(work.tree + "\\Quarterly statement number 10.txt", "somebody else");
}

// Tab moves the focus as a user would, which also shows focus marks.
void TabTo(const WindowDriver& driver, int controlId) {
    HWND target = GetDlgItem(driver.Main(), controlId);
    for (int i = 0; i < 12; ++i) {
        HWND before = WindowDriver::FocusOf(driver.Main());
        if (before == target) break;
        WindowDriver::PressKey(driver.Main(), VK_TAB);
        WaitUntil([&] { return WindowDriver::FocusOf(driver.Main()) != before; });
    }
    Check(WindowDriver::FocusOf(driver.Main()) == target, "Tab reaches control " + std::to_string(controlId));
}

// The columns fill a list that scrolls down, so no horizontal scroll bar
// shows; the path column keeps at least a third of it, the name columns
// giving way to it widest first.
void CheckColumns(const WindowDriver& driver, int dpi) {
    std::string at = " at " + std::to_string(dpi) + " DPI";
    HWND list = GetDlgItem(driver.Main(), kList);
    RECT client;
    GetClientRect(list, &client);
    int sum = 0;
    for (int column = 0; column < 4; ++column) sum += driver.ColumnWidth(column);
    Check(sum == client.right, "the columns fill the list" + at);
    Check(driver.ColumnWidth(2) >= client.right / 3, "the path column keeps a third" + at);
    const int shortNames = driver.ColumnWidth(0), longNames = driver.ColumnWidth(1);
    Check((longNames == MulDiv(180, dpi, 96) || longNames == shortNames) &&
              (shortNames == MulDiv(130, dpi, 96) || shortNames == longNames),
          "the long-name column gives way first" + at);
    LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
    Check((style & WS_VSCROLL) != 0, "the list scrolls down" + at);
    Check((style & WS_HSCROLL) == 0, "no horizontal scroll bar" + at);
}

// Every reason the list shows fits its column with the list's margins.
void CheckReasonsFit(const WindowDriver& driver, int dpi) {
    const int room = driver.ColumnWidth(3) - MulDiv(12, dpi, 96);
    for (int row = 0; row < driver.ListCount(); ++row) {
        const std::string reason = driver.ListCell(row, 3);
        Check(driver.StringWidth(reason) <= room, "'" + reason + "' fits at " + std::to_string(dpi) + " DPI");
    }
}

// The list saved to a text file: the file dialog, then the box that says
// so over the window, and the file's first line.
void ShootListExport(WindowDriver& driver, const Shots& shots, const Work& work) {
    const std::string path = work.folder / "failures.txt";
    driver.Command(kSaveListCommand);
    HWND dialog = driver.WaitForFileDialog();
    Check(dialog != nullptr, "the list's file dialog came up");
    if (!dialog) return;
    shots.Take(dialog, "list-export-dialog");
    Check(driver.ChooseFile(path), "the list's file chosen");
    HWND box = WindowDriver::WaitForBoxOf(driver.Main());
    Check(box && WindowDriver::BoxText(box) == "Список сохранён в файл '" + path + "'",
          "the list saved: " + (box ? WindowDriver::BoxText(box) : std::string()));
    shots.Take(driver.Main(), "list-export-saved");
    if (box) WindowDriver::PressKey(box, VK_RETURN);
    Check(!box || WindowDriver::WaitUntilGone(box), "the box closed");
    const std::string bytes = support::ReadWholeFile(path);
    Check(bytes.rfind(u8"\xEF\xBB\xBFКороткое имя\tПолное имя\tПуть\tПричина\t", 0) == 0, "the list file's header");
}

// A file whose entries are kept in UTF-8 lines: Kazakh, Georgian, an
// emoji, Polish and Chinese, beside a name of the code page. The list
// shows each exactly, as the program reads it back.
void ShootNamesOutsideCodePage(WindowDriver& driver, const Shots& shots, const Work& work) {
    struct Entry {
        const char* kind;
        std::string longName, shortName, directory;
        std::wstring shown;
    } entries[] = {
        {"Dir8", u8"Қазақ тілі", u8"ҚАЗАҚ~1", "c:\\Data", L"Қазақ тілі"},
        {"File8", u8"ქართული ენა.txt", "KART~1.TXT", u8"c:\\Data\\Қазақ тілі", L"ქართული ენა.txt"},
        {"File8", u8"😀 smile.txt", "SMILE~1.TXT", "c:\\Data", L"😀 smile.txt"},
        {"Dir8", u8"中文", "ZHONG~1", "c:\\Data", L"中文"},
        {"File", "Отчёт за год.txt", "OTCHET~1.TXT", "c:\\Data", L"Отчёт за год.txt"},
        {"File8", u8"Łódź 中文 😀.txt", "LODZ~1.TXT", u8"c:\\Data\\中文", L"Łódź 中文 😀.txt"},
    };
    std::string bytes = "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\nInfo\tSubDir\t1\t\n";
    for (const Entry& e : entries)
        bytes += std::string(e.kind) + "\t" + e.longName + "\t" + e.shortName + "\t" + e.directory + "\n";
    const std::string path = work.folder / "names outside.bkp";
    support::WriteWholeFile(path, bytes);
    driver.Click(1006);
    Check(driver.ChooseFile(path) && driver.Answer(kLoaded, IDOK), "load of UTF-8 names: " + driver.LastBoxText());
    const int count = static_cast<int>(std::size(entries));
    Check(driver.ListCount() == count, "every entry is a row: " + std::to_string(driver.ListCount()));
    for (int row = 0; row < count && row < driver.ListCount(); ++row)
        Check(driver.WideListCell(row, 1) == entries[count - 1 - row].shown,
              "row " + std::to_string(row) + " shows its long name exactly: " + driver.ListCell(row, 1));
    shots.Take(driver.Main(), "names-outside-code-page");
}

// The tree moved away: Restore asks where it is now, the chooser answers
// (through its path field and OK), and the restore works there.
void ShootMovedTree(WindowDriver& driver, const Shots& shots, const Work& work) {
    const std::string moved = work.folder / "moved tree";
    Check(MoveFileA(work.tree.c_str(), moved.c_str()) != FALSE, "the tree moved");
    driver.Click(kRestoreButton);
    HWND question = WindowDriver::WaitForBoxOf(driver.Main());
    const std::string asked = question ? WindowDriver::BoxText(question) : std::string();
    Check(asked == "Каталог '" + work.tree + "' из файла восстановления не найден. Выбрать каталог, в котором "
                                             "теперь лежит дерево?",
          "the moved tree's question: " + asked);
    shots.Take(driver.Main(), "root-question");
    if (!question) return;
    WindowDriver::ClickIn(question, IDYES);
    HWND chooser = driver.WaitForBox("Выбор каталога");
    Check(chooser != nullptr, "the chooser came up");
    if (!chooser) return;
    WindowDriver::SetControlText(chooser, kChooserPathEdit, moved);
    WindowDriver::ClickIn(chooser, IDOK);
    Check(WindowDriver::WaitUntilGone(chooser), "the chooser closed");
    Check(driver.Answer(kConfirmRestore, IDYES) && driver.Answer(kRestored, IDOK),
          "restore where the tree is now, got: " + driver.LastBoxText());
    shots.Take(driver.Main(), "after-restore-elsewhere");
    const std::string line = driver.Text(kStatusLine);
    // The path may be shortened in its middle to fit; its last name stays.
    Check(line.find(" в каталоге '") != std::string::npos && line.find("\\moved tree'") != std::string::npos,
          "the bottom line names the folder: " + line);
    Check(MoveFileA(moved.c_str(), work.tree.c_str()) != FALSE, "the tree moved back");
}

void ShootBox(const Shots& shots, HWND box, const std::string& name) {
    Check(box != nullptr, name + " came up");
    if (!box) return;
    shots.Take(box, name);
    WindowDriver::PressKey(box, VK_ESCAPE);
    Check(WindowDriver::WaitUntilGone(box), name + " closed by Escape");
}

}  // namespace

void RunScreenshots(WindowDriver& driver, const std::string& folder, int dpi) {
    Shots shots{driver, folder, dpi};
    RECT window{}, desktop{};
    GetWindowRect(driver.Main(), &window);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &desktop, 0);
    Check(window.right - window.left <= desktop.right - desktop.left &&
              window.bottom - window.top <= desktop.bottom - desktop.top,
          "the window fits the desktop at " + std::to_string(dpi) + " DPI");
    Work work;
    AddLongNames(work);
    shots.Take(driver.Main(), "idle");
    TabTo(driver, kList);  // empty, it shows the focus where its first row would be
    shots.Take(driver.Main(), "list-focused");
    TabTo(driver, kRestoreButton);
    shots.Take(driver.Main(), "restore-focused");

    Check(Save(driver, work), "save");
    shots.Take(driver.Main(), "after-save");
    CheckColumns(driver, dpi);

    DeleteFileA((work.tree + "\\Отчёт за год.txt").c_str());
    DeleteFileA((work.tree + "\\Long Folder Name\\Another Long File.txt").c_str());
    // Another program holds one file whose long name was lost.
    const std::string held = LoseLongName(work.tree, "Quarterly statement number 30.txt");
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Check(holder != INVALID_HANDLE_VALUE, "a file is held open");
    driver.Click(kRestoreButton);
    Check(driver.Answer(kConfirmRestore, IDYES) && driver.Answer(kRestored, IDOK), "restore");
    shots.Take(driver.Main(), "after-restore-failures");
    CloseHandle(holder);
    Check(driver.ListCount() == 3, "three restores failed: " + std::to_string(driver.ListCount()));
    CheckReasonsFit(driver, dpi);
    ShootListExport(driver, shots, work);

    MixOutcomes(work);
    PostMessageA(driver.Main(), WM_COMMAND, kCheckCommand, 0);
    Check(driver.Answer("Проверка завершена", IDOK), "check, got: " + driver.LastBoxText());
    shots.Take(driver.Main(), "after-check");
    CheckReasonsFit(driver, dpi);
    ShootMovedTree(driver, shots, work);

    driver.SendCommand(32772);  // New: the directory field and browse button work again
    driver.SetText(kDirectoryEdit, work.tree);
    driver.Click(1002);
    ShootBox(shots, driver.WaitForBox("Выбор каталога"), "chooser");
    ShootNamesOutsideCodePage(driver, shots, work);
    PostMessageA(driver.Main(), WM_COMMAND, kAboutCommand, 0);
    ShootBox(shots, driver.WaitForBox("About Tolvaan"), "about");

    driver.Command(kExitCommand);
    Check(driver.WaitForExit(10000), "exit");
}
