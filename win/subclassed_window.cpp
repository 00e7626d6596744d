#include "win/subclassed_window.h"

namespace win {

// Not SetWindowSubclass: under Wine, the common controls look their
// subclass data up in a window property on every message, a round trip to
// the server each time. The window's own procedure slot and user data are
// read without one.
SubclassedWindow::~SubclassedWindow() { Detach(); }

void SubclassedWindow::Attach(HWND handle) {
    Detach();
    if (!handle) return;
    SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassedWindow::SubclassProc)));
    if (original)
        hwnd = handle;
    else
        SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
}

// When someone else has replaced the procedure after us, ours stays in the
// chain without an object and passes everything to the class's procedure.
void SubclassedWindow::Detach() {
    if (!hwnd) return;
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    if (current == &SubclassedWindow::SubclassProc)
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    hwnd = nullptr;
    original = nullptr;
}

LRESULT SubclassedWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(message, wParam, lParam);
}

LRESULT SubclassedWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SubclassedWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SubclassedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) {
        auto classProc = reinterpret_cast<WNDPROC>(GetClassLongPtrA(window, GCLP_WNDPROC));
        return CallWindowProcA(classProc, window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        LRESULT result = self->DefaultProc(message, wParam, lParam);
        self->Detach();
        return result;
    }
    try {
        return self->WindowProc(message, wParam, lParam);
    } catch (...) {
        return self->DefaultProc(message, wParam, lParam);
    }
}

}  // namespace win
