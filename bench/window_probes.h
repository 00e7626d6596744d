#pragma once
// What the window benchmark watches while a command runs: how often a
// control paints, and how long the window's thread goes without looking at
// its queue.
#include <windows.h>

#include <chrono>

namespace bench {

// Counts the WM_PAINT messages one control receives.
class PaintCounter {
public:
    explicit PaintCounter(HWND control);
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    void Reset() { paints = 0; }
    int Paints() const { return paints; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR self);

    HWND control;
    int paints = 0;
};

// A message-only window with a 10 ms timer: its WM_TIMER arrives whenever
// pending messages are dispatched, so the longest interval between two
// arrivals is the longest time the thread left its queue alone.
class DispatchProbe {
public:
    DispatchProbe();
    ~DispatchProbe();
    DispatchProbe(const DispatchProbe&) = delete;
    DispatchProbe& operator=(const DispatchProbe&) = delete;

    void Start();
    // Also counts the stretch from the last dispatch to now.
    void Stop();
    int Dispatches() const { return dispatches; }
    double LongestGapMilliseconds() const { return longestGap; }

private:
    using Clock = std::chrono::steady_clock;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void NoteGap();

    HWND window = nullptr;
    Clock::time_point last;
    double longestGap = 0;
    int dispatches = 0;
};

}  // namespace bench
