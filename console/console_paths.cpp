#include "console/console_paths.h"

#include <windows.h>

#include <vector>


ConsoleText Quoted(const char* words, const std::wstring& path) {
    ConsoleText text;
    text.Words(words).Words(" '").Name(path).Words("'");
    return text;
}

ExitCode Refuse(ConsoleStreams& streams, const ConsoleText& problem) {
    streams.Problem(problem);
    return kCouldNotRun;
}

bool CanEnter(const std::wstring& directory) {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> current(needed + 1, L'\0');
    if (needed == 0 || GetCurrentDirectoryW(needed + 1, current.data()) == 0) return false;
    if (!SetCurrentDirectoryW(directory.c_str())) return false;
    SetCurrentDirectoryW(current.data());
    return true;
}
