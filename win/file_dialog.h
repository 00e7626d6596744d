#pragma once
// The common open and save dialogs for one kind of file. They are the wide
// ones: the path comes back exactly as chosen, where the ANSI dialogs would
// best-fit a name outside the code page into another file's name.
#include <windows.h>
#include <commdlg.h>

#include <string>

namespace win {

struct FileDialogOptions {
    bool open;                      // open dialog, else save dialog
    std::wstring filter;            // "Description|pattern|...|" ended by "||"
    std::wstring defaultExtension;  // "*.ext" or "ext"
    DWORD flags;                    // OFN_* flags
};

// The full path the user chose, or empty when the dialog was cancelled.
std::wstring AskFileName(HWND owner, const FileDialogOptions& options);

}  // namespace win
