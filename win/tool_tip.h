#pragma once
// A tooltip over one control: created on the control's parent, it shows its
// text while the pointer rests on the control. It owns its window. The
// control hands it its mouse messages (RelayEvent).
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace win {

class ToolTip {
public:
    ToolTip() = default;
    ~ToolTip() { Destroy(); }
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    bool Create(HWND control, const std::string& text);
    void SetText(const std::string& text) const;
    void Activate(bool active) const;
    // Passes the control's mouse messages on; the others are ignored.
    void RelayEvent(UINT message, WPARAM wParam, LPARAM lParam) const;
    void Destroy();
    HWND Handle() const { return window; }

private:
    TOOLINFOA ToolFor(const std::string& text) const;

    HWND window = nullptr;
    HWND control = nullptr;
};

}  // namespace win
