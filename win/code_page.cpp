/*
 * Converts texts between UTF-16 and byte code pages, and reads a window's text as UTF-16. The
 * string conversions ask the system for the length first and then fill a string of exactly that
 * size. CopyAsWide tries the caller's buffer first and falls back on FromCodePage. An empty text
 * or a failed conversion gives an empty result.
 */
#include "win/code_page.h"

#include <vector>

namespace win {

std::string ToShownAnsi(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int wideLength = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr,
                                     nullptr);
    if (length <= 0) return {};
    std::string ansi(static_cast<std::size_t>(length), '\0');
    // The flags must match those of the measuring call, or the length could differ from the
    // string's size.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &ansi[0], length, nullptr, nullptr);
    return ansi;
}

std::wstring FromCodePage(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, &wide[0], length);
    return wide;
}

// Most texts fit and go straight into the buffer.
void CopyAsWide(const std::string& bytes, UINT codePage, wchar_t* buffer, int room) {
    if (room <= 0) return;
    const int size = static_cast<int>(bytes.size());
    // A room of 0 would ask for the length instead of converting.
    const int length = size == 0 || room == 1 ? 0 : MultiByteToWideChar(codePage, 0, bytes.data(), size, buffer, room - 1);
    if (length > 0 || size == 0 || room == 1) {
        buffer[length] = L'\0';
        return;
    }
    // Zero here means that the text did not fit or could not be converted. With room 4 and
    // "abcdef" the direct call fails, and lstrcpynW then copies "abc" and the NUL.
    lstrcpynW(buffer, FromCodePage(bytes, codePage).c_str(), room);
}

std::string ToUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &utf8[0], length, nullptr, nullptr);
    return utf8;
}

std::wstring WideText(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    // The text can be shorter than the measured length, so the copied count sets the result's
    // size.
    int copied = GetWindowTextW(window, text.data(), length + 1);
    return std::wstring(text.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

}  // namespace win
