/*
 * Both overrides pass straight on to the program's shared box and help functions.
 */
#include "ui/directory_chooser.h"

#include "ui/help.h"
#include "ui/program_boxes.h"

void DirectoryChooser::ShowWarning(const char* text) { ShowProgramBox(Handle(), text, MB_ICONEXCLAMATION | MB_OK); }

void DirectoryChooser::OpenHelp(HWND owner) { ShowHelp(owner); }
