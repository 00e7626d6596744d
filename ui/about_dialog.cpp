/*
 * Fills the About box from string resources and lets its two links open their targets through the
 * shell. OnInitDialog runs the base class's set-up first, then prepares the links and the button,
 * and last places the box over its owner. A followed link calls back into the box's OpenLink; when
 * that fails, OnOpenFailed beeps and shows the shell's reason in a box on top. The system calls go
 * through virtual methods, so a derived class can answer them instead.
 */
#include "ui/about_dialog.h"

#include <shellapi.h>

#include <algorithm>

#include "res/resource.h"
#include "ui/help.h"
#include "ui/link_cursors.h"
#include "ui/program_boxes.h"
#include "ui/shell_error_texts.h"

namespace {

// LoadStringA returns the number of characters copied, without the terminator, and 0 when the
// resource is missing, which gives an empty string. A longer text is cut to 255 characters.
std::string LoadText(UINT id) {
    char text[256] = {};
    int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

const win::MessageHandler<AboutDialog> AboutDialog::messageMap[] = {
    win::OnHelpKey(&AboutDialog::OnHelpKey),
};

AboutDialog::AboutDialog(HWND owner) : win::Dialog(IDD_ABOUT, owner), owner(owner) {}

INT_PTR AboutDialog::OpenLink(const std::string& target, int showCommand) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(hwnd, "open", target.c_str(), nullptr, nullptr, showCommand));
}

void AboutDialog::Beep() { MessageBeep(MB_OK); }

void AboutDialog::ShowError(const std::string& text) { ShowProgramBox(hwnd, text, MB_OK | MB_ICONERROR); }

void AboutDialog::OpenHelp(HWND helpOwner) { ShowHelp(helpOwner); }

INT_PTR AboutDialog::Link::Open(const std::string& target, int showCommand) {
    return box.OpenLink(target, showCommand);
}

void AboutDialog::Link::OnOpenFailed(const std::string& target, INT_PTR result) {
    box.Beep();
    box.ShowError("Не удалось открыть «" + target + "».\n" + ShellErrorText(result));
}

void AboutDialog::DoDataExchange(win::DataExchange& exchange) {
    exchange.Control(IDOK, closeButton);
    exchange.Control(IDC_WEB_LINK, webLink);
    exchange.Control(IDC_EMAIL_LINK, emailLink);
}

bool AboutDialog::OnInitDialog() {
    win::Dialog::OnInitDialog();
    SetUpEmailLink();
    SetUpWebLink();
    SetUpCloseButton();
    CentreOverOwner();
    return true;
}

bool AboutDialog::HandleMessage(win::Message& message) { return win::Dispatch(*this, messageMap, message); }

void AboutDialog::OnHelpKey() { OpenHelp(owner ? owner : hwnd); }

// Both links have a target of their own, so their texts never serve as one.
void AboutDialog::SetUpEmailLink() {
    std::string address = LoadText(IDS_AUTHOR_EMAIL);
    emailLink.SetPointer(ProgramLinkCursors().hand);
    emailLink.UseTextAsTarget(true);
    // The scheme goes into the target alone; the label shows the bare address.
    emailLink.SetAction(kit::LinkAction::Email, "mailto:" + address);
    emailLink.SetText(address);
}

void AboutDialog::SetUpWebLink() {
    std::string address = LoadText(IDS_AUTHOR_WEB);
    webLink.SetPointer(ProgramLinkCursors().hand);
    webLink.UseTextAsTarget(true);
    webLink.SetAction(kit::LinkAction::Open, address);
    webLink.SetText(address);
}

// The caption stays "OK", drawn beside the tick.
void AboutDialog::SetUpCloseButton() {
    closeButton.SetUp(IDI_CLOSE, "Закрыть", kit::IconButton::Look::Link, ProgramLinkCursors());
}

// The template sits at 0,0 and asks for no centring: the box centres itself
// over its owner, or over the screen without one.
void AboutDialog::CentreOverOwner() const {
    RECT screen{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    RECT area = screen;
    // A minimised window's rectangle lies off the screen, so such an owner is passed over and the
    // work area is used.
    if (owner && !::IsIconic(owner)) GetWindowRect(owner, &area);
    RECT box = WindowRect();
    int width = box.right - box.left, height = box.bottom - box.top;
    // Centred over the owner, but never off the screen.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    // The right edge is limited first and the left edge last, so a box wider than the screen keeps
    // its left side visible. With a screen from 0 to 1024 and a box 400 wide, x = 900 becomes 624
    // and x = -300 becomes 0.
    x = (std::max)(static_cast<int>(screen.left), (std::min)(x, static_cast<int>(screen.right) - width));
    y = (std::max)(static_cast<int>(screen.top), (std::min)(y, static_cast<int>(screen.bottom) - height));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
