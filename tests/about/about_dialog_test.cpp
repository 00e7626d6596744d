// The About box: its template, its two links and how it closes.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <doctest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modal_run.h"
#include "res/resource.h"
#include "ui/about_dialog.h"
#include "ui/shell_error_texts.h"

namespace {

// The About box with what it asks of the system recorded; the shell "opens"
// what it gets unless told to fail.
class RecordingAbout : public AboutDialog {
public:
    using AboutDialog::AboutDialog;

    // Read at each click, so a test may set it before or after the window exists.
    INT_PTR result = 42;  // above 32: the shell opened it
    std::vector<std::string> opened;
    std::vector<int> showCommands;
    int beeps = 0;
    std::vector<std::string> errors;
    std::vector<HWND> helpRequests;

protected:
    // Recording comes before the answer, so a refused link still shows up in opened.
    INT_PTR OpenLink(const std::string& target, int showCommand) override {
        opened.push_back(target);
        showCommands.push_back(showCommand);
        return result;
    }
    void Beep() override { ++beeps; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void OpenHelp(HWND helpOwner) override { helpRequests.push_back(helpOwner); }
};

// The constructor only prepares the box. Item finds controls through the window handle, so a test
// calls box.Create() first.
struct AboutBox {
    explicit AboutBox(HWND owner = nullptr) : box(owner) {}
    HWND Item(int id) const { return GetDlgItem(box.Handle(), id); }

    win::Modeless<RecordingAbout> box;
};

// Text beyond 255 characters is cut. The zeroed buffer makes a failed read come back as an empty
// string.
std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The text colour the box gives a static control, as drawing asks for it.
COLORREF TextColourOf(HWND box, HWND control) {
    // The box answers the message by setting colours in the device context it is handed, so the
    // colour is read back from that same context before it is released. The brush it returns is
    // ignored.
    HDC dc = GetDC(control);
    SendMessageA(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    COLORREF colour = GetTextColor(dc);
    ReleaseDC(control, dc);
    return colour;
}

// The messages are sent straight to the window and handled before Click returns, so a test can
// check the outcome on its next line. The point 2,2 is in client coordinates, just inside the
// corner.
void Click(HWND window) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Travels through the enumeration's LPARAM: owner and tool go in, text comes out.
struct ToolTipQuery {
    HWND owner, tool;
    std::string text;
};

// Called for each top-level window of the thread. TRUE moves on to the next window, FALSE ends the
// search.
BOOL CALLBACK AskToolTip(HWND window, LPARAM data) {
    auto* query = reinterpret_cast<ToolTipQuery*>(data);
    if (ClassOf(window) != TOOLTIPS_CLASSA) return TRUE;
    char text[256] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // A tooltip knows a tool by the pair of owner window and id. The id here is the control's own
    // handle, so a tool registered under a plain number would not be found.
    tool.hwnd = query->owner;
    tool.uId = reinterpret_cast<UINT_PTR>(query->tool);
    tool.lpszText = text;
    SendMessageA(window, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    query->text = text;
    // An empty answer means that this tooltip has nothing for the tool, so the search goes on; the
    // first text found ends it.
    return query->text.empty();
}

// As the dialog manager places a control: corner and size mapped apart.
RECT InDialogUnits(HWND box, int x, int y, int width, int height) {
    // Width and height travel in the right and bottom fields, so each is rounded on its own. At 6
    // pixels to 4 units, x 7 becomes 11 and width 221 becomes 332, a right edge of 343; mapping
    // the edge 228 directly would give 342.
    RECT r{x, y, width, height};
    MapDialogRect(box, &r);
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT PlaceInBox(HWND box, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // A RECT is laid out as two POINTs, so both corners go from screen to client coordinates in
    // one call.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE TextExtent(HWND control) {
    std::string text = TextOf(control);
    HDC dc = GetDC(control);
    // A fresh device context holds the system font, so the control's own font must be selected or
    // the extent would be that of other glyphs. The previous font goes back before the release.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size;
}

// The tooltip text shown for a tool window, from any tooltip of this thread.
std::string ToolTipTextFor(HWND owner, HWND tool) {
    // Tooltips are popup windows, not children of the box, so they are looked for among the
    // thread's top-level windows. The result is empty when none knows the tool.
    ToolTipQuery query{owner, tool, {}};
    EnumThreadWindows(GetCurrentThreadId(), AskToolTip, reinterpret_cast<LPARAM>(&query));
    return query.text;
}

const char kEmail[] = "tolvaan@example.org";
const char kWeb[] = "www.example.org/tolvaan";

}  // namespace

TEST_CASE("the About box lays out its template") {
    AboutBox about;
    REQUIRE(about.box.Create());
    HWND box = about.box.Handle();

    CHECK(TextOf(box) == "About Tolvaan");
    LONG_PTR style = GetWindowLongPtrA(box, GWL_STYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a mere nonzero test would also accept
    // a window with just a border.
    CHECK((style & WS_CAPTION) == WS_CAPTION);
    CHECK((style & WS_SYSMENU) == 0);  // so no close box in the caption
    CHECK((GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0);
    RECT client{};
    GetClientRect(box, &client);
    // The template's 235 by 116 units describe the client area, so the frame and caption are left
    // out of the comparison.
    RECT size = InDialogUnits(box, 0, 0, 235, 116);
    CHECK(client.right == size.right);
    CHECK(client.bottom == size.bottom);

    // How far a control may depart from its template rectangle: not at all, in size only, in size
    // to match its text exactly, or, for the etched lines, with only the client width checked.
    enum Fit { Exact, KeepsCorner, FitsText, EtchedLine };
    struct Expected {
        int id;
        const char* className;
        const char* text;  // null: not a text (the icon's resource number)
        LONG_PTR styles;
        int x, y, width, height;
        Fit fit;
    } controls[] = {
        {-1, "Static", nullptr, SS_ICON, 11, 17, 20, 20, KeepsCorner},
        {-1, "Static", "Tolvaan v1.0", SS_NOPREFIX | WS_GROUP, 40, 10, 119, 8, Exact},
        {IDOK, "Button", "OK", WS_GROUP | WS_TABSTOP, 178, 7, 50, 14, KeepsCorner},
        {-1, "Static", "E-Mail:", WS_GROUP, 40, 50, 24, 10, Exact},
        {IDC_EMAIL_LINK, "Static", kEmail, WS_GROUP, 66, 50, 77, 10, FitsText},
        {-1, "Static", "URL:", WS_GROUP, 40, 60, 24, 10, Exact},
        {IDC_WEB_LINK, "Static", kWeb, WS_GROUP, 66, 60, 77, 10, FitsText},
        {-1, "Static", "", SS_ETCHEDHORZ, 7, 77, 221, 1, EtchedLine},
        {-1, "Static", "", SS_ETCHEDHORZ, 7, 42, 221, 1, EtchedLine},
    };
    // Walks the children in z-order, which for a dialog is the order of its template, so the rows
    // above must keep that order. Several controls share the id -1 and could not be told apart by
    // GetDlgItem.
    HWND control = GetWindow(box, GW_CHILD);
    for (const Expected& e : controls) {
        CAPTURE(e.text);
        CAPTURE(e.x);
        CAPTURE(e.y);
        REQUIRE(control != nullptr);
        CHECK(GetDlgCtrlID(control) == e.id);
        CHECK(ClassOf(control) == e.className);
        // The close button keeps its tooltip behind a line feed.
        if (e.text) CHECK(TextOf(control).substr(0, TextOf(control).find('\n')) == e.text);
        LONG_PTR controlStyle = GetWindowLongPtrA(control, GWL_STYLE);
        // Only the bits named in the row are required; further style bits are not looked at, apart
        // from the tab stop, which only the OK button may have.
        CHECK((controlStyle & e.styles) == e.styles);
        CHECK(((controlStyle & WS_TABSTOP) != 0) == (e.id == IDOK));
        RECT expected = InDialogUnits(box, e.x, e.y, e.width, e.height);
        RECT actual = PlaceInBox(box, control);
        CHECK(actual.left == expected.left);
        CHECK(actual.top == expected.top);
        if (e.fit == Exact) {
            CHECK(actual.right == expected.right);
            CHECK(actual.bottom == expected.bottom);
        } else if (e.fit == EtchedLine) {
            // Wine draws the etch as the edge of a client area of the line's width.
            RECT client{};
            GetClientRect(control, &client);
            CHECK(client.right == expected.right - expected.left);
        } else if (e.fit == FitsText) {
            SIZE text = TextExtent(control);
            CHECK(actual.right - actual.left == text.cx);
            CHECK(actual.bottom - actual.top == text.cy);
        }
        control = GetWindow(control, GW_HWNDNEXT);
    }
    // The walk must end with the last row, or a tenth control in the template would go unnoticed.
    CHECK(control == nullptr);
    CHECK(SendMessageA(GetWindow(box, GW_CHILD), STM_GETICON, 0, 0) != 0);
}

TEST_CASE("the links are underlined and blue, with a hand cursor and their targets as tooltips") {
    AboutBox about;
    REQUIRE(about.box.Create());
    HWND box = about.box.Handle();
    // LoadCursorA returns the same shared handle each time a resource is loaded, so comparing
    // handles is enough to recognise the cursor.
    HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_HAND));
    struct Case {
        int id;
        std::string toolTip;
    } cases[] = {{IDC_EMAIL_LINK, std::string("mailto:") + kEmail}, {IDC_WEB_LINK, kWeb}};
    for (const Case& c : cases) {
        CAPTURE(c.toolTip);
        HWND link = about.Item(c.id);
        CHECK(TextColourOf(box, link) == kit::kLinkColour);
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(link, WM_GETFONT, 0, 0)), sizeof font, &font);
        CHECK(font.lfUnderline != 0);
        // Clears the cursor first, so a link that sets none cannot pass on the one left by the
        // case before.
        SetCursor(nullptr);
        SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CHECK(GetCursor() == hand);
        CHECK(ToolTipTextFor(box, link) == c.toolTip);
    }
}

TEST_CASE("following a link hands its target to the shell once and turns it purple") {
    struct Case {
        int id;
        std::string shellTarget;
    } cases[] = {
        {IDC_EMAIL_LINK, std::string("mailto:") + kEmail},
        {IDC_WEB_LINK, std::string("https://") + kWeb},
    };
    for (const Case& c : cases) {
        CAPTURE(c.shellTarget);
        // A new box for each case keeps the recorded calls and the visited colour of one link out
        // of the other's checks.
        AboutBox about;
        REQUIRE(about.box.Create());
        HWND link = about.Item(c.id);
        Click(link);
        // Comparing with a one-element list checks the target and that it was opened just once.
        CHECK(about.box.opened == std::vector<std::string>{c.shellTarget});
        CHECK(about.box.showCommands == std::vector<int>{SW_SHOWNORMAL});
        CHECK(TextColourOf(about.box.Handle(), link) == kit::kVisitedLinkColour);
        CHECK(about.box.beeps == 0);
        CHECK(about.box.errors.empty());
    }
}

TEST_CASE("each opening of the box shows both links blue, whatever was followed before") {
    // The first round leaves both links visited; the second finds them blue only if that state
    // ends with the box.
    for (int opening = 0; opening < 2; ++opening) {
        CAPTURE(opening);
        AboutBox about;
        REQUIRE(about.box.Create());
        for (int id : {IDC_EMAIL_LINK, IDC_WEB_LINK}) {
            CHECK(TextColourOf(about.box.Handle(), about.Item(id)) == kit::kLinkColour);
            Click(about.Item(id));
        }
    }
}

TEST_CASE("a link the shell cannot open beeps, tells why and stays blue") {
    AboutBox about;
    // SE_ERR_NOASSOC is 31, and ShellExecute reports success only by values above 32, so the box
    // has to take its failure path.
    about.box.result = SE_ERR_NOASSOC;
    REQUIRE(about.box.Create());
    HWND link = about.Item(IDC_WEB_LINK);
    Click(link);
    CHECK(about.box.beeps == 1);
    // Stops the test here when no message was recorded, since the next lines index the list.
    REQUIRE(about.box.errors.size() == 1);
    CHECK(about.box.errors[0].find(std::string("https://") + kWeb) != std::string::npos);
    CHECK(about.box.errors[0].find(ShellErrorText(SE_ERR_NOASSOC)) != std::string::npos);
    CHECK(TextColourOf(about.box.Handle(), link) == kit::kLinkColour);
}

TEST_CASE("a press that ends off the link follows nothing") {
    AboutBox about;
    REQUIRE(about.box.Create());
    HWND link = about.Item(IDC_EMAIL_LINK);
    SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // The release is sent to the link itself although x is -5, left of its client area, as happens
    // when a window has captured the mouse.
    SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(-5, 2));
    CHECK(about.box.opened.empty());
    CHECK(TextColourOf(about.box.Handle(), link) == kit::kLinkColour);
}

TEST_CASE("Escape, Enter and the close button end the box, which has the focus on its close button") {
    // A modal box disables its owner while it runs, so a real owner window is needed to see that
    // happen and be undone.
    StandInOwner standIn;
    HWND owner = standIn.Handle();
    REQUIRE(owner != nullptr);
    struct Case {
        std::string how;
        INT_PTR result;
        std::function<void(HWND)> close;
    } cases[] = {
        {"Escape", IDCANCEL, [](HWND) { PressKey(VK_ESCAPE); }},
        {"Enter", IDOK, [](HWND) { PressKey(VK_RETURN); }},
        {"close button", IDOK, [](HWND box) { PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.how);
        AboutBox about(owner);
        // Starts as true, so the check for a disabled owner fails if the callback never runs.
        bool ownerEnabled = true;
        HWND focus = nullptr, closeButton = nullptr;
        RECT boxRect{}, ownerRect{};
        // The callback runs while the box is open. It gathers all that must be read from the live
        // window before closing it, and the checks follow once the modal run is over.
        INT_PTR result = RunModal(about.box, [&](HWND box) {
            ownerEnabled = IsWindowEnabled(owner) != FALSE;
            focus = GetFocus();
            closeButton = GetDlgItem(box, IDOK);
            GetWindowRect(box, &boxRect);
            GetWindowRect(owner, &ownerRect);
            c.close(box);
        });
        CHECK(result == c.result);
        CHECK_FALSE(ownerEnabled);
        CHECK(IsWindowEnabled(owner));
        CHECK(focus == closeButton);
        // Centred over its owner.
        CHECK(std::abs((boxRect.left + boxRect.right) - (ownerRect.left + ownerRect.right)) <= 1);
        // Top plus bottom is twice the centre, so a difference of 1 is half a pixel. A box 201
        // high over an owner from 0 to 300 may sit at 49 to 250, giving 299 against 300.
        CHECK(std::abs((boxRect.top + boxRect.bottom) - (ownerRect.top + ownerRect.bottom)) <= 1);
    }
}
