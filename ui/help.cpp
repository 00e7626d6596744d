#include "ui/help.h"

#include <shellapi.h>

#include <utility>

#include "win/message_box.h"

namespace {

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

Help::Help(std::string programPath) : programPath(std::move(programPath)) {}

std::string Help::ProgramPath() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

std::string Help::WithExtension(const char* extension) const {
    size_t dot = programPath.find_last_of('.');
    size_t slash = programPath.find_last_of("\\/");
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? programPath.substr(0, dot) : programPath) + extension;
}

std::string Help::ApplicationName() const {
    size_t slash = programPath.find_last_of("\\/");
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The Windows Help viewer when a help file is there (it is gone from current
// Windows), else the page; a message when neither opens.
void Help::Show(HWND owner) const {
    if (GetCapture()) ReleaseCapture();
    if (owner) SendMessageA(owner, WM_CANCELMODE, 0, 0);
    std::string helpFile = HelpFilePath();
    if (IsFile(helpFile) && RunWinHelp(owner, helpFile)) return;
    if (OpenPage(owner, PagePath())) return;
    // Over the box that is open on the owner (the About box, say), so that
    // closing the message does not enable the owner under it.
    HWND messageOwner = owner ? GetLastActivePopup(owner) : nullptr;
    ShowMessage(messageOwner, "Failed to launch help.", ApplicationName(), MB_OK | MB_ICONWARNING);
}

bool Help::RunWinHelp(HWND owner, const std::string& helpFile) const {
    return WinHelpA(owner, helpFile.c_str(), HELP_FORCEFILE, 0) != FALSE;
}

bool Help::OpenPage(HWND owner, const std::string& page) const {
    if (!IsFile(page)) return false;
    HINSTANCE result = ShellExecuteA(owner, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void Help::ShowMessage(HWND owner, const std::string& text, const std::string& caption, UINT type) const {
    win::ShowMessageBox(owner, text, caption, type);
}

void ShowHelp(HWND owner) { Help().Show(owner); }
