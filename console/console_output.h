#pragma once
// What the console program writes, and how. Its own words are Windows-1251,
// as every narrow literal of the program; names come as the engine holds
// them (the system's ANSI code page, or UTF-8) and arguments as UTF-16. A
// line is put together from pieces, each turned into UTF-16 from its own
// encoding. A stream that is a console gets the line through WriteConsoleW;
// any other (a file, a pipe) gets UTF-8 without a BOM, the one encoding that
// holds every name.
#include <windows.h>

#include <string>
#include <string_view>

class ConsoleText {
public:
    // The program's own words; "\n" in them starts a new line.
    ConsoleText& Words(std::string_view text);
    // A name or path. A control character in it is written as "\t", "\n",
    // "\r" or "\xNN", so that one item stays one line.
    ConsoleText& Name(std::string_view bytes, bool utf8 = false);
    ConsoleText& Name(std::wstring_view text);

    const std::wstring& Text() const { return text; }

private:
    std::wstring text;
};

// One standard stream. Lines to a file or a pipe are collected and written
// in large pieces; a console gets every line at once.
class OutputStream {
public:
    explicit OutputStream(DWORD standardHandle);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void WriteLine(const ConsoleText& line);
    void Flush();

private:
    HANDLE handle;
    bool isConsole;
    std::string pending;  // UTF-8 not yet written
};

// The report goes to standard output; why a command could not run goes to
// standard error, after everything reported before it.
class ConsoleStreams {
public:
    ConsoleStreams() : out(STD_OUTPUT_HANDLE), error(STD_ERROR_HANDLE) {}

    void Report(const ConsoleText& line) { out.WriteLine(line); }
    void Problem(const ConsoleText& line) {
        out.Flush();
        error.WriteLine(line);
    }

private:
    OutputStream out;
    OutputStream error;
};
