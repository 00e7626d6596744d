#include "console/console_commands.h"

ExitCode RunCommand(const Arguments& arguments, ConsoleStreams& streams) {
    switch (arguments.command) {
    case Command::Help: WriteHelp(streams); return kAllDone;
    case Command::Save: return RunSave(arguments, streams);
    case Command::Check:
    case Command::Restore: return RunRename(arguments, streams);
    }
    return kCouldNotRun;
}
