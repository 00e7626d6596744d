/*
 * Runs a callback inside a dialog's modal loop, using a thread timer that waits until the box is
 * visible, and fakes key input for it. The waiting run reaches the timer through one global, so
 * one run can wait at a time.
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
    // Cleared before the callback, which tells RunModal that the timer is already gone.
    pending = nullptr;
    run->during(run->dialog->Handle());
}

}  // namespace

INT_PTR RunModal(win::Dialog& dialog, std::function<void(HWND)> during) {
    PendingRun run{&dialog, std::move(during), 0};
    run.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
    pending = &run;
    INT_PTR result = dialog.DoModal();
    // Still pending means the dialog ended before the timer saw it visible, so the timer is still
    // ticking.
    if (pending) KillTimer(nullptr, run.timer);
    pending = nullptr;
    return result;
}

void TypeKeys(const std::vector<int>& modifiers, int key) {
    std::vector<INPUT> inputs;
    auto add = [&inputs](int virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(virtualKey);
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (int modifier : modifiers) add(modifier, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    // Modifiers come up in reverse order, as nested presses do.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) add(*it, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HeldKeys::HeldKeys(const std::vector<int>& keys) {
    GetKeyboardState(saved);
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : keys) state[key] |= 0x80;
    SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved); }
