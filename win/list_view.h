#pragma once
// A list view in report view.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "win/subclassed_window.h"
#include "win/window.h"

namespace win {

enum class SortMark { None, Up, Down };

class ListView : public Window {
public:
    int ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    // Owner-data lists: the number of rows the list asks about.
    void SetItemCount(int count) const {
        Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    }
    // The same, drawn only when the list paints next: a list view draws its
    // scroll bar at once when the count changes, and again at its next
    // paint when the bar came or went, and under Wine each drawing of a
    // themed scroll bar costs tens of server round trips. So the count goes
    // in with drawing off as the default window procedure turns it off (the
    // list view's own WM_SETREDRAW draws the bar as drawing comes back on);
    // then the whole list is due for a paint, and the header too when it
    // was due or the change let it grow.
    void SetItemCountForNextPaint(int count) const;
    void DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }
    void SetTextColor(COLORREF color) const { Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)); }
    void SetExtendedStyle(DWORD mask, DWORD style) const {
        Send(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, static_cast<LPARAM>(style));
    }
    void SetSmallImages(HIMAGELIST images) const {
        Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    }
    int InsertColumn(int index, const std::string& title, int format, int width) const;
    // The text's width in pixels in the list's font.
    int StringWidth(const std::string& text) const {
        return static_cast<int>(Send(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    // A cell's text is read wide, as the list shows it; the ANSI form has
    // "?" for what the code page lacks.
    std::wstring WideItemText(int item, int subItem) const;
    std::string ItemText(int item, int subItem) const;
    int ItemImage(int item) const;
    HWND Header() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }
    // The arrow in a column's header.
    void SetSortMark(int column, SortMark mark) const;
    SortMark GetSortMark(int column) const;
};

// Paints a list view's client area into a device-independent bitmap of its
// own first and then copies it onto the window, for a list view that draws
// its rows off screen (LVS_EX_DOUBLEBUFFER). Under Wine a list view's own
// buffer is made like the screen, and every row image drawn into such a
// bitmap asks the server whether the displays changed (three requests and a
// question to the display driver, 0.1-0.3 ms, one for every row shown);
// drawn into a device-independent bitmap, nothing is asked. The pixels are
// the same.
class OffscreenListPaint : public SubclassedWindow {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    // The list's rows and background, drawn into the device context given.
    void PaintInto(HDC dc, const RECT& area);
};

}  // namespace win
