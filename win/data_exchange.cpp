/*
 * Moves values between a dialog's controls and the caller's variables, looking each control up by
 * its id; fromControls, fixed at construction, decides which side is overwritten.
 */
#include "win/data_exchange.h"

#include "win/window.h"

namespace win {

// The exchange runs again with every UpdateData, so an object already attached is left as it is.
void DataExchange::Control(int id, Window& control) const {
    if (!control.IsAttached()) control.Attach(GetDlgItem(dialog, id));
}

void DataExchange::Text(int id, std::string& value) const {
    Window item(GetDlgItem(dialog, id));
    if (fromControls)
        value = item.GetText();
    else
        item.SetText(value);
}

void DataExchange::Text(int id, std::wstring& value) const {
    Window item(GetDlgItem(dialog, id));
    if (fromControls)
        value = item.GetWideText();
    else
        item.SetText(value);
}

void DataExchange::Check(int id, int& value) const {
    HWND item = GetDlgItem(dialog, id);
    if (fromControls) {
        // Only BST_CHECKED gives 1: a box in the third state (2) reads as 0.
        value = SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    } else {
        int state = (value >= 0 && value <= 2) ? value : 0;
        SendMessageA(item, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}

}  // namespace win
