/*
 * Appends separators and text items to the end of a menu that stays its owner's, each call telling
 * whether the system took the item.
 */
#pragma once
// A non-owning view of a menu handle.
#include <windows.h>

#include <string>

namespace win {

class Menu {
public:
    explicit Menu(HMENU handle) : handle(handle) {}
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // FALSE gets the window's own copy, which can be changed; TRUE would reset it.
    static Menu SystemMenuOf(HWND window) { return Menu(GetSystemMenu(window, FALSE)); }

    HMENU Handle() const { return handle; }
    bool AppendSeparator() const { return AppendMenuA(handle, MF_SEPARATOR, 0, nullptr) != FALSE; }
    bool AppendString(UINT id, const std::string& text) const {
        return AppendMenuA(handle, MF_STRING, id, text.c_str()) != FALSE;
    }

private:
    HMENU handle;
};

}  // namespace win
