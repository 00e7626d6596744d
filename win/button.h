#pragma once
// A push button, check box or radio button.
#include "win/window.h"

namespace win {

class Button : public Window {
public:
    int GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }
    void SetCheck(int state) const { Send(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

}  // namespace win
