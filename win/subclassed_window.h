#pragma once
// A control with behaviour of its own: attaching replaces the window's
// procedure with ours, which hands what it does not handle to the one it
// replaced; the original comes back when the window goes away or the object
// does. The control's user data (GWLP_USERDATA) points at the object.
#include <windows.h>

#include "win/window.h"

namespace win {

class SubclassedWindow : public Window {
public:
    SubclassedWindow() = default;
    ~SubclassedWindow() override;

    void Attach(HWND handle) override;
    void Detach();

protected:
    // The control's own handling; call DefaultProc for everything else.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC original = nullptr;
};

}  // namespace win
