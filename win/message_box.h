#pragma once
// The program's message boxes: modal to their owner, captioned "Внимание".
#include <windows.h>

#include <string>

namespace win {

inline int ShowMessageBox(HWND owner, const std::string& text, UINT type) {
    return MessageBoxA(owner, text.c_str(), "Внимание", type);
}

}  // namespace win
