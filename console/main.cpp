// tolvaanc: the console program for scripts. Its arguments come as UTF-16,
// so that every name reaches it as typed.
#include <new>
#include <string>
#include <vector>

#include "console/arguments.h"
#include "console/console_commands.h"
#include "console/console_output.h"
#include "texts/status_texts.h"

namespace {

ExitCode Run(const std::vector<std::wstring>& words, ConsoleStreams& streams) {
    Arguments arguments;
    ConsoleText problem;
    if (!ParseArguments(words, arguments, problem)) {
        streams.Problem(problem.Words("\nСправка: tolvaanc /?"));
        return kCouldNotRun;
    }
    return RunCommand(arguments, streams);
}

}  // namespace

// No exception leaves the program through the system: what could not be
// done is said, and the exit code says the command did not run.
int wmain(int argc, wchar_t** argv) {
    ConsoleStreams streams;
    try {
        return Run(std::vector<std::wstring>(argv + 1, argv + argc), streams);
    } catch (const std::bad_alloc&) {
        streams.Problem(ConsoleText().Words(kCommandOutOfMemory));
    } catch (...) {
        streams.Problem(ConsoleText().Words(kCommandFailed));
    }
    return kCouldNotRun;
}
