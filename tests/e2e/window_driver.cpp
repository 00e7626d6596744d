/*
 * Drives another program's windows with Win32 messages and synthesized keyboard input. Start
 * launches the process and keeps the window that most later calls address as main; the dialogs
 * that window opens are found by enumerating top-level windows, polled for because they appear in
 * their own time. Clicks on buttons are posted, so the caller can go on to look for the box they
 * open, while reads are sent and wait for the reply. List texts pass through memory allocated
 * inside the other process, so those calls need the handle that Start obtained.
 */
#include "window_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "polling.h"

namespace {

// A dialog with a control of this ID counts as a file dialog in FindOwned, and ChooseFile finds
// the edit field beneath the same control.
constexpr int kFileNameCombo = 0x47C;
constexpr int kBoxTextId = 0xFFFF;

// Keeps the last result of find, so the caller gets null when the polling ends without a match.
template <class Find>
HWND WaitFor(Find find) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = find()) != nullptr; });
    return found;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string WindowText(HWND window) {
    char text[2048] = "";
    // WM_GETTEXT is sent because GetWindowTextA does not fetch a control's text from another
    // process. The system carries this message's buffer across, so a local array will do. Text
    // beyond 2047 characters is cut.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return text;
}

// Carries the criteria into an EnumWindows callback and the match back out. FindMain reads only
// process; FindOwned reads only owner and fileDialog.
struct Search {
    DWORD process;
    HWND owner;
    bool fileDialog;
    HWND found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // #32770 is the system's dialog class. Requiring no owner keeps out the boxes and file dialogs
    // that the main window owns.
    if (process == search->process && ClassOf(window) == "#32770" && GetWindow(window, GW_OWNER) == nullptr &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindOwned(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (GetWindow(window, GW_OWNER) != search->owner || ClassOf(window) != "#32770" || !IsWindowVisible(window))
        return TRUE;
    bool isFileDialog = GetDlgItem(window, kFileNameCombo) != nullptr;
    // Both kinds of dialog share class and owner, so a mismatch in either direction is skipped and
    // the enumeration goes on.
    if (isFileDialog != search->fileDialog) return TRUE;
    search->found = window;
    return FALSE;
}

struct CaptionSearch {
    DWORD process;
    const std::string& caption;
    HWND found;
};

BOOL CALLBACK FindByCaption(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<CaptionSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The caption is compared last because WindowText sends a message that may wait up to five
    // seconds; it is asked only of visible dialogs of the right process.
    if (process != search->process || ClassOf(window) != "#32770" || !IsWindowVisible(window) ||
        WindowText(window) != search->caption)
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK FindOkButton(HWND child, LPARAM data) {
    // The class test passes over a control that has the ID IDOK without being a button.
    if (GetDlgCtrlID(child) == IDOK && ClassOf(child) == "Button") {
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
    }
    return TRUE;
}

// Asking with FALSE leaves the update region untouched, so the look does not disturb the painting.
// Child windows have regions of their own, hence the recursion.
bool HasPendingPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HasPendingPaint(child)) return true;
    return false;
}

// SendInput feeds the keyboard input of the whole desktop, so the key goes to the foreground
// window, and a pressed key stays down until its release is sent.
void Key(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

WindowDriver::~WindowDriver() { WaitForExit(0); }

bool WindowDriver::Start(const std::string& exePath) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // The quotes keep a path with spaces together as the first argument.
    std::string commandLine = "\"" + exePath + "\"";
    if (!CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // An idle process need not have its window up yet, so the window is polled for afterwards.
    WaitForInputIdle(process.hProcess, kPatience);
    main = WaitFor([this] {
        Search search{process.dwProcessId, nullptr, false, nullptr};
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
    // False can also mean that the process runs but showed no window; its handles then stay for
    // WaitForExit or the destructor.
    return main != nullptr;
}

// Found as soon as it is created, before it has painted.
HWND WindowDriver::WaitForMainWindow() {
    HWND window = WaitFor([] { return FindWindowA("#32770", "Tolvaan"); });
    if (window) WaitUntilPainted(window);
    return window;
}

bool WindowDriver::WaitForExit(DWORD milliseconds) {
    // No handle is held before Start or after an earlier call, so a repeated call, the
    // destructor's included, returns at once.
    if (!process.hProcess) return true;
    bool ended = WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    process = {};
    return ended;
}

std::string WindowDriver::CaptionOf(HWND window) { return WindowText(window); }

void WindowDriver::Command(int commandId) const { PostMessageA(main, WM_COMMAND, commandId, 0); }

void WindowDriver::SendCommand(int commandId) const {
    SendMessageTimeoutA(main, WM_COMMAND, commandId, 0, SMTO_NORMAL, kPatience, nullptr);
}

int WindowDriver::ListCount() const {
    return static_cast<int>(SendMessageA(GetDlgItem(main, 1009), LVM_GETITEMCOUNT, 0, 0));
}

// LVM_GETITEMTEXTW is not carried across processes, so the request and its text buffer must both
// lie at addresses valid in the list's process. One allocation holds the LVITEMW and, right behind
// it, room for 512 characters. The structure is copied byte for byte, so both programs need the
// same pointer size.
std::wstring WindowDriver::WideListCell(int row, int column) const {
    constexpr int kTextSize = 512;
    constexpr SIZE_T kBytes = sizeof(LVITEMW) + kTextSize * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process.hProcess, nullptr, kBytes, MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return {};
    // An address in the other process: it may be passed on but not dereferenced here.
    auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
    LVITEMW request{};
    request.iSubItem = column;
    request.pszText = remoteText;
    request.cchTextMax = kTextSize;
    WriteProcessMemory(process.hProcess, remote, &request, sizeof(request), nullptr);
    SendMessageW(GetDlgItem(main, 1009), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote));
    // The extra element stays zero and ends the text even if all 512 characters were filled.
    std::vector<wchar_t> text(static_cast<size_t>(kTextSize) + 1, L'\0');
    ReadProcessMemory(process.hProcess, remoteText, text.data(), kTextSize * sizeof(wchar_t), nullptr);
    VirtualFreeEx(process.hProcess, remote, 0, MEM_RELEASE);
    return text.data();
}

std::string WindowDriver::ListCell(int row, int column) const {
    const std::wstring wide = WideListCell(row, column);
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The first call only measures, the second converts. Without the flag, a character missing
    // from the code page could turn into a lookalike.
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0) WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, &text[0], length, nullptr, nullptr);
    return text;
}

HWND WindowDriver::OwnedDialog(HWND owner, bool fileDialog) {
    return WaitFor([owner, fileDialog] {
        Search search{0, owner, fileDialog, nullptr};
        EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

bool WindowDriver::Answer(const std::string& text, int button) {
    HWND box = WaitForBoxOf(main);
    if (!box) return false;
    // Stored before the comparison, so that after a mismatch LastBoxText tells what the box said.
    // A box with another text is left open.
    lastBoxText = BoxText(box);
    if (lastBoxText != text) return false;
    ClickIn(box, button);
    // Waiting for the box to be destroyed keeps the next Answer from finding the same one again.
    return WaitUntilGone(box);
}

bool WindowDriver::ChooseFile(const std::string& path) {
    HWND dialog = OwnedDialog(main, true);
    if (!dialog) return false;
    // The edit field lies two levels below the file name control. OwnedDialog has already found
    // that control; a null parent would make FindWindowExA search the desktop's children.
    HWND combo = FindWindowExA(GetDlgItem(dialog, kFileNameCombo), nullptr, "ComboBox", nullptr);
    HWND edit = combo ? FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
    HWND ok = nullptr;
    EnumChildWindows(dialog, FindOkButton, reinterpret_cast<LPARAM>(&ok));
    if (!edit || !ok) return false;
    // Sent, so the path is in place before the posted click is handled.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(ok, BM_CLICK, 0, 0);
    return WaitUntilGone(dialog);
}

std::string WindowDriver::BoxText(HWND box) { return WindowText(GetDlgItem(box, kBoxTextId)); }

HWND WindowDriver::WaitForBox(const std::string& caption) const {
    return WaitFor([this, &caption] {
        CaptionSearch search{process.dwProcessId, caption, nullptr};
        EnumWindows(FindByCaption, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

bool WindowDriver::WaitUntilGone(HWND window) {
    return WaitUntil([window] { return !IsWindow(window); });
}

std::string WindowDriver::ControlText(HWND dialog, int controlId) { return WindowText(GetDlgItem(dialog, controlId)); }

void WindowDriver::SetControlText(HWND dialog, int controlId, const std::string& text) {
    SendMessageA(GetDlgItem(dialog, controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void WindowDriver::ClickIn(HWND dialog, int controlId) {
    PostMessageA(GetDlgItem(dialog, controlId), BM_CLICK, 0, 0);
}

// The focus of another program's thread is read through its thread info.
void WindowDriver::PressKey(HWND box, WORD key) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);
    // IsChild is false for a null focus and for the box itself, so in both cases the keys go to
    // the box.
    HWND target = IsChild(box, thread.hwndFocus) ? thread.hwndFocus : box;
    PostMessageA(target, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// The program reads the chord when it takes the click; it must have taken
// the key presses first.
void WindowDriver::Settle() const {
    // WM_NULL does nothing, but it is answered only when the program takes messages again. Ten
    // rounds with pauses add about 300 ms for the key presses to arrive.
    for (int i = 0; i < 10; ++i) {
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, nullptr);
        Sleep(30);
    }
}

void WindowDriver::PressControlKey(char key) const {
    SetForegroundWindow(main);
    Key(VK_CONTROL, true);
    // The character serves as the virtual-key code, which holds for digits and capital letters:
    // 'A' is 0x41 in both. Lowercase letters have codes of other keys.
    Key(static_cast<WORD>(key), true);
    Key(static_cast<WORD>(key), false);
    Key(VK_CONTROL, false);
    Settle();
}

void WindowDriver::HoldSpoilChord(bool hold) const {
    if (hold) SetForegroundWindow(main);
    // The modifiers follow hold, but Caps Lock is tapped either way: if it starts off, holding
    // turns it on and letting go turns it off. The calls must therefore come in pairs.
    for (WORD key : {VK_CONTROL, VK_SHIFT, VK_MENU}) Key(key, hold);
    Key(VK_CAPITAL, true);  // each press flips Caps Lock
    Key(VK_CAPITAL, false);
    Settle();
}

int WindowDriver::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageA(GetDlgItem(main, 1009), LVM_GETCOLUMNWIDTH, column, 0));
}

// The message takes a bare pointer, so the text with its terminator is first copied into the other
// process. -1 means that no memory could be had there.
int WindowDriver::StringWidth(const std::string& text) const {
    void* remote = VirtualAllocEx(process.hProcess, nullptr, text.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return -1;
    WriteProcessMemory(process.hProcess, remote, text.c_str(), text.size() + 1, nullptr);
    int width = static_cast<int>(
        SendMessageA(GetDlgItem(main, 1009), LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(remote)));
    VirtualFreeEx(process.hProcess, remote, 0, MEM_RELEASE);
    return width;
}

HWND WindowDriver::FocusOf(HWND window) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    return thread.hwndFocus;
}

void WindowDriver::WaitUntilPainted(HWND window) {
    auto roundTrip = [window] { SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, nullptr); };
    roundTrip();  // back in its message loop, done with what it was doing
    // WM_PAINT comes only when the queue holds nothing else, while sent messages go ahead of it,
    // so an answered WM_NULL alone does not show that the painting is done.
    WaitUntil([window] { return !HasPendingPaint(window); });
    // The first answer may come before the program goes idle, the second
    // comes after: an idle program has put its painting on the screen.
    roundTrip();
    roundTrip();
}

bool WindowDriver::SaveWindowShot(HWND window, const std::string& path) {
    WaitUntilPainted(window);
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The copy is taken from the screen, so anything covering the window appears in the picture.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the rows run bottom up, the order a .bmp file uses, so the bits can
    // be written as they are.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // GDI may hold the BitBlt back in a batch; the pixels must be in bits before WriteFile reads
    // them.
    GdiFlush();
    // Rows are padded to a multiple of 4 bytes: a width of 101 needs 303, and 306 with the low two
    // bits cleared is 304.
    DWORD rowBytes = ((static_cast<DWORD>(width) * 3 + 3) & ~3u), imageBytes = rowBytes * height;
    // 0x4D42 is "BM" in file order. The pixels start at 14 + 40 = 54, as 24-bit pictures need no
    // colour table.
    BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + imageBytes,
                            0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    if (written) {
        DWORD done = 0;
        WriteFile(file, &header, sizeof(header), &done, nullptr);
        WriteFile(file, &info.bmiHeader, sizeof(info.bmiHeader), &done, nullptr);
        WriteFile(file, bits, imageBytes, &done, nullptr);
        CloseHandle(file);
    }
    // A bitmap cannot be deleted properly while selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}
