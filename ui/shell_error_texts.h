#pragma once
// Why the shell could not open a link's target, in the program's words.
#include <windows.h>

#include <string>

// The reason for ShellExecute's result (32 or below).
std::string ShellErrorText(INT_PTR result);
