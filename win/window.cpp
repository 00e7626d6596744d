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

}  // namespace win
