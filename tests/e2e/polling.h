#pragma once
// Waits for a condition of the other program by polling, never for a set time.
#include <windows.h>

constexpr DWORD kPatience = 60000;  // ms to wait for a window or a change

template <class Condition>
bool WaitUntil(Condition done) {
    for (DWORD waited = 0; waited < kPatience; waited += 50) {
        if (done()) return true;
        Sleep(50);
    }
    return done();
}
