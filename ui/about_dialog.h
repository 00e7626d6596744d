#pragma once
// The About box: the product's name, version and icon, the project's e-mail
// and web addresses as links, and a close button. Built anew at each opening,
// so both links start blue.
#include <windows.h>

#include <string>

#include "kit/hyperlink.h"
#include "kit/icon_button.h"
#include "win/dialog.h"

class AboutDialog : public win::Dialog {
public:
    // owner: the main window, disabled while the box is open.
    explicit AboutDialog(HWND owner);

protected:
    void DoDataExchange(win::DataExchange& exchange) override;
    bool OnInitDialog() override;
    bool HandleMessage(win::Message& message) override;

    // What the box asks of the system; tests answer instead.
    // The shell's "open" of a link's target: above 32 on success, else the
    // shell's error.
    virtual INT_PTR OpenLink(const std::string& target, int showCommand);
    virtual void Beep();
    // Why a link could not be opened, in a box over this one.
    virtual void ShowError(const std::string& text);
    // F1's help, for the main window.
    virtual void OpenHelp(HWND helpOwner);

private:
    // A link of the box: it follows its target through the box, which says
    // why when the shell cannot open it.
    class Link : public kit::HyperLink {
    public:
        explicit Link(AboutDialog& box) : box(box) {}

    protected:
        INT_PTR Open(const std::string& target, int showCommand) override;
        void OnOpenFailed(const std::string& target, INT_PTR result) override;

    private:
        AboutDialog& box;
    };

    void OnHelpKey();
    void SetUpEmailLink();
    void SetUpWebLink();
    void SetUpCloseButton();
    void CentreOverOwner() const;

    static const win::MessageHandler<AboutDialog> messageMap[];

    HWND owner;
    kit::IconButton closeButton;
    Link webLink{*this};
    Link emailLink{*this};
};
