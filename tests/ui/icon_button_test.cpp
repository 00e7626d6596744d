// The icon button on a plain parent window: texts, looks, pointer tracking
// and what it draws.
#include <doctest.h>

#include <windows.h>
#include <commctrl.h>

#include "kit/icon_button.h"
#include "res/icon_ids.h"
#include "win/reflect.h"

namespace {

using Look = kit::IconButton::Look;

// What the parent window was told: how many commands, and the last one.
struct Commands {
    // Counts every WM_COMMAND, whatever control or notification it came from.
    int clicks = 0;
    // The low word is the control's identifier and the high word the notification code, so a click
    // on the test's button gives MAKEWPARAM(100, BN_CLICKED).
    WPARAM last = 0;
};

// Finds its counters through the window's user data. That pointer is null while the window is
// being created, because ButtonHost stores it only after CreateWindowA returns.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        auto* commands = reinterpret_cast<Commands*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (commands) {
            ++commands->clicks;
            commands->last = wParam;
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window holding one button; counts the commands it gets.
struct ButtonHost {
    HWND parent = nullptr;
    HWND button = nullptr;
    Commands commands;
    // These two names refer into this object's own counters, and the window holds their address
    // too, so a host has to stay where it was built and must not be copied.
    int& clicks = commands.clicks;
    WPARAM& lastCommand = commands.last;
    kit::IconButton icon;

    // Builds the parent first, then the button, and attaches the icon button last, as Attach needs
    // an existing window.
    explicit ButtonHost(DWORD buttonStyle, const char* text = "Подпись") {
        WNDCLASSA type{};
        type.lpfnWndProc = ParentProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        type.lpszClassName = "TolvaanTestHost";
        // With a second host the class name is already taken and this call fails; the first
        // registration stays in force, so the result is not needed.
        RegisterClassA(&type);
        parent = CreateWindowA("TolvaanTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                               nullptr, type.hInstance, nullptr);
        // From here on commands are counted; the button that sends them does not exist before
        // this.
        SetWindowLongPtrA(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&commands));
        // For a child window the menu argument carries the control's identifier, here 100.
        button = CreateWindowA("Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttonStyle, 20, 30, 60, 40,
                               parent, reinterpret_cast<HMENU>(100), type.hInstance, nullptr);
        icon.Attach(button);
    }
    // Destroying the parent destroys the button with it. This runs before the members go, so the
    // icon button and the counters still exist while the last messages arrive.
    ~ButtonHost() { DestroyWindow(parent); }

    // Keys go through the dialog manager, as in the program's windows.
    void PumpAsDialog() const {
        // Empties the queue and returns; it does not wait for messages that have yet to come.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageA has already dispatched a message it accepts, so dispatching it
            // again would handle the key twice.
            if (IsDialogMessageA(parent, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // The button's place in the parent's client coordinates. The rectangle is mapped as two
    // points; as created, the button gives left 20, top 30, right 80, bottom 70.
    RECT Bounds() const {
        RECT r;
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // How many pixels of the drawn button have the colour, or (unlike) not.
    int CountDrawn(UINT state, COLORREF colour, bool unlike = false) const {
        RECT client;
        GetClientRect(button, &client);
        int count = 0;
        // With unlike false a pixel counts when it equals the colour; with unlike true the
        // inequality turns the test round and it counts when it differs.
        Draw(state, [&](HDC dc) {
            for (int y = 0; y < client.bottom; ++y)
                for (int x = 0; x < client.right; ++x)
                    if ((GetPixel(dc, x, y) == colour) != unlike) ++count;
        });
        return count;
    }
    // Draws the button as its parent would ask, into a bitmap; returns a pixel.
    COLORREF DrawAndRead(UINT state, int x, int y) const {
        COLORREF pixel = 0;
        Draw(state, [&](HDC dc) { pixel = GetPixel(dc, x, y); });
        return pixel;
    }
    // Draws the button into a memory bitmap and calls read while the picture is still selected
    // there. The state comes from the caller, so a test can ask for focus, selection or disabling
    // whatever the window's real state is.
    template <class Read>
    void Draw(UINT state, Read read) const {
        RECT client;
        GetClientRect(button, &client);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // The bitmap is made to match the screen: a new memory DC holds a monochrome bitmap of one
        // pixel, and one made to match that would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = 100;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button;
        item.hDC = memory;
        item.rcItem = client;
        // The request goes straight to the button in its reflected form, since this parent's
        // window procedure does not pass WM_DRAWITEM back.
        SendMessageA(button, win::ReflectedMessage(WM_DRAWITEM), 100, reinterpret_cast<LPARAM>(&item));
        read(memory);
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
};

}  // namespace

// The window text holds both parts with a line feed between them, and setting the tooltip must
// leave the caption readable on its own.
TEST_CASE("caption and tooltip share the window text, split at the line feed") {
    ButtonHost host(BS_OWNERDRAW, "Сохранить каталог");
    CHECK(host.icon.Caption() == "Сохранить каталог");
    host.icon.EnableTooltip(true);
    host.icon.SetTooltipText("Подсказка");
    char text[128] = "";
    GetWindowTextA(host.button, text, sizeof(text));
    CHECK(std::string(text) == "Сохранить каталог\nПодсказка");
    CHECK(host.icon.Caption() == "Сохранить каталог");
    CHECK(host.icon.TooltipText() == "Подсказка");
    REQUIRE(host.icon.Tooltip() != nullptr);
    char tip[128] = "";
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    // The tooltip control finds a tool by the pair of owner window and identifier, here the parent
    // and the button's handle.
    tool.hwnd = host.parent;
    tool.uId = reinterpret_cast<UINT_PTR>(host.button);
    tool.lpszText = tip;
    SendMessageA(host.icon.Tooltip(), TTM_GETTEXTA, sizeof(tip), reinterpret_cast<LPARAM>(&tool));
    CHECK(std::string(tip) == "Подсказка");
}

TEST_CASE("an icon that cannot be loaded leaves the size; one that can fits the button around it") {
    ButtonHost host(BS_OWNERDRAW);
    RECT before = host.Bounds();
    // No icon has this number, so loading fails although fitting was asked for, and the bounds
    // must stay as they were.
    CHECK_FALSE(host.icon.LoadIcon(9999, true));
    RECT after = host.Bounds();
    CHECK(EqualRect(&before, &after));

    REQUIRE(host.icon.LoadIcon(IDI_SAVE, true, 0, 0));
    RECT fitted = host.Bounds();
    SIZE content = host.icon.ContentSize();
    // Fitting moves the right and bottom edges; the top left corner stays put.
    CHECK(fitted.left == before.left);
    CHECK(fitted.top == before.top);
    CHECK(fitted.right - fitted.left == content.cx);
    CHECK(fitted.bottom - fitted.top == content.cy);
    // The content is wider than a standard icon alone.
    CHECK(content.cx > GetSystemMetrics(SM_CXICON));
}

TEST_CASE("the flat look is for owner-drawn buttons; it frames itself under the pointer") {
    ButtonHost plain(BS_PUSHBUTTON);
    // A push button draws itself, so the flat look is refused and the earlier look stays.
    CHECK_FALSE(plain.icon.SetLook(Look::Flat));
    CHECK(plain.icon.GetLook() == Look::Plain);

    ButtonHost host(BS_OWNERDRAW);
    REQUIRE(host.icon.SetLook(Look::Flat));
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The corner pixel lies on the frame's path, so it tells whether a frame was drawn.
    CHECK(host.DrawAndRead(0, 0, 0) == face);  // no frame at rest

    SendMessageA(host.button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    CHECK(host.icon.IsHovered());
    // While it holds the capture, the button also gets moves outside its own area, which is how it
    // learns that the pointer has left.
    CHECK(GetCapture() == host.button);
    CHECK(host.DrawAndRead(0, 0, 0) != face);  // raised frame
    CHECK(host.DrawAndRead(ODS_SELECTED, 0, 0) == GetSysColor(COLOR_3DSHADOW));  // pushed in

    // This point is far outside a button of 60 by 40 pixels.
    SendMessageA(host.button, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500));
    CHECK_FALSE(host.icon.IsHovered());
    CHECK(GetCapture() != host.button);

    // A flat button is disabled as a window, unlike the link look, and it must not become hovered
    // even when a move message is sent to it directly.
    host.icon.Enable(false);
    CHECK_FALSE(IsWindowEnabled(host.button));
    SendMessageA(host.button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    CHECK_FALSE(host.icon.IsHovered());
}

TEST_CASE("a disabled flat button embosses its icon's ink, at every icon size") {
    // The pages of the load icon are white: no ink inside them.
    for (int size : {32, 48, 64}) {
        CAPTURE(size);
        ButtonHost host(BS_OWNERDRAW, "");
        REQUIRE(host.icon.SetLook(Look::Flat));
        REQUIRE(host.icon.LoadIcon(IDI_LOAD, true, size, size));
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Counts every pixel that differs from the face colour while enabled: the size of the
        // whole picture, white pages included.
        int picture = host.CountDrawn(0, face, true);
        host.icon.Enable(false);
        int embossed = host.CountDrawn(ODS_DISABLED, GetSysColor(COLOR_3DSHADOW));
        CHECK(embossed > 0);
        // The shadow has to cover less than half of the picture: of 1000 picture pixels at most
        // 499. If the white pages were taken for ink, they would add to the shadow too.
        CHECK(embossed * 2 < picture);
    }
}

TEST_CASE("over a link the cursor is the owner's hand, over a disabled one its hand with the no-entry sign") {
    HINSTANCE module = GetModuleHandleA(nullptr);
    const kit::LinkCursors cursors{LoadCursorA(module, MAKEINTRESOURCEA(IDC_LINK_HAND)),
                                   LoadCursorA(module, MAKEINTRESOURCEA(IDC_LINK_NO))};
    REQUIRE(cursors.hand != nullptr);
    REQUIRE(cursors.noEntry != nullptr);
    ButtonHost host(BS_OWNERDRAW);
    host.icon.SetLinkCursors(cursors);
    host.icon.SetLook(Look::Link);
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message that caused it
    // in the high word.
    LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    // TRUE says the button has set the cursor itself; otherwise default handling could replace it.
    CHECK(SendMessageA(host.button, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.button), overClient) == TRUE);
    CHECK(GetCursor() == cursors.hand);
    host.icon.Enable(false);
    SendMessageA(host.button, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.button), overClient);
    CHECK(GetCursor() == cursors.noEntry);
}

TEST_CASE("a disabled link stays an enabled window that refuses clicks and leaves the tab order") {
    ButtonHost host(BS_OWNERDRAW);
    host.icon.SetLook(Look::Link);
    SendMessageA(host.button, BM_CLICK, 0, 0);
    CHECK(host.clicks == 1);

    host.icon.Enable(false);
    // A disabled link is refused by the button's own state, not by Windows: the window stays
    // enabled and so can still get WM_SETCURSOR and show its no-entry cursor.
    CHECK(IsWindowEnabled(host.button));
    CHECK_FALSE(host.icon.IsEnabled());
    CHECK((GetWindowLongPtrA(host.button, GWL_STYLE) & WS_TABSTOP) == 0);
    SendMessageA(host.button, BM_CLICK, 0, 0);
    // A real press and release take another path than BM_CLICK, so both are tried before the count
    // is checked.
    SendMessageA(host.button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(host.button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    CHECK(host.clicks == 1);

    host.icon.Enable(true);
    // Enabling puts the tab stop back, so the link can be reached by keyboard again.
    CHECK((GetWindowLongPtrA(host.button, GWL_STYLE) & WS_TABSTOP) != 0);
    SendMessageA(host.button, BM_CLICK, 0, 0);
    CHECK(host.clicks == 2);
}

TEST_CASE("focus: both looks frame icon and caption with a dotted rectangle and leave the icon alone") {
    for (bool link : {false, true}) {
        CAPTURE(link);
        ButtonHost host(BS_OWNERDRAW, "OK");
        if (link)
            host.icon.SetLook(Look::Link);
        else
            REQUIRE(host.icon.SetLook(Look::Flat));
        REQUIRE(host.icon.LoadIcon(IDI_BROWSE, true, 0, 0));
        RECT client;
        GetClientRect(host.button, &client);
        // The rectangle's edges, 4 pixels in: of two neighbours one is a dot.
        auto dotted = [&](UINT state, int x, int y) {
            // Compares the same pixel with and without the focus flag, which leaves the icon and
            // caption out of the result. A dotted line skips every other pixel, so a single point
            // could fall in a gap; its right neighbour is tried as well.
            return host.DrawAndRead(state, x, y) != host.DrawAndRead(state & ~ODS_FOCUS, x, y) ||
                   host.DrawAndRead(state, x + 1, y) != host.DrawAndRead(state & ~ODS_FOCUS, x + 1, y);
        };
        CHECK(dotted(ODS_FOCUS, 4, 4));
        // The bottom edge: the last row is bottom - 1, and 4 pixels further in is bottom - 5.
        CHECK(dotted(ODS_FOCUS, client.right / 2, client.bottom - 5));
        // ODS_NOFOCUSRECT asks for hidden focus cues and wins over the focus flag.
        CHECK_FALSE(dotted(ODS_FOCUS | ODS_NOFOCUSRECT, 4, 4));
        // Starting 6 pixels in keeps clear of the rectangle's sides, so the middle row must be the
        // same with and without focus.
        for (int x = 6; x < client.right - 6; ++x) {
            int y = client.bottom / 2;
            CHECK(host.DrawAndRead(ODS_FOCUS, x, y) == host.DrawAndRead(0, x, y));
        }
    }
}

TEST_CASE("Enter and Space click the focused button once; a held Enter does not click again") {
    // Bit 30 of the key data says the key was already down before the message. The held Enter is 1
    // | 1 << 30, or 0x40000001, and must give no click.
    struct Case {
        const char* what;
        UINT key;
        LPARAM keyData;
        int clicks;
    } cases[] = {
        {"Enter", VK_RETURN, 1, 1},
        {"Space", VK_SPACE, 1, 1},
        {"Enter held down", VK_RETURN, 1 | (LPARAM(1) << 30), 0},
    };
    for (bool link : {false, true}) {
        for (const Case& c : cases) {
            CAPTURE(link);
            CAPTURE(c.what);
            ButtonHost host(BS_OWNERDRAW);
            if (link)
                host.icon.SetLook(Look::Link);
            else
                REQUIRE(host.icon.SetLook(Look::Flat));
            SetFocus(host.button);
            // The keys are posted, not sent, so that they pass through the queue and the dialog
            // manager.
            PostMessageA(host.button, WM_KEYDOWN, c.key, c.keyData);
            // Bits 30 and 31 are set, as in a real release: the key was down and is now going up.
            PostMessageA(host.button, WM_KEYUP, c.key, 0xC0000001);
            host.PumpAsDialog();
            CHECK(host.clicks == c.clicks);
            if (c.clicks) CHECK(host.lastCommand == MAKEWPARAM(100, BN_CLICKED));
        }
    }
}

TEST_CASE("a disabled link does not take Enter") {
    ButtonHost host(BS_OWNERDRAW);
    host.icon.SetLook(Look::Link);
    host.icon.Enable(false);
    SetFocus(host.button);
    PostMessageA(host.button, WM_KEYDOWN, VK_RETURN, 1);
    host.PumpAsDialog();
    // The dialog manager can turn an Enter the button does not take into another command for the
    // parent. The last command is therefore checked, not the number of commands.
    CHECK(host.lastCommand != MAKEWPARAM(100, BN_CLICKED));
}

TEST_CASE("the tooltip shows while the pointer rests on the button") {
    ButtonHost host(BS_OWNERDRAW);
    host.icon.EnableTooltip(true);
    host.icon.SetTooltipText("Подсказка");
    HWND tip = host.icon.Tooltip();
    REQUIRE(tip != nullptr);
    // A delay of 10 milliseconds keeps the test short.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    // A tooltip without TTS_ALWAYSTIP shows only while its owner's window is active.
    SetForegroundWindow(host.parent);
    RECT client;
    GetClientRect(host.button, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    POINT onScreen = middle;
    ClientToScreen(host.button, &onScreen);
    // The real pointer has to be there too, as the tooltip control looks at its position before
    // showing.
    SetCursorPos(onScreen.x, onScreen.y);
    // The pointer's arrival, as the system reports it to the button.
    SendMessageA(host.button, WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
    // After three seconds the loop gives up, so a tooltip that fails to appear ends in a failed
    // check, not a hang.
    const ULONGLONG giveUp = GetTickCount64() + 3000;
    // The tooltip's delay is a timer, and timers arrive as messages, so the queue must be emptied
    // while waiting.
    while (!IsWindowVisible(tip) && GetTickCount64() < giveUp) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
    CHECK(IsWindowVisible(tip));
}
