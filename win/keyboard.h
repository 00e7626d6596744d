#pragma once
// The state of the modifier keys while a key press is handled.
#include <windows.h>

namespace win {

inline bool IsKeyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// No Shift, Control or Alt held: a plain press of the key being handled.
inline bool NoModifierHeld() { return !IsKeyDown(VK_SHIFT) && !IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU); }

}  // namespace win
