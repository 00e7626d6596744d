#pragma once
// Keeps a long command visible and the window alive: while the engine works
// on the window's thread, the two labels and the result list do not change
// on every item but are shown a few times a second, and pending paint and
// system messages are dispatched in between.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/result_list.h"
#include "win/window.h"

// A label and the text it is to show. While a command runs, the text goes
// into the window only when the labels are shown: under Wine every
// SetWindowText is a round trip to the server and a repaint, dearer than
// the engine's work on an item.
struct ProgressLabel {
    const win::Window& window;
    const std::wstring& text;
};

// Puts the text into the window unless it shows it already.
void ShowChangedText(const win::Window& window, const std::string& text);
void ShowChangedText(const win::Window& window, const std::wstring& text);

class CommandProgress {
public:
    // composeTexts brings the labels' texts up to date just before they are
    // shown, so that they are built only as often as they are seen.
    CommandProgress(ProgressLabel statusLine, ProgressLabel statusText, ResultList& list,
                    std::function<void()> composeTexts)
        : statusLine(statusLine), statusText(statusText), list(list), composeTexts(std::move(composeTexts)) {}

    bool IsRunning() const { return running; }
    // True while the labels take their texts only when shown.
    bool HoldsLabelTexts() const { return running && !paused; }
    void Begin();
    // After each piece of progress: shows it and dispatches when it is time.
    void Tick();
    // Shows everything at once, e.g. while a message box is open.
    void Pause();
    void Continue();
    void End();
    // Ends it without showing anything, for a command that failed; the rows
    // added so far reach the control.
    void Abandon();

private:
    // Pending messages every 33 ms keep the window answering; the labels
    // ten times a second and the rows twice still look alive, and cost
    // little: a label repaint takes about 0.7 ms, a list repaint 10-20 ms.
    static constexpr ULONGLONG kDispatchInterval = 33;
    static constexpr ULONGLONG kLabelInterval = 100;
    static constexpr ULONGLONG kListInterval = 500;

    void ShowLabels() const;
    void ShowAll();

    ProgressLabel statusLine;
    ProgressLabel statusText;
    ResultList& list;
    std::function<void()> composeTexts;
    bool running = false;
    bool paused = false;
    ULONGLONG lastDispatch = 0;
    ULONGLONG lastLabels = 0;
    ULONGLONG lastList = 0;
};
