/*
 * Registers the common control classes, lets the derived class start its windows, and pumps the
 * thread's messages only if that returned true.
 */
#include "win/application.h"

#include <commctrl.h>

namespace win {

namespace {

int RunMessageLoop() {
    MSG message{};
    // GetMessageA returns -1 on an error, so a test for nonzero would loop on.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int Application::Run() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return InitInstance() ? RunMessageLoop() : 0;
}

}  // namespace win
