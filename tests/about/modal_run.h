#pragma once
// Runs a dialog modally and acts on it from inside its modal loop, as a user
// would: `during` gets the shown box and may type keys or post clicks to it.
#include <windows.h>

#include <functional>
#include <vector>

#include "win/dialog.h"

INT_PTR RunModal(win::Dialog& dialog, std::function<void(HWND box)> during);

// Types a key on the keyboard with modifier keys held, as a user would.
void TypeKeys(const std::vector<int>& modifiers, int key);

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
