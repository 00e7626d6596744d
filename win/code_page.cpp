#include "win/code_page.h"

#include <vector>

namespace win {

bool ToExactAnsi(const std::wstring& wide, std::string& ansi) {
    ansi.clear();
    if (wide.empty()) return true;
    const int wideLength = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr,
                                     &usedDefault);
    if (length <= 0) return false;
    ansi.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &ansi[0], length, nullptr,
                        &usedDefault);
    if (usedDefault) return false;
    std::wstring back(wide.size() + 1, L'\0');
    int backLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, &back[0], static_cast<int>(back.size()));
    return back.compare(0, static_cast<std::size_t>(backLength), wide) == 0 && backLength == wideLength;
}

std::string ToShownAnsi(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int wideLength = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr,
                                     nullptr);
    if (length <= 0) return {};
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &ansi[0], length, nullptr, nullptr);
    return ansi;
}

std::wstring WideText(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    return std::wstring(text.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

}  // namespace win
