#include "bench/window_probes.h"

#include <commctrl.h>

#include <algorithm>

namespace bench {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMilliseconds = USER_TIMER_MINIMUM;
const char kProbeClass[] = "TolvaanBenchDispatchProbe";

}  // namespace

PaintCounter::PaintCounter(HWND control) : control(control) {
    SetWindowSubclass(control, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

PaintCounter::~PaintCounter() { RemoveWindowSubclass(control, Proc, kSubclassId); }

LRESULT CALLBACK PaintCounter::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    if (message == WM_PAINT) ++reinterpret_cast<PaintCounter*>(self)->paints;
    return DefSubclassProc(window, message, wParam, lParam);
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
