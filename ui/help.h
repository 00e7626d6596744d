#pragma once
// The program's help: the Windows Help file beside the program when there is
// one, else the help page shipped beside it (same base name, ".htm").
#include <windows.h>

#include <functional>
#include <string>

class Help {
public:
    // programPath: the executable whose help this is; by default our own.
    explicit Help(std::string programPath = ProgramPath());

    void Show(HWND owner) const;

    std::string HelpFilePath() const { return WithExtension(".HLP"); }
    std::string PagePath() const { return WithExtension(".htm"); }
    // The executable's base name: it captions the failure box.
    std::string ApplicationName() const;

    static std::string ProgramPath();

    // What help asks of the system; a test replaces these to record the calls.
    std::function<bool(HWND owner, const std::string& helpFile)> runWinHelp = RunWinHelp;
    std::function<bool(HWND owner, const std::string& page)> openPage = OpenPage;
    std::function<void(HWND owner, const std::string& text, const std::string& caption, UINT type)> showMessage =
        ShowMessage;

private:
    std::string WithExtension(const char* extension) const;
    static bool RunWinHelp(HWND owner, const std::string& helpFile);
    static bool OpenPage(HWND owner, const std::string& page);
    static void ShowMessage(HWND owner, const std::string& text, const std::string& caption, UINT type);

    std::string programPath;
};

// The help command (the "&Помощь" item and F1).
void ShowHelp(HWND owner);

// True when no Shift, Control or Alt is held with the key being handled:
// only a plain F1 asks for help.
bool IsPlainF1();
