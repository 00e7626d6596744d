#include "win/window.h"

#include "win/code_page.h"

namespace win {

std::string Window::GetText() const {
    int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

std::wstring Window::GetWideText() const { return WideText(hwnd); }

// The length the window reports may be counted in the code page: a text
// that fills the buffer is read again into a larger one.
std::wstring Window::ExactText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 64, L'\0');
    for (;;) {
        const int copied = InternalGetWindowText(hwnd, &text[0], static_cast<int>(text.size()));
        if (copied < static_cast<int>(text.size()) - 1) {
            text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
            return text;
        }
        text.assign(text.size() * 2, L'\0');
    }
}

}  // namespace win
