#pragma once
// The folder chooser dialog and its controls.
#define IDD_FOLDER_DIALOG 26401
#define IDC_FOLDER_PATH 1000  // hidden edit carrying the selected item's path
#define IDC_FOLDER_TREE 1001
#define IDC_FOLDER_GO 1002    // hidden "->": selects the path in the edit
