#pragma once
// The modal folder chooser: a tree of the shell namespace from the desktop
// down; OK hands back the selected item's file-system path and is refused
// while the item has none. The program that opens it says how it warns and
// what its help is, in a class of its own:
//
//   DirectoryChooser chooser(L"c:\\", L"", Handle());
//   if (chooser.DoModal() == IDOK) use(chooser.GetPath());
#include <windows.h>

#include <string>

#include "folder/ole_scope.h"
#include "folder/shell_folder_tree.h"
#include "win/dialog.h"

class FolderDialog : public win::Dialog {
public:
    // path: the item selected at opening; rootPath: the folder whose children
    // form the top level, empty for the desktop. No parent: the active
    // window owns the chooser. Paths are wide, as the shell gives them:
    // any folder can be chosen, whatever the code page holds.
    FolderDialog(std::wstring path, std::wstring rootPath, HWND parent = nullptr);

    const std::wstring& GetPath() const { return path; }

protected:
    void DoDataExchange(win::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool HandleMessage(win::Message& message) override;

    // What the chooser asks of the program that opens it: to tell the user
    // to pick another folder, and its help for a plain F1.
    virtual void ShowWarning(const char* text) = 0;
    virtual void OpenHelp(HWND owner) = 0;

    LRESULT OnSelChanged(NMHDR* header);
    LRESULT OnItemExpanding(NMHDR* header);
    LRESULT OnRightClick(NMHDR* header);
    void OnGoToPath();
    void OnHelpKey();

    static const win::MessageHandler<FolderDialog> messageMap[];

    // COM before the tree's shell objects and after them.
    folder::OleScope ole;
    ShellFolderTree tree;
    win::Window pathEdit;
    std::wstring path;
    std::wstring rootPath;
};
