#include "bench/window_probes.h"

#include <algorithm>

#include "bench/timing.h"

namespace bench {

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMilliseconds = USER_TIMER_MINIMUM;
const char kProbeClass[] = "TolvaanBenchDispatchProbe";

}  // namespace

// The control's user data is free: neither the controls nor our wrappers use it.
PaintCounter::PaintCounter(HWND control) : control(control) {
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::Proc)));
}

PaintCounter::~PaintCounter() {
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    SetWindowLongPtrW(control, GWLP_USERDATA, 0);
}

void PaintCounter::Reset() {
    paints = 0;
    paintingSeconds = 0;
}

LRESULT CALLBACK PaintCounter::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PaintCounter*>(GetWindowLongPtrW(window, GWLP_USERDATA));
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
    RegisterClassA(&type);
    window = CreateWindowA(kProbeClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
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
