/*
 * Starts the console program with its standard streams redirected to files and collects what it
 * wrote once it ends. Start builds a quoted command line and launches the process, Finish waits,
 * takes the exit code and then reads both files, and RunConsole does the two in one call. The
 * handles in `process` show whether a run is open: Start fills them, Finish clears them, and the
 * destructor ends what is left. Further helpers convert text between the ANSI code page, UTF-16
 * and UTF-8 and split output into lines.
 */
#include "console_run.h"

#include <doctest.h>

#include <cstdlib>

namespace {

// The program's path from ctest, as Wine's Z: drive sees it.
std::wstring ProgramPath() {
    const char* path = std::getenv("TOLVAANC");
    REQUIRE_MESSAGE(path != nullptr, "run under ctest: it names tolvaanc.exe in TOLVAANC");
    std::wstring wide = L"Z:" + Wide(path);
    for (wchar_t& c : wide) c = c == L'/' ? L'\\' : c;
    return wide;
}

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L" \"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // The run before a quote is doubled, plus one to escape the quote: a\"b goes in as a\\\"b.
        // Before other characters the count stays as it is, so C:\docs is unchanged.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD creation) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ConsoleProcess::~ConsoleProcess() {
    if (process.hProcess) {
        // A test that fails between Start and Finish leaves the child running; it has to end
        // before `streams` is destroyed.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
}

bool ConsoleProcess::Start(const std::vector<std::wstring>& arguments, const std::wstring& directory) {
    const std::wstring program = ProgramPath();
    std::wstring line = L"tolvaanc";
    for (const std::wstring& argument : arguments) AppendQuoted(line, argument);
    HANDLE input = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = Inheritable(streams / "out", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE error = Inheritable(streams / "error", GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out;
    startup.hStdError = error;
    // CreateProcessW may write to the command line, so it gets the string's own buffer. The TRUE
    // lets the child inherit the three stream handles.
    const bool started = CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    for (HANDLE handle : {input, out, error}) CloseHandle(handle);
    if (!started) process = {};
    return started;
}

ConsoleResult ConsoleProcess::Finish(DWORD milliseconds) {
    ConsoleResult result;
    REQUIRE(process.hProcess != nullptr);
    const bool ended = WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
    CHECK_MESSAGE(ended, "tolvaanc did not end in time");
    if (!ended) TerminateProcess(process.hProcess, 99);
    // Termination is asynchronous: this second wait lets the exit code become final and the output
    // files close before they are read.
    WaitForSingleObject(process.hProcess, 5000);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Cleared so that the destructor does not close the same handles again.
    process = {};
    result.out = support::ReadWholeFile(streams / "out");
    result.error = support::ReadWholeFile(streams / "error");
    return result;
}

ConsoleResult RunConsole(const std::vector<std::wstring>& arguments, const std::wstring& directory) {
    ConsoleProcess run;
    REQUIRE(run.Start(arguments, directory));
    return run.Finish();
}

std::wstring Wide(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                     static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    // One UTF-16 unit takes at most three UTF-8 bytes, so four per unit are enough.
    std::string text(wide.size() * 4, '\0');
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0],
                                     static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

std::string Utf8(const std::string& ansi) { return Utf8(Wide(ansi)); }

std::vector<std::string> LinesOf(const std::string& stream) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < stream.size()) {
        std::size_t end = stream.find("\r\n", start);
        CHECK_MESSAGE(end != std::string::npos, "a line without CR LF: " << stream.substr(start));
        if (end == std::string::npos) end = stream.size();
        lines.push_back(stream.substr(start, end - start));
        // Skips the CR LF; after an unterminated last line this lands past the end and stops the
        // loop.
        start = end + 2;
    }
    return lines;
}
