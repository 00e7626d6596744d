#pragma once
// The common open and save dialogs for one kind of file.
#include <windows.h>
#include <commdlg.h>

#include <string>

namespace win {

struct FileDialogOptions {
    bool open;                     // open dialog, else save dialog
    std::string filter;            // "Description|pattern|...|" ended by "||"
    std::string defaultExtension;  // "*.ext" or "ext"
    DWORD flags;                   // OFN_* flags
};

// The full path the user chose, or empty when the dialog was cancelled.
std::string AskFileName(HWND owner, const FileDialogOptions& options);

}  // namespace win
