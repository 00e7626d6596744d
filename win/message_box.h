#pragma once
// A message box modal to its owner (none: a box of its own), under the
// caption its caller gives.
#include <windows.h>

#include <string>

namespace win {

inline int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    return MessageBoxA(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace win
