#pragma once
// The About box: the product's name, version and icon, the project's e-mail
// and web addresses as links, and a close button. Built anew at each opening,
// so both links start blue.
#include <windows.h>

#include <functional>

#include "kit/hyperlink.h"
#include "kit/icon_button.h"
#include "ui/help.h"
#include "win/dialog.h"

class AboutDialog : public win::Dialog {
public:
    // owner: the main window, disabled while the box is open.
    explicit AboutDialog(HWND owner);

    // Where the links go; a test replaces the shell to record the calls.
    void UseShell(kit::LinkShell& shell);
    // F1's help; a test replaces it to record the calls.
    std::function<void(HWND owner)> showHelp = ShowHelp;

protected:
    void DoDataExchange(win::DataExchange& exchange) override;
    bool OnInitDialog() override;
    bool HandleMessage(win::Message& message) override;

private:
    bool OnHelpInfo(win::Message& message);
    void SetUpEmailLink();
    void SetUpWebLink();
    void SetUpCloseButton();
    void CentreOverOwner() const;

    static const win::MessageHandler<AboutDialog> messageMap[];

    HWND owner;
    kit::IconButton closeButton;
    kit::HyperLink webLink;
    kit::HyperLink emailLink;
};
