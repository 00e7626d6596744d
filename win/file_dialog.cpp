#include "win/file_dialog.h"

#include <commdlg.h>

#include <vector>

namespace win {

namespace {

// The dialog wants the filter's parts separated by NUL characters.
std::vector<char> FilterParts(const std::string& filter) {
    std::vector<char> parts(filter.begin(), filter.end());
    for (char& c : parts)
        if (c == '|') c = '\0';
    parts.push_back('\0');
    parts.push_back('\0');
    return parts;
}

// The dialog appends the default extension after a dot itself, so a
// "*.ext" pattern must lose its "*." or typed names would end in "*.e".
std::string BareExtension(const std::string& extension) {
    std::string::size_type dot = extension.rfind('.');
    return dot == std::string::npos ? extension : extension.substr(dot + 1);
}

}  // namespace

std::string AskFileName(HWND owner, const FileDialogOptions& options) {
    std::vector<char> filter = FilterParts(options.filter);
    std::string extension = BareExtension(options.defaultExtension);
    std::vector<char> path(MAX_PATH * 4, '\0');

    OPENFILENAMEA request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFilter = filter.data();
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = static_cast<DWORD>(path.size());
    request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    request.Flags = options.flags | OFN_EXPLORER;

    BOOL chosen = options.open ? GetOpenFileNameA(&request) : GetSaveFileNameA(&request);
    return chosen ? std::string(path.data()) : std::string();
}

}  // namespace win
