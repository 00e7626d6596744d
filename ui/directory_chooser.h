#pragma once
// The folder chooser as the program opens it: its warnings are the
// program's boxes, and F1 opens the program's help.
#include "folder/folder_dialog.h"

class DirectoryChooser : public FolderDialog {
public:
    using FolderDialog::FolderDialog;

protected:
    void ShowWarning(const char* text) override;
    void OpenHelp(HWND owner) override;
};
