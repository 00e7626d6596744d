#include "folder/folder_dialog.h"

#include <commctrl.h>

#include <utility>

#include "res/folder_ids.h"
#include "win/wait_cursor.h"

const win::MessageHandler<FolderDialog> FolderDialog::messageMap[] = {
    win::OnNotify(IDC_FOLDER_TREE, TVN_SELCHANGEDA, &FolderDialog::OnSelChanged),
    win::OnNotify(IDC_FOLDER_TREE, TVN_ITEMEXPANDINGA, &FolderDialog::OnItemExpanding),
    win::OnNotify(IDC_FOLDER_TREE, NM_RCLICK, &FolderDialog::OnRightClick),
    win::OnCommand(IDC_FOLDER_GO, &FolderDialog::OnGoToPath),
    win::OnHelpKey(&FolderDialog::OnHelpKey),
};

namespace {

HWND OwnerOf(HWND parent) { return parent ? parent : GetActiveWindow(); }

}  // namespace

FolderDialog::FolderDialog(std::wstring path, std::wstring rootPath, HWND parent)
    : win::Dialog(IDD_FOLDER_DIALOG, OwnerOf(parent)),
      tree(true, true, true),
      path(std::move(path)),
      rootPath(std::move(rootPath)) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

// The edit is only ever read: the opening path reaches it through the
// selection, never directly.
void FolderDialog::DoDataExchange(win::DataExchange& exchange) {
    exchange.Control(IDC_FOLDER_PATH, pathEdit);
    exchange.Control(IDC_FOLDER_TREE, tree);
    if (exchange.FromControls()) exchange.Text(IDC_FOLDER_PATH, path);
}

// The keyboard starts in the tree, which then shows its selection in the
// highlight colour; Enter still confirms through the default OK button.
// With nothing selected the focus stays on OK: a tree that gets the focus
// selects its first item, and OK would take that one.
bool FolderDialog::OnInitDialog() {
    UpdateData(false);
    tree.SetText("Shell Namespace");
    tree.SetRootFolder(rootPath);
    tree.SelectPath(path);
    if (!tree.Send(TVM_GETNEXTITEM, TVGN_CARET, 0)) return true;
    tree.Focus();
    return false;
}

void FolderDialog::OnOK() {
    UpdateData(true);
    if (path.empty()) {
        ShowWarning("Выберите папку.");
        return;
    }
    EndDialog(IDOK);
}

bool FolderDialog::HandleMessage(win::Message& message) { return win::Dispatch(*this, messageMap, message); }

LRESULT FolderDialog::OnSelChanged(NMHDR* header) {
    auto* change = reinterpret_cast<NMTREEVIEWA*>(header);
    if (change->itemNew.hItem) pathEdit.SetText(tree.GetItemPath(change->itemNew.hItem));
    return 0;
}

LRESULT FolderDialog::OnItemExpanding(NMHDR* header) { return tree.OnItemExpanding(header); }

LRESULT FolderDialog::OnRightClick(NMHDR* header) { return tree.OnRightClick(header); }

// The tree is painted once, after the whole walk.
void FolderDialog::OnGoToPath() {
    path = pathEdit.GetWideText();
    win::WaitCursor wait;
    tree.EnableRedraw(false);
    if (tree.SelectPath(path)) tree.Focus();
    tree.EnableRedraw(true);
}

void FolderDialog::OnHelpKey() { OpenHelp(hwnd); }
