#pragma once
// The console program's commands: save, check and restore, each with the
// window's rules, and the exit code that sums up what came of it.
#include "console/arguments.h"
#include "console/console_output.h"

enum ExitCode : int {
    kAllDone = 0,       // everything done or already in place
    kSomeNotDone = 1,   // items failed or were not saved, or the file is incomplete
    kCouldNotRun = 2,   // bad arguments, or a file that cannot be read or written
    kStopped = 3,       // Ctrl+C
};

ExitCode RunCommand(const Arguments& arguments, ConsoleStreams& streams);
ExitCode RunSave(const Arguments& arguments, ConsoleStreams& streams);
// Check and restore.
ExitCode RunRename(const Arguments& arguments, ConsoleStreams& streams);
// What /? shows.
void WriteHelp(ConsoleStreams& streams);
