#include "ui/command_progress.h"

#include <initializer_list>

#include "win/message_pump.h"

void CommandProgress::SuspendLabels() const {
    statusLine.window.SetRedraw(false);
    statusText.window.SetRedraw(false);
}

void CommandProgress::RepaintLabels() const {
    for (const ProgressLabel* label : {&statusLine, &statusText}) {
        label->window.SetText(label->text);
        label->window.SetRedraw(true);
        label->window.Invalidate();
        label->window.Update();
        label->window.SetRedraw(false);
    }
}

void CommandProgress::ResumeLabels() const {
    for (const ProgressLabel* label : {&statusLine, &statusText}) {
        label->window.SetText(label->text);
        label->window.SetRedraw(true);
        label->window.Invalidate();
    }
}

void CommandProgress::SuspendDrawing() const {
    SuspendLabels();
    list.SuspendDrawing();
}

void CommandProgress::ResumeDrawing() const {
    ResumeLabels();
    list.ResumeDrawing();
}

void CommandProgress::Begin() {
    running = true;
    paused = false;
    // The first piece of progress shows at once.
    lastLabels = lastList = 0;
    SuspendDrawing();
}

void CommandProgress::Tick() {
    if (!running || paused) return;
    ULONGLONG now = GetTickCount64();
    if (now - lastLabels < kLabelInterval) return;
    lastLabels = now;
    RepaintLabels();
    if (now - lastList >= kListInterval) {
        lastList = now;
        list.Refresh();
    }
    win::DispatchPendingMessages();
}

void CommandProgress::Pause() {
    if (!running || paused) return;
    paused = true;
    ResumeDrawing();
}

void CommandProgress::Continue() {
    if (!running || !paused) return;
    paused = false;
    SuspendDrawing();
}

void CommandProgress::End() {
    if (!running) return;
    running = false;
    if (!paused) ResumeDrawing();
    paused = false;
}
