#pragma once
// An edit field; its text comes and goes through Window's GetText/SetText.
#include "win/window.h"

namespace win {

class Edit : public Window {};

}  // namespace win
