/*
 * Drives the folder chooser through real windows and messages and checks its selection, its edit
 * text, its result and the path it hands back. Modeless tests keep the dialog in an OpenChooser,
 * send or post input to it and pump the queue. Calls that block in a loop of their own, the modal
 * dialog and the context menu, need a timer armed beforehand, whose callback ends them from
 * inside.
 */
#include <doctest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "folder/folder_dialog.h"
#include "res/folder_ids.h"
#include "shell_fixture.h"
#include "modal_run.h"

using namespace fixture;

namespace {

// The chooser with its warnings and help recorded instead of shown.
class TestFolderDialog : public FolderDialog {
public:
    using FolderDialog::FolderDialog;

    ShellFolderTree& Tree() { return tree; }
    std::string EditText() const { return win::Window(Item(IDC_FOLDER_PATH)).GetText(); }
    // BM_CLICK is sent, not posted, so the button's command has been handled when this returns.
    void Click(int id) { win::Window(Item(id)).Send(BM_CLICK); }
    // The key goes to the focused window, and Pump then offers it to IsDialogMessage, which turns
    // Enter and Escape into the dialog's commands. The focus must therefore be inside the chooser.
    void Press(WPARAM key) {
        PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        Pump(hwnd);
    }
    void Select(HTREEITEM item) { TreeView_SelectItem(Tree().Handle(), item); }

    std::vector<std::string> warnings;
    std::vector<HWND> helpOwners;

protected:
    void ShowWarning(const char* text) override { warnings.emplace_back(text); }
    void OpenHelp(HWND owner) override { helpOwners.push_back(owner); }
};

struct OpenChooser {
    // Pumps once after creation, so messages posted while the dialog was opening are handled
    // before a test looks at it.
    explicit OpenChooser(const std::string& path = "c:\\") : dialog(Wide(path), L"") {
        REQUIRE(dialog.Create());
        handle = dialog.Handle();
        Pump(handle);
    }
    // Asks about the handle saved at creation, so the answer does not depend on what the dialog
    // object holds after closing.
    bool IsOpen() const { return IsWindow(handle) != FALSE; }
    HTREEITEM Computer() { return FindSpecial(dialog.Tree(), nullptr, CSIDL_DRIVES); }

    win::Modeless<TestFolderDialog> dialog;
    HWND handle = nullptr;
};

// Whether the item's label stands on the highlight colour, as the tree
// draws the selection while it has the focus.
bool DrawnInHighlight(HWND tree, HTREEITEM item) {
    // Paints at once; otherwise the pixels read below could predate the last change of selection
    // or focus.
    RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT label{};
    if (!TreeView_GetItemRect(tree, item, &label, TRUE)) return false;
    HDC dc = GetDC(tree);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    int lit = 0, all = 0;
    // Samples one row of pixels just under the label's top edge. More than half must match, so a
    // few differing pixels do no harm: a label 40 wide needs 21. An empty label counts as not
    // highlighted.
    for (int x = label.left; x < label.right; ++x, ++all)
        if (GetPixel(dc, x, label.top + 1) == highlight) ++lit;
    ReleaseDC(tree, dc);
    return all > 0 && lit * 2 > all;
}

// Confirms the modal chooser from inside its own message loop.
void CALLBACK PressOk(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND chooser = FindWindowA(nullptr, "Выбор каталога");
    // The timer can fire before the window exists; it then stays armed and tries again at the next
    // tick.
    if (!chooser) return;
    KillTimer(nullptr, timer);
    // Posted, so the callback returns first and the modal loop handles the command like a real
    // click.
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Dismisses the shell's context menu from inside its own loop.
void CALLBACK DismissMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!FindWindowA(MAKEINTATOM(0x8000), nullptr)) return;  // the menu is not up yet
    KillTimer(nullptr, timer);
    // EndMenu closes the menu of the calling thread, which fits here because the menu's own loop
    // runs this callback.
    EndMenu();
}

}  // namespace

TEST_CASE("the chooser opens on its path with the keyboard in the tree, and Enter confirms it") {
    TempDir dir;
    MakeDir(dir / "Opened Here");
    struct Case {
        std::string path, selected;
    } cases[] = {{"c:\\", "C:\\"}, {dir / "Opened Here", dir / "Opened Here"}};
    for (const Case& c : cases) {
        CAPTURE(c.path);
        OpenChooser chooser(c.path);
        HWND tree = chooser.dialog.Tree().Handle();
        CHECK(chooser.dialog.GetText() == "Выбор каталога");
        CHECK(chooser.dialog.Tree().GetText() == "Shell Namespace");
        // Paths are compared without regard to case, since the tree may spell one differently from
        // the text the chooser was opened with.
        CHECK(lstrcmpiW(chooser.dialog.Tree().GetItemPath(Selected(tree)).c_str(), Wide(c.selected).c_str()) == 0);
        CHECK(lstrcmpiA(chooser.dialog.EditText().c_str(), c.selected.c_str()) == 0);
        CHECK(GetFocus() == tree);
        CHECK(DrawnInHighlight(tree, Selected(tree)));

        chooser.dialog.Press(VK_RETURN);
        CHECK_FALSE(chooser.IsOpen());
        CHECK(chooser.dialog.Result() == IDOK);
        CHECK(lstrcmpiW(chooser.dialog.GetPath().c_str(), Wide(c.selected).c_str()) == 0);
        CHECK(chooser.dialog.warnings.empty());
    }
}

TEST_CASE("Cancel and Escape close the chooser without a result") {
    OpenChooser chooser;
    // Moves the selection off the opening path first. GetPath must still give "c:\" as passed in,
    // neither the new selection nor the tree's spelling "C:\".
    chooser.dialog.Select(chooser.Computer());
    SUBCASE("Escape") { chooser.dialog.Press(VK_ESCAPE); }
    SUBCASE("Cancel") { chooser.dialog.Click(IDCANCEL); }
    CHECK_FALSE(chooser.IsOpen());
    CHECK(chooser.dialog.Result() == IDCANCEL);
    CHECK(chooser.dialog.GetPath() == L"c:\\");
}

TEST_CASE("OK is refused while the selected item has no file-system path") {
    SUBCASE("a virtual folder") {
        OpenChooser chooser;
        chooser.dialog.Select(chooser.Computer());
        CHECK(chooser.dialog.EditText().empty());
        chooser.dialog.Click(IDOK);
        CHECK(chooser.IsOpen());
        CHECK(chooser.dialog.warnings == std::vector<std::string>{"Выберите папку."});

        // The refusal must leave the chooser usable: once a real folder is selected, the same
        // window accepts OK.
        REQUIRE(chooser.dialog.Tree().SelectPath(L"c:\\"));
        chooser.dialog.Click(IDOK);
        CHECK_FALSE(chooser.IsOpen());
        CHECK(chooser.dialog.GetPath() == L"C:\\");
    }
    SUBCASE("nothing selected: the opening path is not in the tree") {
        OpenChooser chooser("c:\\tolvaan-no-such-folder");
        CHECK(Selected(chooser.dialog.Tree().Handle()) == nullptr);
        // With nothing selected in the tree, the keyboard starts on the OK button instead.
        CHECK(GetFocus() == chooser.dialog.Item(IDOK));
        CHECK(chooser.dialog.EditText().empty());
        chooser.dialog.Click(IDOK);
        CHECK(chooser.IsOpen());
        CHECK(chooser.dialog.warnings.size() == 1);
    }
}

TEST_CASE("\"->\" selects the path in the edit and paints the tree once more") {
    TempDir dir;
    MakeDir(dir / "chosen");
    WriteFile(dir / "note.txt");
    OpenChooser chooser;
    win::Window edit(chooser.dialog.Item(IDC_FOLDER_PATH));
    HWND tree = chooser.dialog.Tree().Handle();

    SUBCASE("a folder: selected, its path in the edit, OK hands it back") {
        edit.SetText(dir / "chosen");
        // Sends the button's notification straight to the dialog, so the new selection is in place
        // when the call returns.
        chooser.dialog.Send(WM_COMMAND, MAKEWPARAM(IDC_FOLDER_GO, BN_CLICKED));
        CHECK(lstrcmpiA(chooser.dialog.EditText().c_str(), (dir / "chosen").c_str()) == 0);
        CHECK(GetFocus() == tree);
        // WM_SETREDRAW with FALSE takes away a window's visible style, so this fails if the tree's
        // redrawing was switched off and not back on.
        CHECK(IsWindowVisible(tree));
        chooser.dialog.Click(IDOK);
        CHECK(lstrcmpiW(chooser.dialog.GetPath().c_str(), Wide(dir / "chosen").c_str()) == 0);
    }
    SUBCASE("a file: the selection stays on drive C:") {
        edit.SetText(dir / "note.txt");
        chooser.dialog.Send(WM_COMMAND, MAKEWPARAM(IDC_FOLDER_GO, BN_CLICKED));
        CHECK(chooser.dialog.Tree().GetItemPath(Selected(tree)) == L"C:\\");
        CHECK(IsWindowVisible(tree));
    }
}

TEST_CASE("the modal chooser hands back the path, and repeated openings leak nothing") {
    // A first run takes one-time allocations out of the comparison. The object lives to the end of
    // the test, so whatever it still holds is in both counts.
    TestFolderDialog warmUp(L"c:\\", L"");
    // Armed before DoModal, which does not return until the dialog closes.
    SetTimer(nullptr, 0, 10, PressOk);
    REQUIRE(warmUp.DoModal() == IDOK);
    CHECK(warmUp.GetPath() == L"C:\\");

    const long items = ShellNamespaceService::LiveItems();
    const long idLists = ShellNamespaceService::LiveIdLists();
    for (int opening = 0; opening < 3; ++opening) {
        TestFolderDialog dialog(L"c:\\", L"");
        SetTimer(nullptr, 0, 10, PressOk);
        CHECK(dialog.DoModal() == IDOK);
        // Destroyed while still open, so the counts cover that way out too. Both choosers of a
        // round are gone before the next one starts.
        OpenChooser modeless;
    }
    CHECK(ShellNamespaceService::LiveItems() == items);
    CHECK(ShellNamespaceService::LiveIdLists() == idLists);
}

TEST_CASE("the path follows a right-clicked item even when its menu is dismissed") {
    OpenChooser chooser;
    HWND tree = chooser.dialog.Tree().Handle();
    HTREEITEM computer = chooser.Computer();
    // NM_RCLICK carries no position, so the real cursor is put over the item for code that asks
    // where it is.
    MoveCursorTo(tree, CentreOf(tree, computer));
    // Must come before the click, which blocks in the menu's loop until the callback ends it.
    SetTimer(nullptr, 0, 10, DismissMenu);
    RightClick(tree, CentreOf(tree, computer));
    CHECK(Selected(tree) == computer);
    // The computer item has no file-system path, so an empty edit shows that it followed the new
    // selection away from drive C:.
    CHECK(chooser.dialog.EditText().empty());
    CHECK(chooser.IsOpen());
}

TEST_CASE("F1 asks for help and keeps the chooser open") {
    OpenChooser chooser;
    // Puts the focus on a child control, yet the recorded help owner must be the chooser itself,
    // and just once.
    SetFocus(chooser.dialog.Tree().Handle());
    PressF1();
    Pump(chooser.handle);
    CHECK(chooser.IsOpen());
    CHECK(chooser.dialog.helpOwners == std::vector<HWND>{chooser.handle});
}

TEST_CASE("a folder whose path the code page cannot hold is found and handed back exactly, not as the folder its ANSI path names") {
    TempDir dir;
    const std::wstring name = L"\u0141\u00f3d\u017a caf\u00e9 \u10e5\u10d0\u10e0";
    const std::wstring folder = Wide(dir.Path()) + L"\\" + name;
    REQUIRE(CreateDirectoryW(folder.c_str(), nullptr));
    MakeDir(dir / "Lodz cafe");  // a best fit of its first two words
    OpenChooser chooser;
    HWND tree = chooser.dialog.Tree().Handle();
    // Set through the wide call, since a narrow string could not carry these letters into the
    // edit.
    SetWindowTextW(chooser.dialog.Item(IDC_FOLDER_PATH), folder.c_str());
    chooser.dialog.Send(WM_COMMAND, MAKEWPARAM(IDC_FOLDER_GO, BN_CLICKED));
    CHECK(lstrcmpiW(chooser.dialog.Tree().GetItemPath(Selected(tree)).c_str(), folder.c_str()) == 0);
    CHECK(WideText(tree, Selected(tree)) == name);
    chooser.dialog.Click(IDOK);
    CHECK_FALSE(chooser.IsOpen());
    CHECK(lstrcmpiW(chooser.dialog.GetPath().c_str(), folder.c_str()) == 0);
    CHECK(chooser.dialog.warnings.empty());
}
