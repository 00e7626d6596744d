#pragma once
// The grey rendering of an icon, for buttons at rest.
#include <windows.h>

namespace kit {

// A new icon (the caller destroys it) with every colour turned to its
// brightness; null when the icon cannot be read.
HICON MakeGreyIcon(HICON icon);

}  // namespace kit
