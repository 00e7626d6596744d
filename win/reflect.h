#pragma once
// Messages a dialog sends back to the control they concern, so that a control
// with behaviour of its own (owner drawing, its own colours) handles them.
#include <windows.h>

namespace win {

constexpr UINT kReflectBase = WM_APP + 0x1C00;
constexpr UINT ReflectedMessage(UINT message) { return kReflectBase + message; }

}  // namespace win
