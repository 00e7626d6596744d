#pragma once
// A static text that acts as a link: drawn underlined in the dialog's font,
// blue until it has been followed and purple after; it fits itself to its
// text, shows a hand cursor and a tooltip with its target, and a click asks
// the shell to open the target.
#include <windows.h>

#include <string>

#include "win/subclassed_window.h"
#include "win/tool_tip.h"

namespace kit {

// What a link asks of the system; a test replaces it to record the calls.
class LinkShell {
public:
    virtual ~LinkShell() = default;
    // ShellExecute's "open": above 32 on success, else the shell's error.
    virtual INT_PTR Open(HWND owner, const std::string& target, int showCommand);
    virtual void Beep();
    virtual void ShowError(HWND owner, const std::string& text);
};

enum class LinkAction {
    Open,   // a document or web address; "www." addresses get an https scheme
    Email,  // an address to write to; the shell gets it with one "mailto:"
};

constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kVisitedLinkColour = RGB(128, 0, 128);

class HyperLink : public win::SubclassedWindow {
public:
    HyperLink() = default;
    ~HyperLink() override;

    void Attach(HWND handle) override;

    // Without a target of its own the link's text is its target.
    void UseTextAsTarget(bool use);
    void SetAction(LinkAction action, const std::string& target, int showCommand = SW_SHOWNORMAL);
    // The target as the tooltip shows it, and as the shell receives it.
    std::string Target() const;
    std::string ShellTarget() const;

    void SetShell(LinkShell& replacement) { shell = &replacement; }

private:
    void Follow();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCtlColor(HDC dc) const;
    void OnLeftButtonDown();
    void OnLeftButtonUp(LPARAM point);
    void UnderlineFont();
    void FitToText() const;
    void Release();

    LinkShell systemShell;
    LinkShell* shell = &systemShell;
    LinkAction action = LinkAction::Open;
    std::string target;
    int showCommand = SW_SHOWNORMAL;
    bool textIsTarget = false;
    bool visited = false;
    HFONT dialogFont = nullptr;
    HFONT underlinedFont = nullptr;
    win::ToolTip toolTip;
};

// The shell's reason for a failed ShellExecute, in words.
std::string ShellErrorText(INT_PTR result);

}  // namespace kit
