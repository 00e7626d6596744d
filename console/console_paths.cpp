#include "console/console_paths.h"

#include <windows.h>

#include <vector>

#include "win/code_page.h"

ConsoleText Quoted(const char* words, const std::wstring& path) {
    ConsoleText text;
    text.Words(words).Words(" '").Name(path).Words("'");
    return text;
}

ExitCode Refuse(ConsoleStreams& streams, const ConsoleText& problem) {
    streams.Problem(problem);
    return kCouldNotRun;
}

// The engine takes paths in the system's code page: a path that the code
// page cannot hold exactly would name another item ("café" would read as
// "cafe"), so it is refused.
bool ToEnginePath(ConsoleStreams& streams, const std::wstring& path, const char* what, std::string& ansi) {
    if (win::ToExactAnsi(path, ansi)) return true;
    ConsoleText problem = Quoted(what, path);
    problem.Words(": в пути есть знаки, которых нет в кодовой странице системы");
    streams.Problem(problem);
    return false;
}

bool CanEnter(const std::wstring& directory) {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> current(needed + 1, L'\0');
    if (needed == 0 || GetCurrentDirectoryW(needed + 1, current.data()) == 0) return false;
    if (!SetCurrentDirectoryW(directory.c_str())) return false;
    SetCurrentDirectoryW(current.data());
    return true;
}
