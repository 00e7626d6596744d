/*
 * Gets into a dialog's modal loop by a thread timer: RunModal leaves its run in `pending`, the
 * loop dispatches the timer, and OnTimer calls `during` once the box is visible. Only one run can
 * be pending at a time.
 */
#include "modal_run.h"

namespace {

struct PendingRun {
    win::Dialog* dialog;
    std::function<void(HWND)> during;
    UINT_PTR timer;
};

PendingRun* pending = nullptr;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!pending || !pending->dialog->Handle() || !IsWindowVisible(pending->dialog->Handle())) return;
    KillTimer(nullptr, pending->timer);
    PendingRun* run = pending;
    // Cleared before the call, so that a late tick cannot start `during` twice and `during` may
    // itself call RunModal.
    pending = nullptr;
    run->during(run->dialog->Handle());
}

}  // namespace

INT_PTR RunModal(win::Dialog& dialog, std::function<void(HWND)> during) {
    PendingRun run{&dialog, std::move(during), 0};
    run.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
    pending = &run;
    INT_PTR result = dialog.DoModal();
    // Still pending means the dialog ended before it was seen visible; the timer must not outlive
    // `run`, which is a local.
    if (pending) KillTimer(nullptr, run.timer);
    pending = nullptr;
    return result;
}

void PressKey(UINT key) {
    HWND focus = GetFocus();
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    // Repeat count 1, with the two top bits set as for a key that was down and is now released.
    PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

void PressF1() {
    HWND focus = GetFocus();
    HELPINFO help{};
    help.cbSize = sizeof help;
    help.iContextType = HELPINFO_WINDOW;
    help.iCtrlId = GetDlgCtrlID(focus);
    help.hItemHandle = focus;
    GetCursorPos(&help.MousePos);
    SendMessageA(focus, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

StandInOwner::StandInOwner()
    : window(CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 80, 600, 400, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr)) {}

StandInOwner::~StandInOwner() {
    if (window) DestroyWindow(window);
}

HeldKeys::HeldKeys(const std::vector<int>& keys) {
    GetKeyboardState(saved);
    BYTE state[256];
    GetKeyboardState(state);
    // The high bit of a key's byte means "down"; the other keys stay as they were.
    for (int key : keys) state[key] |= 0x80;
    SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved); }
