#pragma once
// A list view in report view.
#include <windows.h>
#include <commctrl.h>

#include <string>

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
    void DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }
    void SetTextColor(COLORREF color) const { Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)); }
    void SetSmallImages(HIMAGELIST images) const {
        Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    }
    int InsertColumn(int index, const std::string& title, int format, int width) const;
    // The text's width in pixels in the list's font.
    int StringWidth(const std::string& text) const {
        return static_cast<int>(Send(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    std::string ItemText(int item, int subItem) const;
    int ItemImage(int item) const;
    HWND Header() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }
    // The arrow in a column's header.
    void SetSortMark(int column, SortMark mark) const;
    SortMark GetSortMark(int column) const;
};

}  // namespace win
