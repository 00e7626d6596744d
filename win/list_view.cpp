/*
 * Wraps a list view's messages for columns, cell texts, images and sort marks, and paints the list
 * without flicker. The ListView methods keep no copy of what they set: they ask the control or its
 * header each time. OffscreenListPaint takes over WM_PAINT, lets the list draw into a bitmap of
 * the client area's size and copies the finished update area to the window in one step.
 */
#include "win/list_view.h"

#include <vector>

#include "win/code_page.h"

namespace win {

int ListView::InsertColumn(int index, const std::string& title, int format, int width) const {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<char*>(title.c_str());
    column.iSubItem = index;
    return static_cast<int>(Send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&column)));
}

// Sets the count with drawing turned off and then invalidates the list, so the change shows in one
// later paint. The header is invalidated only when it needs it, which spares it a needless
// repaint.
void ListView::SetItemCountForNextPaint(int count) const {
    // Turning drawing back on makes DefWindowProc set WS_VISIBLE, which would show a list that is
    // meant to be hidden.
    if (!(Style() & WS_VISIBLE)) {
        SetItemCount(count);
        return;
    }
    const HWND header = Header();
    RECT before{};
    GetWindowRect(header, &before);
    // This must be asked before drawing goes off, since the header's pending update is lost then.
    const bool headerDue = GetUpdateRect(header, nullptr, FALSE) != FALSE;
    // Turning drawing off validates the list and its children.
    DefWindowProcA(hwnd, WM_SETREDRAW, FALSE, 0);
    SetItemCount(count);
    DefWindowProcA(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    RECT after{};
    GetWindowRect(header, &after);
    RECT both{};
    UnionRect(&both, &before, &after);
    // The union differs from the old rectangle only where the header now covers new ground. If it
    // spanned 0 to 400 and now ends at 420, it is repainted; if it now ends at 380, the union is
    // still 0 to 400 and it is not.
    if (headerDue || !EqualRect(&both, &before)) InvalidateRect(header, nullptr, TRUE);
}

// A text longer than 1023 characters is cut, as the buffer's last place is for the NUL.
std::wstring ListView::WideItemText(int item, int subItem) const {
    std::vector<wchar_t> buffer(1024, L'\0');
    LVITEMW request{};
    request.iSubItem = subItem;
    request.pszText = buffer.data();
    request.cchTextMax = static_cast<int>(buffer.size());
    SendMessageW(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
    // The control may point pszText at a text of its own instead of filling the buffer, so the
    // pointer is read back from the request.
    return request.pszText ? std::wstring(request.pszText) : std::wstring();
}

std::string ListView::ItemText(int item, int subItem) const { return ToShownAnsi(WideItemText(item, subItem)); }

int ListView::ItemImage(int item) const {
    LVITEMA request{};
    request.mask = LVIF_IMAGE;
    request.iItem = item;
    // A failed request, for an item that does not exist, say, gives -1.
    if (!Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&request))) return -1;
    return request.iImage;
}

void ListView::SetSortMark(int column, SortMark mark) const {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    HWND header = Header();
    if (!SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item))) return;
    // The other format bits, such as the alignment, were read above and are written back
    // unchanged. Both arrows are cleared first, so going from Up to Down does not leave two set.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (mark == SortMark::Up) item.fmt |= HDF_SORTUP;
    if (mark == SortMark::Down) item.fmt |= HDF_SORTDOWN;
    SendMessageA(header, HDM_SETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

SortMark ListView::GetSortMark(int column) const {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageA(Header(), HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)))
        return SortMark::None;
    if (item.fmt & HDF_SORTUP) return SortMark::Up;
    return (item.fmt & HDF_SORTDOWN) ? SortMark::Down : SortMark::None;
}

namespace {

// A 32-bit device-independent bitmap selected into a memory device context.
class OffscreenBitmap {
public:
    OffscreenBitmap(HDC like, int width, int height) : dc(CreateCompatibleDC(like)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        if (dc) bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) previous = SelectObject(dc, bitmap);
    }
    ~OffscreenBitmap() {
        // A bitmap cannot be deleted properly while a device context holds it, so the old one is
        // selected back first, and the context goes last.
        if (previous) SelectObject(dc, previous);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    OffscreenBitmap(const OffscreenBitmap&) = delete;
    OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

    // The previous object is set only when the context, the bitmap and the selection all
    // succeeded, so this one test covers each failure.
    HDC Dc() const { return previous ? dc : nullptr; }

private:
    HDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

}  // namespace

LRESULT OffscreenListPaint::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A paint into a given device context (a print, a buffer) is the list's own.
    if (message == WM_PAINT && wParam == 0) {
        Paint();
        return 0;
    }
    return DefaultProc(message, wParam, lParam);
}

// A list view that buffers its paint leaves WM_ERASEBKGND alone, and given
// a device context it draws its rows without their background: the update
// region gets the list's background colour first. A bitmap that cannot be
// had means a paint straight onto the window.
void OffscreenListPaint::Paint() {
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(hwnd, &paint);
    if (!screen) return;
    const RECT area = paint.rcPaint;
    const RECT client = ClientRect();
    if (!IsRectEmpty(&area) && client.right > 0 && client.bottom > 0) {
        // The bitmap has the size of the whole client area, so the list draws at its usual
        // coordinates and the copy needs no offset.
        OffscreenBitmap buffer(screen, client.right, client.bottom);
        if (buffer.Dc()) {
            PaintInto(buffer.Dc(), area);
            BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer.Dc(), area.left,
                   area.top, SRCCOPY);
        } else {
            PaintInto(screen, area);
        }
    }
    // This must follow every successful BeginPaint, even when there was nothing to draw.
    EndPaint(hwnd, &paint);
}

void OffscreenListPaint::PaintInto(HDC dc, const RECT& area) {
    // Saving the state lets RestoreDC undo the clipping and whatever the list's drawing changes in
    // the context.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    HBRUSH background = CreateSolidBrush(static_cast<COLORREF>(Send(LVM_GETBKCOLOR)));
    FillRect(dc, &area, background);
    DeleteObject(background);
    // The call goes to the list's own procedure with a device context in wParam, so it draws there
    // and does not come back to Paint.
    DefaultProc(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

}  // namespace win
