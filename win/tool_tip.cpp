/*
 * Registers one control as the tool of a tooltip window and feeds that window the control's mouse
 * messages. Before a successful Create, and after Destroy, the window handle is null and SetText,
 * Activate and RelayEvent do nothing. Create and SetText both describe the tool through ToolFor,
 * so the parent and control handles that identify it are the same and an update finds the tool
 * that was added.
 */
#include "win/tool_tip.h"

namespace win {

TOOLINFOA ToolTip::ToolFor(const std::string& text) const {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // Without TTF_SUBCLASS: that subclassing costs a server round trip on
    // every message of the control under Wine; RelayEvent does its job.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // Borrows the caller's characters, so the structure must not outlive text; both callers send
    // it before they return.
    tool.lpszText = const_cast<char*>(text.c_str());
    return tool;
}

bool ToolTip::Create(HWND forControl, const std::string& text) {
    // A second Create replaces the first tooltip; when the new window fails, none is left.
    Destroy();
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    window = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(forControl),
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return false;
    // Set before ToolFor, which reads it for the tool's parent and id.
    control = forControl;
    TOOLINFOA tool = ToolFor(text);
    SendMessageA(window, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

void ToolTip::SetText(const std::string& text) const {
    if (!window) return;
    TOOLINFOA tool = ToolFor(text);
    SendMessageA(window, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTip::Activate(bool active) const {
    if (window) SendMessageA(window, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

void ToolTip::RelayEvent(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!window) return;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: {
        MSG relayed{control, message, wParam, lParam, 0, {}};
        SendMessageA(window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        break;
    }
    default:
        break;
    }
}

// The tooltip may already be gone with its parent window.
void ToolTip::Destroy() {
    if (window && IsWindow(window)) DestroyWindow(window);
    window = nullptr;
    control = nullptr;
}

}  // namespace win
