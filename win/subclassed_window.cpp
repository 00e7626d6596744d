#include "win/subclassed_window.h"

#include <commctrl.h>

namespace win {

namespace {
constexpr UINT_PTR kSubclassId = 0x70A1;
}

SubclassedWindow::~SubclassedWindow() { Detach(); }

void SubclassedWindow::Attach(HWND handle) {
    Detach();
    if (!handle) return;
    if (SetWindowSubclass(handle, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        hwnd = handle;
}

void SubclassedWindow::Detach() {
    if (!hwnd) return;
    RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
    hwnd = nullptr;
}

LRESULT SubclassedWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(message, wParam, lParam);
}

LRESULT SubclassedWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SubclassedWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<SubclassedWindow*>(data);
    if (message == WM_NCDESTROY) {
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        self->Detach();
        return result;
    }
    try {
        return self->WindowProc(message, wParam, lParam);
    } catch (...) {
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

}  // namespace win
