#pragma once
// Data exchange between a dialog's controls and its members, in either
// direction, step by step in the order the dialog lists them.
#include <windows.h>

#include <string>

namespace win {

class Window;

class DataExchange {
public:
    DataExchange(HWND dialog, bool fromControls) : dialog(dialog), fromControls(fromControls) {}

    bool FromControls() const { return fromControls; }

    // Binds a member control object to the dialog's control (once).
    void Control(int id, Window& control) const;
    void Text(int id, std::string& value) const;
    void Text(int id, std::wstring& value) const;
    // Towards the control a value outside 0..2 shows as a cleared box.
    void Check(int id, int& value) const;

private:
    HWND dialog;
    bool fromControls;
};

}  // namespace win
