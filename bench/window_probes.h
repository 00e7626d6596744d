#pragma once
// What the window benchmark watches while a command runs: how often a
// control paints, and how long the window's thread goes without looking at
// its queue.
#include <windows.h>

#include <chrono>

namespace bench {

// Counts the WM_PAINT messages one control receives and the time it spends
// on them; also WM_SETTEXT, with which a static label draws its new text
// at once. It replaces the
// control's window procedure itself: under Wine the common controls'
// subclassing looks its data up in a window property on every message, a
// round trip to the server that would dwarf what is measured.
class PaintCounter {
public:
    explicit PaintCounter(HWND control);
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    void Reset();
    int Paints() const { return paints; }
    double PaintingSeconds() const { return paintingSeconds; }

private:
    static PaintCounter* Of(HWND window);
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND control;
    WNDPROC original;
    int paints = 0;
    double paintingSeconds = 0;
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
