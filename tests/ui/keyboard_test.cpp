// Keys in the main window's own modal loop: what Enter and Space do on each
// control.
#include <doctest.h>

#include "main_window_fixture.h"
#include "modal_run.h"

#include <vector>

namespace {

// Which of the window's boxes a command asked for, as counted by the test.
struct Asked {
    // The order of these counts is the order used in the test table: {0, 1, 0} means that the open
    // box alone was asked for, once.
    int chooser, open, save;
    bool operator==(const Asked& other) const {
        return chooser == other.chooser && open == other.open && save == other.save;
    }
};

// Read after the modal run has ended, so the counts cover everything the keys set off.
Asked AskedOf(const TestMainDialog& dialog) { return {dialog.chooserOpened, dialog.openAsked, dialog.saveAsked}; }

}  // namespace

TEST_CASE("Enter and Space on a focused icon button run its command; Enter elsewhere does nothing") {
    // Restore is expected to ask for a file to open, since no backup is loaded in a new dialog.
    // The directory field, the check box and the list expect three zeros for Enter.
    struct Case {
        int focused;
        UINT key;
        Asked asked;
    } cases[] = {
        {IDC_BROWSE, VK_RETURN, {1, 0, 0}},      {IDC_BROWSE, VK_SPACE, {1, 0, 0}},
        {IDC_LOAD, VK_RETURN, {0, 1, 0}},        {IDC_LOAD, VK_SPACE, {0, 1, 0}},
        {IDC_SAVE, VK_RETURN, {0, 0, 1}},        {IDC_SAVE, VK_SPACE, {0, 0, 1}},
        {IDC_RESTORE, VK_RETURN, {0, 1, 0}},     {IDC_RESTORE, VK_SPACE, {0, 1, 0}},
        {IDC_DIRECTORY, VK_RETURN, {0, 0, 0}},   {IDC_SUBDIRECTORIES, VK_RETURN, {0, 0, 0}},
        {IDC_RESULT_LIST, VK_RETURN, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.focused);
        CAPTURE(c.key);
        TestMainDialog dialog;
        // The function runs inside the window's modal loop, so its keys take the same way through
        // the dialog manager as real ones.
        INT_PTR result = RunModal(dialog, [&](HWND window) {
            // With TRUE as the last argument the first one is a window handle. Unlike a bare
            // SetFocus, this message also keeps the dialog's default button in step with the
            // focus.
            SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(window, c.focused)), TRUE);
            PressKey(c.key);
            // Queued behind the key: had the key closed the window, it would
            // have ended with IDOK.
            PressKey(VK_ESCAPE);
        });
        CHECK(result == IDCANCEL);
        CHECK(AskedOf(dialog) == c.asked);
        CHECK(dialog.messages.empty());
        // Enter on the check box must not toggle it: the value stays 1.
        CHECK(dialog.IncludeSubdirectories() == 1);
    }
}

namespace {

// The list's client area as it paints itself, pixel by pixel.
std::vector<COLORREF> PaintedList(HWND list) {
    // Renders the list into a bitmap and returns its colours row by row, so two states can be
    // compared as plain vectors.
    RECT client;
    GetClientRect(list, &client);
    HDC screen = GetDC(list);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, picture);
    // The background has to be drawn too; otherwise parts the list leaves out would keep whatever
    // the new bitmap held.
    SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(memory, x, y));
    // The bitmap is taken out of the DC before it is deleted, as a selected one cannot be.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(list, screen);
    return pixels;
}

}  // namespace

TEST_CASE("Tab into the result list visibly moves the focus there, and away again, with no row focused") {
    // Without rows there is no item that could carry a focus mark, so the list itself has to show
    // it; five rows check the same with no row focused.
    for (int rows : {0, 5}) {
        CAPTURE(rows);
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        // Rows are put in through the dialog's own callback, with no file needed.
        for (int i = 0; i < rows; ++i) dialog.OnEntryLoaded("A long file name.txt", "ALON~1.TXT", "c:\\place", true);
        HWND list = GetDlgItem(dialog.Handle(), IDC_RESULT_LIST);
        REQUIRE(ListView_GetItemCount(list) == rows);
        HWND browse = GetDlgItem(dialog.Handle(), IDC_BROWSE);
        // Starting on the browse button makes the list the next tab stop, and gives the picture
        // without focus to compare with.
        SendMessageA(dialog.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(browse), TRUE);
        const std::vector<COLORREF> unfocused = PaintedList(list);
        // With FALSE as the last argument, a zero first argument means the next control in the tab
        // order.
        SendMessageA(dialog.Handle(), WM_NEXTDLGCTL, 0, FALSE);  // Tab
        REQUIRE(GetFocus() == list);
        CHECK(PaintedList(list) != unfocused);
        SendMessageA(dialog.Handle(), WM_NEXTDLGCTL, 0, FALSE);
        REQUIRE(GetFocus() != list);
        // The mark must go away without a trace: each pixel has to be as it was before.
        CHECK(PaintedList(list) == unfocused);
    }
}
