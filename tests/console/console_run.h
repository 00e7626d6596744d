#pragma once
// The console program run as a script runs it: its arguments as UTF-16,
// its standard output and error redirected to files, its exit code kept.
#include <windows.h>

#include <string>
#include <vector>

#include "temp_tree.h"

// What one run wrote (UTF-8 bytes, as it wrote them) and how it ended.
struct ConsoleResult {
    DWORD exitCode = 0;
    std::string out, error;
};

// A run of tolvaanc.exe (the path ctest gives in TOLVAANC) that the test
// can wait for or interrupt.
class ConsoleProcess {
public:
    ConsoleProcess() = default;
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    // In `directory` when given, else in the test's own current directory.
    bool Start(const std::vector<std::wstring>& arguments, const std::wstring& directory = L"");
    // Waits for the end (and ends it when it does not end in time).
    ConsoleResult Finish(DWORD milliseconds = 60000);

private:
    support::TempFolder streams{"tvc"};
    PROCESS_INFORMATION process{};
};

ConsoleResult RunConsole(const std::vector<std::wstring>& arguments, const std::wstring& directory = L"");

// ANSI text of the tests' own (the code page is 1251) as UTF-16 and UTF-8.
std::wstring Wide(const std::string& ansi);
std::string Utf8(const std::string& ansi);
std::string Utf8(const std::wstring& wide);
// The lines of a stream; each must end with CR LF.
std::vector<std::string> LinesOf(const std::string& stream);
