#pragma once
// Works the real tolvaan.exe from a second process, as a user would: finds
// its windows, types into its controls, clicks its buttons and answers its
// file dialogs and message boxes.
#include <windows.h>

#include <string>

class WindowDriver {
public:
    WindowDriver() = default;
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    bool Start(const std::string& exePath);
    // Waits for a main window started by someone else, until it has painted.
    static HWND WaitForMainWindow();
    // Ends the program if it still runs; true when it ended by itself in time.
    bool WaitForExit(DWORD milliseconds);
    HWND Main() const { return main; }

    std::string Text(int controlId) const { return ControlText(main, controlId); }
    std::string Caption() const { return CaptionOf(main); }
    void SetText(int controlId, const std::string& text) const { SetControlText(main, controlId, text); }
    // Posted: a button that opens a modal box would block a sent click.
    void Click(int controlId) const { ClickIn(main, controlId); }
    void Command(int commandId) const;
    // Sent, for commands that open no box: returns when the command is done.
    void SendCommand(int commandId) const;
    int ListCount() const;
    // A cell of the result list, read from the program's own memory in
    // UTF-16, as the list shows it; and as far as the code page holds it,
    // "?" for the rest.
    std::wstring WideListCell(int row, int column) const;
    std::string ListCell(int row, int column) const;

    // Waits for a message box of the main window with this text and
    // presses the button; false when none came.
    bool Answer(const std::string& text, int button);
    // Waits for the file dialog, types the path and presses its OK button.
    bool ChooseFile(const std::string& path);
    // Waits for the main window's file dialog.
    HWND WaitForFileDialog() const { return OwnedDialog(main, true); }
    // Control and the key, as typed on the keyboard into the main window.
    void PressControlKey(char key) const;
    // Holds Ctrl, Shift and Alt down with Caps Lock on, or lets them go.
    void HoldSpoilChord(bool hold) const;
    // Writes the main window as it is on the screen to a .bmp file, once
    // it has painted.
    bool SaveScreenshot(const std::string& path) const { return SaveWindowShot(main, path); }
    static bool SaveWindowShot(HWND window, const std::string& path);
    // Waits until the window and its controls have painted what is pending
    // and the program has gone idle since, which puts it on the screen.
    static void WaitUntilPainted(HWND window);
    // The width of a result-list column, in pixels.
    int ColumnWidth(int column) const;
    // The width of a text in the result list's font, in pixels.
    int StringWidth(const std::string& text) const;
    // The window that has the keyboard focus in the window's program.
    static HWND FocusOf(HWND window);
    std::string LastBoxText() const { return lastBoxText; }

    // Waits for a message box (or any dialog but a file dialog) of the owner.
    static HWND WaitForBoxOf(HWND owner) { return OwnedDialog(owner, false); }
    static std::string BoxText(HWND box);
    static std::string CaptionOf(HWND window);
    // Waits for a shown dialog of the program with this caption.
    HWND WaitForBox(const std::string& caption) const;
    static bool WaitUntilGone(HWND window);
    static std::string ControlText(HWND dialog, int controlId);
    static void SetControlText(HWND dialog, int controlId, const std::string& text);
    static void ClickIn(HWND dialog, int controlId);
    // Posted to the box's control that has the focus, as the keyboard would
    // send it; the box's modal loop handles it.
    static void PressKey(HWND box, WORD key);

private:
    static HWND OwnedDialog(HWND owner, bool fileDialog);
    void Settle() const;

    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    std::string lastBoxText;
};
