#pragma once
// A non-owning, non-copyable view of a window handle with one-line methods.
#include <windows.h>

#include <string>

namespace win {

class Window {
public:
    Window() = default;
    explicit Window(HWND hwnd) : hwnd(hwnd) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    HWND Handle() const { return hwnd; }
    bool IsAttached() const { return hwnd != nullptr; }
    // Binds this object to a control; controls with behaviour of their own
    // subclass the window here.
    virtual void Attach(HWND handle) { hwnd = handle; }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(hwnd, message, wParam, lParam);
    }
    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    int Id() const { return GetDlgCtrlID(hwnd); }
    HWND Parent() const { return GetParent(hwnd); }

    std::string GetText() const;
    void SetText(const std::string& text) const { SetWindowTextA(hwnd, text.c_str()); }
    // The same without the ANSI conversion: names the code page lacks too.
    // For a control of the system's, whose window procedure is a wide one.
    std::wstring GetWideText() const;
    void SetText(const std::wstring& text) const { SetWindowTextW(hwnd, text.c_str()); }
    // A window of our own is an ANSI one: its WM_SETTEXT keeps the text in
    // the code page, and WM_GETTEXT hands it back so. The default procedure
    // called in UTF-16 keeps the text as it is, and the caption shows it
    // so; ExactText reads it back without a message.
    void SetExactText(const std::wstring& text) const {
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::wstring ExactText() const;

    // Whether the control takes the user's input; a control that means
    // something else by it says so in its own.
    virtual void Enable(bool enable) { EnableWindow(hwnd, enable ? TRUE : FALSE); }
    virtual bool IsEnabled() const { return IsWindowEnabled(hwnd) != FALSE; }
    void Show(int command) const { ShowWindow(hwnd, command); }
    bool IsVisible() const { return IsWindowVisible(hwnd) != FALSE; }
    void Focus() const { SetFocus(hwnd); }
    bool IsIconic() const { return ::IsIconic(hwnd) != FALSE; }

    RECT ClientRect() const { RECT r{}; GetClientRect(hwnd, &r); return r; }
    RECT WindowRect() const { RECT r{}; GetWindowRect(hwnd, &r); return r; }
    void Invalidate(bool erase = true) const { InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE); }
    void Update() const { UpdateWindow(hwnd); }

    LONG_PTR Style() const { return GetWindowLongPtrA(hwnd, GWL_STYLE); }

protected:
    HWND hwnd = nullptr;
};

}  // namespace win
