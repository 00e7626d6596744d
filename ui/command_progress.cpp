/*
 * Paces what a running command shows: Begin holds back the list's changes, Tick refreshes and
 * dispatches by the clock, and Pause and End show everything and release the list. Continue holds
 * the list again after a pause.
 */
#include "ui/command_progress.h"

#include <initializer_list>

#include "win/message_pump.h"

void ShowChangedText(const win::Window& window, const std::string& text) {
    if (window.GetText() != text) window.SetText(text);
}

void ShowChangedText(const win::Window& window, const std::wstring& text) {
    if (window.GetWideText() != text) window.SetText(text);
}

void CommandProgress::ShowLabels() const {
    composeTexts();
    for (const ProgressLabel* label : {&statusLine, &statusText}) ShowChangedText(label->window, label->text);
}

void CommandProgress::ShowAll() {
    ShowLabels();
    list.ReleaseChanges();
}

void CommandProgress::Begin() {
    running = true;
    paused = false;
    // The first piece of progress shows at once.
    lastDispatch = lastLabels = lastList = 0;
    list.HoldChanges();
}

void CommandProgress::Tick() {
    if (!running || paused) return;
    const ULONGLONG now = GetTickCount64();
    // This gate comes first, so labels and rows are refreshed at most as often as messages are
    // dispatched.
    if (now - lastDispatch < kDispatchInterval) return;
    lastDispatch = now;
    if (now - lastLabels >= kLabelInterval) {
        lastLabels = now;
        ShowLabels();
    }
    if (now - lastList >= kListInterval) {
        lastList = now;
        list.Refresh();
    }
    win::DispatchPendingMessages();
}

void CommandProgress::Pause() {
    if (!running || paused) return;
    paused = true;
    ShowAll();
}

void CommandProgress::Continue() {
    if (!running || !paused) return;
    paused = false;
    list.HoldChanges();
}

void CommandProgress::End() {
    if (!running) return;
    running = false;
    // A paused command has already shown everything and released the list.
    if (!paused) ShowAll();
    paused = false;
}

void CommandProgress::Abandon() {
    running = false;
    paused = false;
    list.ReleaseChanges();
}
