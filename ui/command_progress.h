#pragma once
// Keeps a long command visible and the window alive: while the engine works
// on the window's thread, the two labels and the result list do not draw on
// every change but are repainted a few dozen times a second, and pending
// paint and system messages are dispatched in between.
#include <windows.h>

#include <string>

#include "ui/result_list.h"
#include "win/window.h"

// A label and the text it is to show. While a command runs, the text goes
// into the window only when the label is repainted: under Wine every
// SetWindowText is a round trip to the server, dearer than the engine's
// work on an item.
struct ProgressLabel {
    const win::Window& window;
    const std::string& text;
};

class CommandProgress {
public:
    CommandProgress(ProgressLabel statusLine, ProgressLabel statusText, ResultList& list)
        : statusLine(statusLine), statusText(statusText), list(list) {}

    bool IsRunning() const { return running; }
    // True while the labels take their texts only when repainted.
    bool HoldsLabelTexts() const { return running && !paused; }
    void Begin();
    // After each piece of progress: repaints when it is time.
    void Tick();
    // Draws normally again, e.g. while a message box is open.
    void Pause();
    void Continue();
    void End();

private:
    static constexpr ULONGLONG kLabelInterval = 33;  // about 30 repaints a second
    static constexpr ULONGLONG kListInterval = 250;  // a list refresh costs 10-20 ms

    void SuspendLabels() const;
    void RepaintLabels() const;
    void SuspendDrawing() const;
    void ResumeDrawing() const;
    void ResumeLabels() const;

    ProgressLabel statusLine;
    ProgressLabel statusText;
    ResultList& list;
    bool running = false;
    bool paused = false;
    ULONGLONG lastLabels = 0;
    ULONGLONG lastList = 0;
};
