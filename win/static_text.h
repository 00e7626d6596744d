#pragma once
// A static text label.
#include "win/window.h"

namespace win {

class StaticText : public Window {};

}  // namespace win
