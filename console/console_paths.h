#pragma once
// Paths from the command line on their way to the engine, and the words
// that name them when something is wrong with them.
#include <string>

#include "console/console_commands.h"
#include "console/console_output.h"

// `words` and the path in quotes: "Файл 'c:\x.bkp'".
ConsoleText Quoted(const char* words, const std::wstring& path);
// Says why on the error stream; the command could not run.
ExitCode Refuse(ConsoleStreams& streams, const ConsoleText& problem);
// Whether the directory exists and can be entered.
bool CanEnter(const std::wstring& directory);
