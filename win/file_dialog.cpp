#include "win/file_dialog.h"

#include <commdlg.h>

#include <vector>

namespace win {

namespace {

// The dialog wants the filter's parts separated by NUL characters.
std::vector<wchar_t> FilterParts(const std::wstring& filter) {
    std::vector<wchar_t> parts(filter.begin(), filter.end());
    for (wchar_t& c : parts)
        if (c == L'|') c = L'\0';
    parts.push_back(L'\0');
    parts.push_back(L'\0');
    return parts;
}

// The dialog appends the default extension after a dot itself, so a
// "*.ext" pattern must lose its "*." or typed names would end in "*.e".
std::wstring BareExtension(const std::wstring& extension) {
    std::wstring::size_type dot = extension.rfind(L'.');
    return dot == std::wstring::npos ? extension : extension.substr(dot + 1);
}

}  // namespace

std::wstring AskFileName(HWND owner, const FileDialogOptions& options) {
    std::vector<wchar_t> filter = FilterParts(options.filter);
    std::wstring extension = BareExtension(options.defaultExtension);
    std::vector<wchar_t> path(MAX_PATH * 4, L'\0');

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFilter = filter.data();
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = static_cast<DWORD>(path.size());
    request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    request.Flags = options.flags | OFN_EXPLORER;

    BOOL chosen = options.open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    return chosen ? std::wstring(path.data()) : std::wstring();
}

}  // namespace win
