#pragma once
// The modal folder chooser: a tree of the shell namespace from the desktop
// down; OK hands back the selected item's file-system path and is refused
// while the item has none.
//
//   FolderDialog chooser("c:\\", "", Handle());
//   if (chooser.DoModal() == IDOK) use(chooser.GetPath());
#include <windows.h>

#include <functional>
#include <string>

#include "folder/ole_scope.h"
#include "folder/shell_folder_tree.h"
#include "win/dialog.h"

class FolderDialog : public win::Dialog {
public:
    // path: the item selected at opening; rootPath: the folder whose children
    // form the top level, empty for the desktop. No parent: the active
    // window owns the chooser.
    FolderDialog(std::string path, std::string rootPath, HWND parent = nullptr);

    std::string GetPath() const { return path; }

    // The program's help, run by a plain F1 in the chooser.
    std::function<void(HWND owner)> showHelp;

protected:
    void DoDataExchange(win::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool HandleMessage(win::Message& message) override;

    // Tells the user to pick a folder; tests replace it.
    virtual void ShowWarning(const char* text);

    LRESULT OnSelChanged(NMHDR* header);
    LRESULT OnItemExpanding(NMHDR* header);
    LRESULT OnRightClick(NMHDR* header);
    void OnGoToPath();
    bool OnShowHelp(win::Message& message);

    static const win::MessageHandler<FolderDialog> messageMap[];

    // COM before the tree's shell objects and after them.
    folder::OleScope ole;
    ShellFolderTree tree;
    win::Window pathEdit;
    std::string path;
    std::string rootPath;
};
