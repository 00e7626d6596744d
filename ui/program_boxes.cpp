#include "ui/program_boxes.h"

#include <algorithm>

#include "win/message_box.h"

namespace {

const char kCaption[] = "Внимание";
// Marks a box already placed: it may be activated again, and the user may
// have moved it since.
const char kPlaced[] = "Tolvaan.BoxPlaced";

int Clamp(int position, int size, LONG low, LONG high) {
    return std::max<int>(low, std::min<int>(position, high - size));
}

// Over the middle of its owner, kept inside the work area of the owner's
// monitor.
void CentreOverOwner(HWND box) {
    HWND owner = GetWindow(box, GW_OWNER);
    if (!owner || GetPropA(box, kPlaced)) return;
    SetPropA(box, kPlaced, reinterpret_cast<HANDLE>(1));
    RECT boxRect{}, ownerRect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(owner, &ownerRect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const int width = boxRect.right - boxRect.left, height = boxRect.bottom - boxRect.top;
    const int x = (ownerRect.left + ownerRect.right - width) / 2;
    const int y = (ownerRect.top + ownerRect.bottom - height) / 2;
    SetWindowPos(box, nullptr, Clamp(x, width, monitor.rcWork.left, monitor.rcWork.right),
                 Clamp(y, height, monitor.rcWork.top, monitor.rcWork.bottom), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Under Wine an owner does not place its message box: the box is placed
// when it first becomes active.
LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) CentreOverOwner(reinterpret_cast<HWND>(wParam));
    if (code == HCBT_DESTROYWND) RemovePropA(reinterpret_cast<HWND>(wParam), kPlaced);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int ShowProgramBox(HWND owner, const std::string& text, UINT type) {
    HHOOK placing = owner ? SetWindowsHookExA(WH_CBT, PlaceBox, nullptr, GetCurrentThreadId()) : nullptr;
    const int answer = win::ShowMessageBox(owner, text, kCaption, type);
    if (placing) UnhookWindowsHookEx(placing);
    return answer;
}
