#pragma once
// A static text that acts as a link: drawn underlined in the dialog's font,
// blue until it has been followed and purple after; it fits itself to its
// text, shows the pointer its owner gives it and a tooltip with its target,
// and a click asks the shell to open the target.
#include <windows.h>

#include <string>

#include "win/subclassed_window.h"
#include "win/tool_tip.h"

namespace kit {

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

    // With `use`, a link that SetAction gave no target goes to its text, and
    // its tooltip shows the text; a target from SetAction always comes first.
    void UseTextAsTarget(bool use);
    void SetAction(LinkAction action, const std::string& target, int showCommand = SW_SHOWNORMAL);
    // The pointer over the link; without one, the control's own.
    void SetPointer(HCURSOR cursor) { pointer = cursor; }
    // The target as the tooltip shows it, and as the shell receives it.
    std::string Target() const;
    std::string ShellTarget() const;

protected:
    // What following the link asks of the system: the shell's "open", above
    // 32 on success, else the shell's error.
    virtual INT_PTR Open(const std::string& target, int showCommand);
    // The shell could not open the target: a beep. The owner says why.
    virtual void OnOpenFailed(const std::string& target, INT_PTR result);

private:
    void Follow();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCtlColor(HDC dc) const;
    void OnLeftButtonDown();
    void OnLeftButtonUp(LPARAM point);
    void UnderlineFont();
    void FitToText() const;
    void Release();

    HCURSOR pointer = nullptr;
    LinkAction action = LinkAction::Open;
    std::string target;
    int showCommand = SW_SHOWNORMAL;
    bool textIsTarget = false;
    bool visited = false;
    HFONT dialogFont = nullptr;
    HFONT underlinedFont = nullptr;
    win::ToolTip toolTip;
};

}  // namespace kit
