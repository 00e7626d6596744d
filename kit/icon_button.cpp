/*
 * Runs a button that paints its own icon and caption and carries a tooltip, with a flat or a link
 * look. The window text stores caption and tooltip together, split at the first line feed.
 * WindowProc relays a message to the tooltip, drops input for a disabled link and then handles the
 * rest; a reflected WM_DRAWITEM leads to OnDrawItem, which paints background, content and focus in
 * that order. LoadIcon prepares a grey and a disabled rendering, and drawing picks among them by
 * look, hover, press and enabled state.
 */
#include "kit/icon_button.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "kit/grey_icon.h"
#include "win/reflect.h"

namespace kit {

namespace {

// Distances at 96 DPI; they grow with the DPI, as the icons do.
constexpr int kMargin = 4;      // between the edge and the content
constexpr int kGap = 4;         // between icon and caption
constexpr int kPushOffset = 2;  // content shift while pressed
constexpr int kFocusInset = 4;  // dotted focus rectangle inside the edge

// MulDiv rounds to the nearest pixel: a distance of 4 becomes 5 at 120 DPI and 6 at 144.
int Scaled(int pixelsAt96Dpi) {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixelsAt96Dpi, dpi, 96);
}

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// Without a line feed, find gives npos and substr takes the whole text.
std::string BeforeLineFeed(const std::string& text) { return text.substr(0, text.find('\n')); }

// Only the first line feed splits, so a tooltip may have several lines: "Save\nOne\nTwo" gives
// "One\nTwo".
std::string AfterLineFeed(const std::string& text) {
    std::string::size_type feed = text.find('\n');
    return feed == std::string::npos ? std::string() : text.substr(feed + 1);
}

// Clearing the handle lets this run again without a second destroy, and lets the drawing code test
// for a missing icon.
void DestroyIconIfAny(HICON& handle) {
    if (handle) DestroyIcon(handle);
    handle = nullptr;
}

void DeleteBitmapIfAny(HBITMAP& handle) {
    if (handle) DeleteObject(handle);
    handle = nullptr;
}

}  // namespace

IconButton::~IconButton() { ReleaseResources(); }

void IconButton::ReleaseResources() {
    DestroyIconIfAny(icon);
    DestroyIconIfAny(greyIcon);
    DeleteBitmapIfAny(disabledImage);
    DeleteBitmapIfAny(background);
    tooltip.Destroy();
}

void IconButton::SetUp(int iconId, const std::string& tooltipText, Look buttonLook, const LinkCursors& cursors) {
    // The zeros ask for the system's icon size. The window is fitted to the icon and to the
    // caption it has by now.
    LoadIcon(iconId, true, 0, 0);
    EnableTooltip(true);
    SetTooltipText(tooltipText);
    SetLinkCursors(cursors);
    SetLook(buttonLook);
}

bool IconButton::LoadIcon(int iconId, bool resizeToContent, int width, int height) {
    int cx = width > 0 ? width : GetSystemMetrics(SM_CXICON);
    int cy = height > 0 ? height : GetSystemMetrics(SM_CYICON);
    HICON loaded = static_cast<HICON>(
        LoadImageA(Module(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
    // The old icon and its renderings go only after the new one has loaded, so a failure leaves
    // the button as it was.
    if (!loaded) return false;
    DestroyIconIfAny(icon);
    DestroyIconIfAny(greyIcon);
    DeleteBitmapIfAny(disabledImage);
    icon = loaded;
    greyIcon = MakeGreyIcon(icon);
    disabledImage = MakeDisabledImage(icon);
    iconSize = {cx, cy};
    if (resizeToContent && hwnd) {
        SIZE size = ContentSize();
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate(false);
    return true;
}

// Measured on one line in the button's own font; without a caption or a window it is zero, and
// ContentSize and IconRect then leave out the gap.
SIZE IconButton::CaptionSize() const {
    std::string caption = Caption();
    SIZE size{0, 0};
    if (caption.empty() || !hwnd) return size;
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    RECT box{0, 0, 0, 0};
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &box, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    size.cx = box.right - box.left;
    size.cy = box.bottom - box.top;
    return size;
}

SIZE IconButton::ContentSize() const {
    SIZE caption = CaptionSize();
    SIZE size;
    // The push offset is included so that shifted content still fits. At 96 DPI the frame is 2 * 4
    // + 2 = 10, so a 32 pixel icon with a 50 pixel caption needs 10 + 32 + 4 + 50 = 96.
    const int frame = 2 * Scaled(kMargin) + Scaled(kPushOffset);
    size.cx = frame + iconSize.cx + (caption.cx > 0 ? Scaled(kGap) + caption.cx : 0);
    size.cy = frame + std::max(iconSize.cy, caption.cy);
    return size;
}

std::string IconButton::Caption() const { return BeforeLineFeed(GetText()); }

std::string IconButton::TooltipText() const { return AfterLineFeed(GetText()); }

void IconButton::SetWindowTexts(const std::string& caption, const std::string& tip) const {
    // An empty tip adds no line feed, so the window text is then just the caption.
    SetText(tip.empty() ? caption : caption + "\n" + tip);
}

void IconButton::EnableTooltip(bool enable) {
    if (!hwnd) return;
    // The tooltip is made the first time it is enabled; later calls only switch it on or off.
    if (!tooltip.Handle() && enable && !tooltip.Create(hwnd, TooltipText())) return;
    tooltip.Activate(enable);
}

void IconButton::SetTooltipText(const std::string& text) {
    // The caption is read back and written again, because setting the window text replaces both
    // parts.
    SetWindowTexts(Caption(), text);
    tooltip.SetText(text);
}

bool IconButton::SetLook(Look newLook) {
    // The flat look is painted in answer to WM_DRAWITEM, which Windows sends for owner-drawn
    // buttons, so another button type is refused and keeps its look.
    if (newLook == Look::Flat && (Style() & BS_TYPEMASK) != BS_OWNERDRAW) return false;
    look = newLook;
    Invalidate(false);
    return true;
}

void IconButton::Enable(bool enable) {
    if (look != Look::Link) {
        SubclassedWindow::Enable(enable);
        return;
    }
    // A disabled link stays enabled for Windows, because a disabled window gets no mouse messages
    // and could not show its noEntry cursor. RefusesInput blocks clicks and keys instead, and
    // without WS_TABSTOP the Tab key passes over it.
    linkDisabled = !enable;
    LONG_PTR style = Style();
    style = enable ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrA(hwnd, GWL_STYLE, style);
    Invalidate(false);
}

bool IconButton::IsEnabled() const { return look == Look::Link ? !linkDisabled : SubclassedWindow::IsEnabled(); }

// Pointer moves and WM_SETCURSOR are let through, so that a disabled link still shows its cursor.
bool IconButton::RefusesInput(UINT message) const {
    if (look != Look::Link || !linkDisabled) return false;
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case BM_CLICK:
        return true;
    default:
        return false;
    }
}

// ---- Pointer tracking ---------------------------------------------------

void IconButton::SetHovered(bool on) {
    // Mouse moves come in a stream; only a change of state repaints.
    if (hovered == on) return;
    hovered = on;
    Invalidate(false);
}

// A flat button frames itself while the pointer is over it; it holds the
// mouse to learn when the pointer leaves.
void IconButton::OnMouseMove(LPARAM point) {
    if (look != Look::Flat || !IsEnabled()) return;
    POINT where{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    RECT client = ClientRect();
    bool inside = PtInRect(&client, where) != FALSE;
    if (inside && !hovered) {
        SetHovered(true);
        // With the capture, moves outside the button still arrive here, and the first of them ends
        // the hover.
        if (GetCapture() != hwnd) SetCapture(hwnd);
    } else if (!inside && hovered) {
        SetHovered(false);
        // While the left button is down, the capture belongs to the press; releasing it would
        // break off the click.
        if (GetCapture() == hwnd && !(GetKeyState(VK_LBUTTON) & 0x8000)) ReleaseCapture();
    }
}

bool IconButton::OnSetCursor() {
    if (look != Look::Link) return false;
    HCURSOR cursor = linkDisabled ? linkCursors.noEntry : linkCursors.hand;
    // Without a cursor for this state, the message goes on to the default handling.
    if (!cursor) return false;
    SetCursor(cursor);
    return true;
}

// The link look is transparent: it keeps what the dialog and the controls
// behind it have painted where it stands, as it first erases itself.
void IconButton::CaptureBackground(HDC own) {
    // Taken once and kept; a later erase could find the button's own drawing there. WM_SIZE drops
    // the copy, and the next erase takes a new one.
    if (background || !hwnd) return;
    RECT bounds = ClientRect();
    HDC memory = CreateCompatibleDC(own);
    background = CreateCompatibleBitmap(own, bounds.right, bounds.bottom);
    HGDIOBJ old = SelectObject(memory, background);
    BitBlt(memory, 0, 0, bounds.right, bounds.bottom, own, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one dc at a time, and DrawBackground selects this one
    // into its own.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// ---- Drawing ------------------------------------------------------------

void IconButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
    bool pressed = (item.itemState & ODS_SELECTED) != 0;
    // Windows does not report a disabled link in itemState, as its window stays enabled, so
    // linkDisabled is asked as well.
    bool disabled = (item.itemState & ODS_DISABLED) != 0 || (look == Look::Link && linkDisabled);
    DrawBackground(item.hDC, item.rcItem, pressed, disabled);
    DrawContent(item.hDC, item.rcItem, pressed, disabled);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocus(item.hDC, item.rcItem);
}

void IconButton::DrawBackground(HDC dc, const RECT& bounds, bool pressed, bool disabled) const {
    // The saved picture covers the whole button, so old text and focus marks vanish; the face
    // colour and the edges below are not for it.
    if (look == Look::Link && background) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, background);
        BitBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, memory,
               0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        return;
    }
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    // A flat button has no edge at rest or when disabled, a sunken one while pressed and a raised
    // one under the pointer.
    if (look != Look::Flat || disabled) return;
    RECT frame = bounds;
    if (pressed)
        DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    else if (hovered)
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
}

HICON IconButton::IconToDraw(bool pressed, bool disabled) const {
    // Grey is for a flat button at rest. If no grey icon could be made, the coloured one stands
    // in.
    if (look != Look::Flat || disabled || pressed || hovered || !greyIcon) return icon;
    return greyIcon;
}

RECT IconButton::IconRect(const RECT& bounds, bool pressed) const {
    SIZE caption = CaptionSize();
    int contentWidth = iconSize.cx + (caption.cx > 0 ? Scaled(kGap) + caption.cx : 0);
    int shift = pressed ? Scaled(kPushOffset) : 0;
    // Icon, gap and caption are centred as one block. At 96 DPI, a 32 pixel icon and a 28 pixel
    // caption make 64; in a button 100 wide they start at 18, or at 20 while pressed.
    int left = bounds.left + (bounds.right - bounds.left - contentWidth) / 2 + shift;
    int top = bounds.top + (bounds.bottom - bounds.top - iconSize.cy) / 2 + shift;
    return {left, top, left + iconSize.cx, top + iconSize.cy};
}

void IconButton::DrawContent(HDC dc, const RECT& bounds, bool pressed, bool disabled) const {
    RECT place = IconRect(bounds, pressed);
    if (icon) {
        // The embossed image is for the flat look; otherwise a disabled button keeps its coloured
        // icon, and only the caption turns grey.
        if (disabled && look == Look::Flat && disabledImage)
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(disabledImage), 0, place.left, place.top,
                       iconSize.cx, iconSize.cy, DST_BITMAP | DSS_DISABLED);
        else
            DrawIconEx(dc, place.left, place.top, IconToDraw(pressed, disabled), iconSize.cx, iconSize.cy, 0,
                       nullptr, DI_NORMAL);
    }
    std::string caption = Caption();
    if (caption.empty()) return;
    const int shift = pressed ? Scaled(kPushOffset) : 0;
    // The caption starts behind the icon, whose place already includes the shift to the right; the
    // shift down is added here, so both move together.
    RECT text{place.right + (iconSize.cx > 0 ? Scaled(kGap) : 0), bounds.top + shift, bounds.right,
              bounds.bottom + shift};
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The font belongs to the control and the dc to the sender of the message, so the dc gets its
    // old font back.
    SelectObject(dc, oldFont);
}

// Both looks frame icon and caption with the dotted rectangle: a mark drawn
// over the icon is lost in its colours.
void IconButton::DrawFocus(HDC dc, const RECT& bounds) const {
    RECT focus = bounds;
    InflateRect(&focus, -Scaled(kFocusInset), -Scaled(kFocusInset));
    DrawFocusRect(dc, &focus);
}

// Enter clicks the focused button, as the dialog manager does for a push
// button; a held key clicks once.
bool IconButton::WantsKey(const MSG* message) {
    // Windows also sends WM_GETDLGCODE without a message, to ask in general; the null pointer then
    // claims no key.
    if (!message || message->wParam != VK_RETURN) return false;
    return message->message == WM_KEYDOWN || message->message == WM_CHAR;
}

void IconButton::OnEnter(LPARAM keyData) {
    // Bit 30 of the key data is set when the key was already down, which marks the repeats of a
    // held key.
    const LPARAM wasDown = LPARAM(1) << 30;
    if (keyData & wasDown) return;
    // The parent gets the same notification as from a mouse click, so it needs no code of its own
    // for Enter.
    SendMessageA(Parent(), WM_COMMAND, MAKEWPARAM(Id(), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// ---- Messages -----------------------------------------------------------

LRESULT IconButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    tooltip.RelayEvent(message, wParam, lParam);
    // Comes after the tooltip relay, so a disabled link can still show its tip.
    if (RefusesInput(message)) return 0;
    switch (message) {
    case win::ReflectedMessage(WM_DRAWITEM):
        OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ERASEBKGND:
        // At this moment the dc still holds what was painted behind the button. Returning TRUE
        // below leaves the erasing to DrawBackground, which fills the whole area.
        if (look == Look::Link) CaptureBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_SIZE:
        DeleteBitmapIfAny(background);
        break;
    case WM_GETDLGCODE:
        // The flag is added to the default answer, so the button keeps its other codes; it stops
        // the dialog manager from giving Enter to the default button.
        if (WantsKey(reinterpret_cast<const MSG*>(lParam)))
            return DefaultProc(message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (wParam != VK_RETURN) break;
        OnEnter(lParam);
        return 0;
    case WM_CHAR:
        // The same key press also brings a WM_CHAR; WM_KEYDOWN has dealt with it, so it ends here.
        if (wParam == VK_RETURN) return 0;
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        break;
    case WM_CAPTURECHANGED:
        // lParam names the window that now has the mouse. If it is another one, no move will
        // report the pointer leaving, so the hover ends here.
        if (reinterpret_cast<HWND>(lParam) != hwnd) SetHovered(false);
        break;
    case WM_ENABLE:
        // OnMouseMove ignores a disabled button and would never clear the hover.
        if (!wParam) SetHovered(false);
        break;
    case WM_SETCURSOR:
        if (OnSetCursor()) return TRUE;
        break;
    case WM_DESTROY:
        // A hovering flat button may still hold the mouse when its window goes.
        if (GetCapture() == hwnd) ReleaseCapture();
        break;
    default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
}

}  // namespace kit
