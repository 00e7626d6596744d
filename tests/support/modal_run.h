#pragma once
// Runs a dialog modally and acts on it from inside its modal loop, as a user
// would: `during` gets the shown box and may press keys or post clicks to it.
#include <windows.h>

#include <functional>
#include <vector>

#include "win/dialog.h"

INT_PTR RunModal(win::Dialog& dialog, std::function<void(HWND box)> during);

// Posts a key press to the window that has the focus, as the keyboard would;
// the dialog's modal loop handles it. (Real input would go to whichever
// window of the shared test desktop is in front.)
void PressKey(UINT key);
// What the system makes of F1: help asked of the window that has the focus,
// which passes it up to its dialog.
void PressF1();

// A plain visible top-level window that stands in for the main window as
// the owner of a box; destroyed with this object.
class StandInOwner {
public:
    StandInOwner();
    ~StandInOwner();
    StandInOwner(const StandInOwner&) = delete;
    StandInOwner& operator=(const StandInOwner&) = delete;

    HWND Handle() const { return window; }

private:
    HWND window;
};

// Holds modifier keys down in this thread's key state while it lives.
class HeldKeys {
public:
    explicit HeldKeys(const std::vector<int>& keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved[256];
};
