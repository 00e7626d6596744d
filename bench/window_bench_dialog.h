#pragma once
// The real main window as the window benchmarks drive it: its file dialogs
// answer with one backup file and its questions with Yes; commands are sent
// as a click sends them.
#include <windows.h>

#include <string>

#include "res/resource.h"
#include "ui/main_dialog.h"

namespace bench {

class BenchMainDialog : public MainDialog {
public:
    std::string backupPath;

protected:
    std::wstring AskFileToOpen() override { return Wide(backupPath); }
    std::wstring AskFileToSave() override { return Wide(backupPath); }
    int ShowMessage(const std::string&, UINT type) override {
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }

private:
    static std::wstring Wide(const std::string& ansi) {
        std::wstring wide(ansi.size(), L'\0');
        wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
            CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], static_cast<int>(wide.size()))));
        return wide;
    }
};

inline void DispatchAll() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The command as a click sends it, then what it left to draw.
inline void Command(const MainDialog& dialog, int id) {
    SendMessageA(dialog.Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    DispatchAll();
}

// The window idle and empty again, outside the timed part.
inline void StartAfresh(const MainDialog& dialog) { Command(dialog, IDM_NEW); }

inline HWND Control(const MainDialog& dialog, int id) { return GetDlgItem(dialog.Handle(), id); }

inline long Recorded(const MainDialog& dialog) {
    return dialog.Engine().GetDirCount() + dialog.Engine().GetFileCount();
}

}  // namespace bench
