#pragma once
// The program's help: the Windows Help file beside the program when there is
// one, else the help page shipped beside it (same base name, ".htm").
#include <windows.h>

#include <string>

class Help {
public:
    // programPath: the executable whose help this is; by default our own.
    explicit Help(std::string programPath = ProgramPath());
    virtual ~Help() = default;

    void Show(HWND owner) const;

    std::string HelpFilePath() const { return WithExtension(".HLP"); }
    std::string PagePath() const { return WithExtension(".htm"); }
    // The executable's base name: it captions the failure box.
    std::string ApplicationName() const;

    static std::string ProgramPath();

protected:
    // What help asks of the system; tests answer instead.
    virtual bool RunWinHelp(HWND owner, const std::string& helpFile) const;
    virtual bool OpenPage(HWND owner, const std::string& page) const;
    virtual void ShowMessage(HWND owner, const std::string& text, const std::string& caption, UINT type) const;

private:
    std::string WithExtension(const char* extension) const;

    std::string programPath;
};

// The help command (the "&Помощь" item and F1).
void ShowHelp(HWND owner);
