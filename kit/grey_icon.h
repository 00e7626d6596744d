#pragma once
// The renderings of an icon that a button draws besides the icon itself.
#include <windows.h>

namespace kit {

// A new icon (the caller destroys it) with every colour turned to its
// brightness, for buttons at rest; null when the icon cannot be read.
HICON MakeGreyIcon(HICON icon);

// A new bitmap (the caller deletes it), black where the icon has ink (an
// opaque pixel that is not white) and white elsewhere: what DrawState
// embosses for a disabled button. The system's own conversion takes every
// pixel of an icon with an alpha channel for ink and embosses a blot.
HBITMAP MakeDisabledImage(HICON icon);

}  // namespace kit
