#include "ui/about_dialog.h"

#include <algorithm>

#include "res/resource.h"

namespace {

std::string LoadText(UINT id) {
    char text[256] = {};
    int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

const win::MessageHandler<AboutDialog> AboutDialog::messageMap[] = {
    win::OnMessage(WM_HELP, &AboutDialog::OnHelpInfo),
};

AboutDialog::AboutDialog(HWND owner) : win::Dialog(IDD_ABOUT, owner), owner(owner) {}

void AboutDialog::UseShell(kit::LinkShell& shell) {
    webLink.SetShell(shell);
    emailLink.SetShell(shell);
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

bool AboutDialog::OnHelpInfo(win::Message& message) {
    if (IsPlainF1()) showHelp(owner ? owner : hwnd);
    message.result = TRUE;
    return true;
}

void AboutDialog::SetUpEmailLink() {
    std::string address = LoadText(IDS_AUTHOR_EMAIL);
    emailLink.UseTextAsTarget(true);
    emailLink.SetAction(kit::LinkAction::Email, "mailto:" + address);
    emailLink.SetText(address);
}

void AboutDialog::SetUpWebLink() {
    std::string address = LoadText(IDS_AUTHOR_WEB);
    webLink.UseTextAsTarget(true);
    webLink.SetAction(kit::LinkAction::Open, address);
    webLink.SetText(address);
}

// Until the icon button is here, a plain push button stands in for it.
void AboutDialog::SetUpCloseButton() { closeButton.SetUp(IDI_CLOSE, "Закрыть", kit::IconButton::Look::Link); }

// The template sits at 0,0 and asks for no centring: the box centres itself
// over its owner, or over the screen without one.
void AboutDialog::CentreOverOwner() const {
    RECT screen{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    RECT area = screen;
    if (owner && !::IsIconic(owner)) GetWindowRect(owner, &area);
    RECT box = WindowRect();
    int width = box.right - box.left, height = box.bottom - box.top;
    // Centred over the owner, but never off the screen.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    x = (std::max)(static_cast<int>(screen.left), (std::min)(x, static_cast<int>(screen.right) - width));
    y = (std::max)(static_cast<int>(screen.top), (std::min)(y, static_cast<int>(screen.bottom) - height));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
