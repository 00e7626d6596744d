#include "console/console_output.h"

namespace {

// The code page every narrow literal of the program is compiled to.
constexpr UINT kProgramCodePage = 1251;
// Lines to a file or a pipe go out in pieces about this large.
constexpr std::size_t kWriteSize = 64 * 1024;
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

std::wstring Widen(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(codePage, 0, bytes.data(), size, &wide[0], length);
    return wide;
}

void AppendEscaped(std::wstring& text, std::wstring_view name) {
    for (wchar_t c : name) {
        if (c >= 0x20 && c != 0x7F) {
            text += c;
        } else if (c == L'\t') {
            text += L"\\t";
        } else if (c == L'\n') {
            text += L"\\n";
        } else if (c == L'\r') {
            text += L"\\r";
        } else {
            text += L"\\x";
            text += kHexDigits[(c >> 4) & 0xF];
            text += kHexDigits[c & 0xF];
        }
    }
}

// The line as the platform ends lines: CR LF.
std::wstring Ended(const std::wstring& text) {
    std::wstring line;
    line.reserve(text.size() + 2);
    for (wchar_t c : text) {
        if (c == L'\n') line += L'\r';
        line += c;
    }
    return line + L"\r\n";
}

void AppendUtf8(std::string& out, const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &out[start], length, nullptr, nullptr);
}

}  // namespace

ConsoleText& ConsoleText::Words(std::string_view words) {
    text += Widen(words, kProgramCodePage);
    return *this;
}

ConsoleText& ConsoleText::Name(std::string_view bytes, bool utf8) {
    AppendEscaped(text, Widen(bytes, utf8 ? CP_UTF8 : CP_ACP));
    return *this;
}

ConsoleText& ConsoleText::Name(std::wstring_view name) {
    AppendEscaped(text, name);
    return *this;
}

// A console is told by its mode: under Wine GetConsoleOutputCP gives 0 for
// a redirected stream and says nothing about it.
OutputStream::OutputStream(DWORD standardHandle) : handle(GetStdHandle(standardHandle)) {
    DWORD mode = 0;
    isConsole = handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

OutputStream::~OutputStream() { Flush(); }

void OutputStream::WriteLine(const ConsoleText& line) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return;
    const std::wstring text = Ended(line.Text());
    if (isConsole) {
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    AppendUtf8(pending, text);
    if (pending.size() >= kWriteSize) Flush();
}

// What cannot be written (a closed pipe) is dropped: the exit code still
// tells the outcome.
void OutputStream::Flush() {
    std::size_t done = 0;
    while (done < pending.size()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(pending.size() - done);
        if (!WriteFile(handle, pending.data() + done, size, &written, nullptr) || written == 0) break;
        done += written;
    }
    pending.clear();
}
