#include "win/message_pump.h"

#include <windows.h>

namespace win {

namespace {

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool IsClientMouse(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

bool IsFrameMouse(UINT message) { return message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK; }

// Alt+F4 closes and Alt+Space opens the system menu, as on any window.
bool IsSystemKey(const MSG& message) {
    const bool system = message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP ||
                        message.message == WM_SYSCHAR;
    return system && (message.wParam == VK_F4 || message.wParam == VK_SPACE);
}

// Escape without Alt. A window without a focused control gets its keys as
// system keys, Escape too.
bool IsEscape(const MSG& message) {
    const bool altHeld = (message.lParam & (LPARAM(1) << 29)) != 0;
    return message.wParam == VK_ESCAPE &&
           (message.message == WM_KEYDOWN || (message.message == WM_SYSKEYDOWN && !altHeld));
}

}  // namespace

void DispatchPendingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (IsEscape(message)) {
            HWND dialog = GetAncestor(message.hwnd, GA_ROOT);
            if (dialog) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
            continue;
        }
        if (IsClientMouse(message.message) || (IsKey(message.message) && !IsSystemKey(message))) continue;
        if (IsFrameMouse(message.message) && message.wParam == HTMENU) continue;  // the menu starts commands
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace win
