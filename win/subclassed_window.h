#pragma once
// A control with behaviour of its own: attaching subclasses the window, and
// the subclass is removed when the window goes away or the object does.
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
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
};

}  // namespace win
