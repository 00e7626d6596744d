#pragma once
// Keyboard shortcuts for a modal dialog: the dialog's own message loop does
// not translate accelerators, so a message-filter hook does it for it.
#include <windows.h>

namespace win {

class DialogAccelerators {
public:
    DialogAccelerators() = default;
    ~DialogAccelerators() { Detach(); }
    DialogAccelerators(const DialogAccelerators&) = delete;
    DialogAccelerators& operator=(const DialogAccelerators&) = delete;

    // Loads the table from the program's resources and translates its keys
    // into commands of the dialog while the dialog's modal loop runs.
    bool Attach(HWND dialog, int tableId);
    void Detach();
    HACCEL Table() const { return table; }

private:
    static LRESULT CALLBACK FilterProc(int code, WPARAM wParam, LPARAM lParam);

    HWND dialog = nullptr;
    HACCEL table = nullptr;
    HHOOK hook = nullptr;
};

}  // namespace win
