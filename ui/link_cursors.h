#pragma once
// The program's pointers over its links and link-look buttons.
#include "kit/icon_button.h"

// The pointing hand, and the hand with the no-entry sign.
kit::LinkCursors ProgramLinkCursors();
