// The folder chooser and the About box, opened from the main window.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "cases.h"
#include "checks.h"
#include "polling.h"
#include "program_texts.h"
#include "work_tree.h"

namespace {

// Ids 1000 and 1002 exist both in the main window and in the chooser, so each constant is valid
// only with its own window.
constexpr int kDirectoryEdit = 1000, kBrowseButton = 1002;
constexpr int kChooserPathEdit = 1000, kChooserTree = 1001, kChooserGoButton = 1002;
// 16 is 0x10. Windows uses the low four bits of a WM_SYSCOMMAND parameter itself, so an id that
// also sits in the system menu must keep them zero.
constexpr int kAboutCommand = 16;
const char kChooserCaption[] = "Выбор каталога";
const char kPickFolder[] = "Выберите папку.";
const char kAboutCaption[] = "About Tolvaan";
// A directory in the field before the chooser opens, and one that is not there.
const char kEarlierDirectory[] = "c:\\windows";
const char kMissingDirectory[] = "c:\\tolvaan-no-such-directory";

std::string Lowered(std::string text) {
    // Converts in place by the ANSI code page, so Cyrillic letters are lowered as well. For empty
    // text the length is 0 and nothing is converted.
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The box the main window opened, modal: owned by it, which is disabled.
bool CheckModalOverMain(const WindowDriver& driver, HWND box, const std::string& what) {
    Check(box != nullptr, what + " came up");
    // Check only records a failure and goes on, so a null box has to leave here. A wrong owner or
    // an enabled main window is counted too, but still returns true, and the case continues with
    // the box it has.
    if (!box) return false;
    Check(GetWindow(box, GW_OWNER) == driver.Main(), what + " is owned by the main window");
    Check(!IsWindowEnabled(driver.Main()), "the main window is disabled while " + what + " is open");
    return true;
}

void CheckClosed(const WindowDriver& driver, HWND box, const std::string& what) {
    // The wait comes first because the main window stays disabled while the box is up. Windows may
    // hand over the activation a little later, so the foreground window is polled rather than read
    // once.
    Check(WindowDriver::WaitUntilGone(box), what + " closed");
    Check(IsWindowEnabled(driver.Main()) != FALSE, "the main window is enabled after " + what);
    Check(WaitUntil([&] { return GetForegroundWindow() == driver.Main(); }), "the main window is active after " + what);
}

// The chooser opens on the field's directory, or on drive C: when the field
// names none.
HWND OpenChooser(WindowDriver& driver, const std::string& field, const std::string& opensOn) {
    // The field is filled before the click because the chooser takes its starting directory from
    // it.
    driver.SetText(kDirectoryEdit, field);
    driver.Click(kBrowseButton);
    HWND chooser = driver.WaitForBox(kChooserCaption);
    if (!CheckModalOverMain(driver, chooser, "the chooser")) return nullptr;
    std::string opening = WindowDriver::ControlText(chooser, kChooserPathEdit);
    // Case is ignored here: the field may say "c:\\windows" where the chooser shows the spelling
    // on disk.
    Check(Lowered(opening) == Lowered(opensOn), "the chooser opens on " + opensOn + ", got: " + opening);
    return chooser;
}

// "->" with the path typed in lower case: the edit then shows it spelt as on
// disk only once the tree has selected the folder's item.
void GoTo(HWND chooser, const std::string& folder) {
    WindowDriver::SetControlText(chooser, kChooserPathEdit, Lowered(folder));
    // Posted, not sent, so the driver does not hang in the call while the chooser works. The
    // parameters are those of a real button click: id and BN_CLICKED in one, the button's handle
    // in the other.
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(kChooserGoButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, kChooserGoButton)));
    // This comparison is case-sensitive, so the typed "c:\\tolvaan chooser ..." does not satisfy
    // it; only the chooser's own rewriting of the edit does.
    bool selected = WaitUntil([&] { return WindowDriver::ControlText(chooser, kChooserPathEdit) == folder; });
    Check(selected, "\"->\" selects " + folder + ", the edit holds: " +
                        WindowDriver::ControlText(chooser, kChooserPathEdit));
}

// A folder of the test's own right under C:, named in mixed case, is
// selected; then OK or Cancel.
void ChooseFolder(WindowDriver& driver, bool confirm) {
    support::TempFolder folder("Tolvaan Chooser ", "C:\\");
    HWND chooser = OpenChooser(driver, kEarlierDirectory, kEarlierDirectory);
    if (!chooser) return;
    GoTo(chooser, folder.Path());
    WindowDriver::ClickIn(chooser, confirm ? IDOK : IDCANCEL);
    CheckClosed(driver, chooser, "the chooser");
    std::string field = driver.Text(kDirectoryEdit);
    // After Cancel the field must still hold the lower-case text exactly as it was set, so a mere
    // respelling of the path would fail as well.
    std::string expected = confirm ? folder.Path() : kEarlierDirectory;
    Check(field == expected, "the directory field holds " + expected + ", got: " + field);
}

// The computer folder, the parent of drive C:, has no file-system path.
void SelectComputerFolder(HWND chooser) {
    HWND tree = GetDlgItem(chooser, kChooserTree);
    // The chooser must have just opened on C:, so that the selected item is the drive and its
    // parent the computer folder. These tree messages carry only item handles, no pointers, and so
    // work from another process.
    auto drive = reinterpret_cast<LPARAM>(TreeView_GetSelection(tree));
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, drive));
    // SendMessage returns after the tree has handled the selection and notified its parent, so the
    // edit is read without polling.
    std::string path = WindowDriver::ControlText(chooser, kChooserPathEdit);
    Check(path.empty(), "the computer folder has no path, the edit holds: " + path);
}

void RefuseVirtualFolder(WindowDriver& driver) {
    // A directory that does not exist makes the chooser fall back to C:, the item
    // SelectComputerFolder climbs from.
    HWND chooser = OpenChooser(driver, kMissingDirectory, "C:\\");
    if (!chooser) return;
    SelectComputerFolder(chooser);
    WindowDriver::ClickIn(chooser, IDOK);
    // The warning is looked for by its owner, the chooser, not the main window; that also shows
    // which window it came up over.
    HWND warning = WindowDriver::WaitForBoxOf(chooser);
    Check(warning != nullptr, "OK without a path brings a warning over the chooser");
    if (!warning) return;
    std::string text = WindowDriver::BoxText(warning), caption = WindowDriver::CaptionOf(warning);
    Check(text == kPickFolder && caption == kBoxCaption, "the warning: " + caption + ": " + text);
    WindowDriver::ClickIn(warning, IDOK);
    Check(WindowDriver::WaitUntilGone(warning), "the warning closed");
    Check(IsWindowVisible(chooser) != FALSE, "the chooser stays open after the warning");
    // Cancel waits until the warning is gone, since a window under a modal box takes no input.
    WindowDriver::ClickIn(chooser, IDCANCEL);
    CheckClosed(driver, chooser, "the chooser");
    std::string field = driver.Text(kDirectoryEdit);
    Check(field == kMissingDirectory, "the directory field is unchanged, got: " + field);
}

// The keyboard alone: Enter on the focused browse button, the tree takes the
// keys, Escape leaves.
void BrowseByKeyboard(WindowDriver& driver) {
    driver.SetText(kDirectoryEdit, kMissingDirectory);
    HWND browse = GetDlgItem(driver.Main(), kBrowseButton);
    // With TRUE the first parameter is a control's handle. Unlike a bare focus change, this
    // message also makes the button the default one, so Enter presses it.
    SendMessageA(driver.Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(browse), TRUE);
    Check(WindowDriver::FocusOf(driver.Main()) == browse, "the browse button has the focus");
    WindowDriver::PressKey(driver.Main(), VK_RETURN);
    HWND chooser = driver.WaitForBox(kChooserCaption);
    if (!CheckModalOverMain(driver, chooser, "the chooser opened by Enter")) return;
    // The focus may settle only after the chooser becomes visible, hence the polling.
    Check(WaitUntil([&] { return WindowDriver::FocusOf(chooser) == GetDlgItem(chooser, kChooserTree); }),
          "the chooser's tree has the focus");
    WindowDriver::PressKey(chooser, VK_ESCAPE);
    CheckClosed(driver, chooser, "the chooser");
}

// One command id reaches the main window by two messages, depending on which menu it was picked
// from.
struct Opening {
    const char* name;
    UINT message;
};

struct Closing {
    const char* name;
    void (*close)(HWND box);
};

// These three give every way of closing the same signature, so that Closing can hold it as a plain
// function pointer.
void PressEscape(HWND box) { WindowDriver::PressKey(box, VK_ESCAPE); }
void PressEnter(HWND box) { WindowDriver::PressKey(box, VK_RETURN); }
void ClickCloseButton(HWND box) { WindowDriver::ClickIn(box, IDOK); }

void OpenAndCloseAbout(WindowDriver& driver, const Opening& opening, const Closing& closing) {
    // Has to be posted: a sent message would return only once the modal box had closed, and the
    // driver could never get to closing it.
    PostMessageA(driver.Main(), opening.message, kAboutCommand, 0);
    HWND box = driver.WaitForBox(kAboutCaption);
    if (!CheckModalOverMain(driver, box, "the About box")) return;
    closing.close(box);
    CheckClosed(driver, box, "the About box");
}

}  // namespace

std::vector<Case> FolderChooserCases() {
    return {
        {"folder chooser: OK puts the chosen folder into the directory field",
         [](WindowDriver& driver) { ChooseFolder(driver, true); }},
        {"folder chooser: Cancel leaves the directory field as it was",
         [](WindowDriver& driver) { ChooseFolder(driver, false); }},
        {"folder chooser: OK on the computer folder warns and keeps the chooser open", RefuseVirtualFolder},
        {"folder chooser: Enter on the focused browse button opens it with the keyboard in its tree",
         BrowseByKeyboard},
    };
}

std::vector<Case> AboutBoxCases() {
    // Two openings times three closings give six cases, each run in a program of its own.
    const Opening openings[] = {{"the menu item", WM_COMMAND}, {"the system menu item", WM_SYSCOMMAND}};
    const Closing closings[] = {{"Escape", PressEscape}, {"Enter", PressEnter}, {"the close button", ClickCloseButton}};
    std::vector<Case> cases;
    for (const Opening& opening : openings)
        for (const Closing& closing : closings)
            cases.push_back({std::string("About box: opened from ") + opening.name + ", closed by " + closing.name,
                             [opening, closing](WindowDriver& driver) {
                                 // Both structs are captured by value because the arrays are gone
                                 // when this function returns, before a case runs. The names
                                 // inside them are string literals and stay valid.
                                 OpenAndCloseAbout(driver, opening, closing);
                             }});
    return cases;
}
