/*
 * Watches a window's thread from two sides. PaintCounter puts its own procedure in front of a
 * control's, finds the counter through a shared list, and times the messages that draw.
 * DispatchProbe owns a hidden window whose timer notes the time between its arrivals. The list has
 * no lock, so counters belong on the one thread that runs their controls.
 */
#include "bench/window_probes.h"

#include <algorithm>
#include <vector>

#include "bench/timing.h"

namespace bench {

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMilliseconds = USER_TIMER_MINIMUM;
const char kProbeClass[] = "TolvaanBenchDispatchProbe";

// The counters at work. A control's user data may belong to the procedure
// that the counter's replaces (the result list's offscreen painting), and a
// window property would cost a server round trip on every message.
std::vector<PaintCounter*> counters;

}  // namespace

PaintCounter::PaintCounter(HWND control) : control(control) {
    // Listed before the procedure is replaced, because Proc looks the counter up from its first
    // message on.
    counters.push_back(this);
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::Proc)));
}

PaintCounter::~PaintCounter() {
    // The reverse order of the constructor: once the entry is gone, Proc would find no counter for
    // the control.
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    counters.erase(std::find(counters.begin(), counters.end(), this));
}

PaintCounter* PaintCounter::Of(HWND window) {
    for (PaintCounter* counter : counters)
        if (counter->control == window) return counter;
    return nullptr;
}

void PaintCounter::Reset() {
    paints = 0;
    paintingSeconds = 0;
}

LRESULT CALLBACK PaintCounter::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PaintCounter* self = Of(window);
    if (message != WM_PAINT && message != WM_SETTEXT)
        return CallWindowProcW(self->original, window, message, wParam, lParam);
    ++self->paints;
    LRESULT result = 0;
    self->paintingSeconds +=
        Seconds([&] { result = CallWindowProcW(self->original, window, message, wParam, lParam); });
    return result;
}

DispatchProbe::DispatchProbe() {
    WNDCLASSA type{};
    type.lpfnWndProc = Proc;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = kProbeClass;
    // For a second probe this fails, and the class registered by the first one serves it.
    RegisterClassA(&type);
    window = CreateWindowA(kProbeClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
    // Messages sent during creation arrive before this is set, so Proc passes them on while the
    // pointer is null.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

DispatchProbe::~DispatchProbe() { DestroyWindow(window); }

void DispatchProbe::Start() {
    longestGap = 0;
    dispatches = 0;
    last = Clock::now();
    SetTimer(window, kTimerId, kTimerMilliseconds, nullptr);
}

void DispatchProbe::Stop() {
    KillTimer(window, kTimerId);
    NoteGap();
}

void DispatchProbe::NoteGap() {
    Clock::time_point now = Clock::now();
    // With arrivals 10, 70 and 80 ms after Start and Stop at 100 ms, the gaps are 10, 60, 10 and
    // 20, and 60 is kept.
    longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
}

LRESULT CALLBACK DispatchProbe::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* probe = reinterpret_cast<DispatchProbe*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message != WM_TIMER || !probe) return DefWindowProcA(window, message, wParam, lParam);
    probe->NoteGap();
    ++probe->dispatches;
    return 0;
}

}  // namespace bench
