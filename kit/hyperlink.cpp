/*
 * Subclasses a static control so that it looks and acts as a link. Attach makes the underlined
 * font, then the tooltip, and last fits the size, which is measured in that font; Release undoes
 * font and tooltip, and runs on a new Attach, on WM_DESTROY and in the destructor. WindowProc
 * passes messages to the tooltip first, and turns a press and a release inside the control into
 * Follow, which opens the target and marks the link visited if that worked.
 */
#include "kit/hyperlink.h"

#include <commctrl.h>
#include <shellapi.h>

#include "win/reflect.h"

namespace kit {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    size_t length = lstrlenA(prefix);
    return text.size() >= length &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), static_cast<int>(length), prefix,
                          static_cast<int>(length)) == CSTR_EQUAL;
}

}  // namespace

HyperLink::~HyperLink() { Release(); }

void HyperLink::Attach(HWND handle) {
    // Runs while hwnd still names the old control, which gets its own font back.
    Release();
    SubclassedWindow::Attach(handle);
    if (!hwnd) return;
    UnderlineFont();
    toolTip.Create(hwnd, Target());
    FitToText();
}

void HyperLink::UseTextAsTarget(bool use) {
    textIsTarget = use;
    toolTip.SetText(Target());
}

void HyperLink::SetAction(LinkAction newAction, const std::string& newTarget, int newShowCommand) {
    action = newAction;
    target = newTarget;
    showCommand = newShowCommand;
    toolTip.SetText(Target());
}

std::string HyperLink::Target() const {
    if (target.empty() && textIsTarget) return GetText();
    return target;
}

std::string HyperLink::ShellTarget() const {
    std::string address = Target();
    // A prefix already there, in whatever case, is not doubled.
    if (action == LinkAction::Email) return StartsWith(address, "mailto:") ? address : "mailto:" + address;
    // The shell takes a bare "www." address for a file name.
    return StartsWith(address, "www.") ? "https://" + address : address;
}

void HyperLink::Follow() {
    std::string address = ShellTarget();
    INT_PTR result = Open(address, showCommand);
    // ShellExecute reports success by a value above 32; a failed link keeps its unvisited colour.
    if (result <= 32) {
        OnOpenFailed(address, result);
        return;
    }
    visited = true;
    Invalidate();
}

INT_PTR HyperLink::Open(const std::string& address, int show) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(Parent(), "open", address.c_str(), nullptr, nullptr, show));
}

void HyperLink::OnOpenFailed(const std::string&, INT_PTR) { MessageBeep(MB_OK); }

LRESULT HyperLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    toolTip.RelayEvent(message, wParam, lParam);
    switch (message) {
    case win::ReflectedMessage(WM_CTLCOLORSTATIC):
        return OnCtlColor(reinterpret_cast<HDC>(wParam));
    case WM_NCHITTEST:
        return HTCLIENT;  // a static is transparent to the mouse otherwise
    case WM_SETCURSOR:
        if (!pointer) break;
        SetCursor(pointer);
        return TRUE;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown();
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(lParam);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text first, since the size and the tooltip are
        // worked out from the text read back.
        LRESULT result = DefaultProc(message, wParam, lParam);
        FitToText();
        toolTip.SetText(Target());
        return result;
    }
    case WM_DESTROY:
        // The window still exists at this point, so it can be given its former font before the
        // underlined one is deleted.
        Release();
        break;
    default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
}

LRESULT HyperLink::OnCtlColor(HDC dc) const {
    SetTextColor(dc, visited ? kVisitedLinkColour : kLinkColour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    if (underlinedFont) SelectObject(dc, underlinedFont);
    // The static fills its background with this brush. It is a system brush, so nobody deletes it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// The capture brings the button's release here even when the pointer has left the link by then.
void HyperLink::OnLeftButtonDown() { SetCapture(hwnd); }

void HyperLink::OnLeftButtonUp(LPARAM lParam) {
    // Without the capture, the press began elsewhere or another window took the mouse since, so it
    // is no click.
    if (GetCapture() != hwnd) return;
    ReleaseCapture();
    // Under capture the coordinates can be negative: 0xFFFB has to become -5, not 65531, or the
    // test below would misplace the point.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT client = ClientRect();
    if (PtInRect(&client, point)) Follow();
}

void HyperLink::UnderlineFont() {
    // Null means the control uses the system font. The underlined font then starts from the
    // default GUI font, and Release sends the null back.
    dialogFont = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    LOGFONTA font{};
    if (!GetObjectA(dialogFont ? dialogFont : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return;
    font.lfUnderline = TRUE;
    underlinedFont = CreateFontIndirectA(&font);
    if (underlinedFont) Send(WM_SETFONT, reinterpret_cast<WPARAM>(underlinedFont), FALSE);
}

// Only the text itself is the link: the control takes its text's size and
// keeps its left and top edges.
void HyperLink::FitToText() const {
    std::string text = GetText();
    HDC dc = GetDC(hwnd);
    // Measured in the control's own font, as a fresh dc would use another and give another size.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    RECT bounds{};
    DrawTextA(dc, text.c_str(), -1, &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    SetWindowPos(hwnd, nullptr, 0, 0, bounds.right, bounds.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HyperLink::Release() {
    toolTip.Destroy();
    if (!underlinedFont) return;
    // The control must let go of the font before it is deleted.
    if (hwnd) Send(WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
    DeleteObject(underlinedFont);
    underlinedFont = nullptr;
}

}  // namespace kit
