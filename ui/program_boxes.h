#pragma once
// The program's own message boxes: the main window's questions and
// warnings, the engine's write error, a link that cannot be opened and the
// folder chooser's warnings all stand under one caption.
#include <windows.h>

#include <string>

// Modal to `owner` (none: a box of its own), under the program's caption,
// centred over its owner.
int ShowProgramBox(HWND owner, const std::string& text, UINT type);
