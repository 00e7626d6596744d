#pragma once
// The console program's command line:
//   save DIR FILE [/nosub]
//   check FILE [/into DIR]
//   restore FILE [/into DIR]
//   /?
// Commands and switches are taken in any case.
#include <string>
#include <vector>

#include "console/console_output.h"

enum class Command { Help, Save, Check, Restore };

struct Arguments {
    Command command = Command::Help;
    std::wstring backupFile;
    // Save: the tree to save. Check and restore: where the tree is now
    // (/into), or empty for the place the file names.
    std::wstring directory;
    bool includeSubdirs = true;
};

// The words after the program's name. False when they make no command;
// `problem` then says why.
bool ParseArguments(const std::vector<std::wstring>& words, Arguments& arguments, ConsoleText& problem);
