// The program's message boxes stand over their owner, wherever the owner
// was moved, and inside the screen.
#include <doctest.h>

#include <windows.h>

#include "modal_run.h"
#include "ui/program_boxes.h"

namespace {

// What the box looked like once it was up; it is then closed with OK.
struct SeenBox {
    HWND owner;
    UINT_PTR timer;
    RECT rect;
    bool seen;
};

// A timer callback gets no argument of the caller's, so the box being watched is reached through
// this pointer; it is null while no box is shown.
SeenBox* watching = nullptr;

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM found) {
    if (GetWindow(window, GW_OWNER) != watching->owner || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK LookAtBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedBox, reinterpret_cast<LPARAM>(&box));
    // An early tick can find no visible box yet and leaves the work to the next one; later ticks
    // must not measure it again.
    if (!box || watching->seen) return;
    watching->seen = true;
    GetWindowRect(box, &watching->rect);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

RECT ShownBoxOver(HWND owner) {
    SeenBox seen{owner, 0, {}, false};
    watching = &seen;
    // ShowProgramBox returns after the box is closed, so the look has to come from a timer that
    // the box's own message loop dispatches. The pointer is set first, as the callback reads it.
    seen.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, LookAtBox);
    ShowProgramBox(owner, "Прервать операцию?", MB_YESNO | MB_ICONQUESTION);
    KillTimer(nullptr, seen.timer);
    watching = nullptr;
    // Checked after the timer and the pointer are cleared, since a failed REQUIRE leaves the
    // function at once.
    REQUIRE(seen.seen);
    return seen.rect;
}

int Middle(LONG low, LONG high) { return static_cast<int>((low + high) / 2); }

}  // namespace

TEST_CASE("a program box stands over the middle of its owner, kept inside the screen") {
    StandInOwner standIn;
    HWND owner = standIn.Handle();
    REQUIRE(owner);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* where;
        int x, y;
        bool inside;  // the owner's middle leaves room for the box all round
    } cases[] = {
        {"near the top left", 20, 10, true},
        {"moved right and down", 300, 250, true},
        {"half off the bottom right", work.right - 200, work.bottom - 100, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.where));
        SetWindowPos(owner, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        RECT ownerRect;
        GetWindowRect(owner, &ownerRect);
        const RECT box = ShownBoxOver(owner);
        CHECK(box.left >= work.left);
        CHECK(box.top >= work.top);
        CHECK(box.right <= work.right);
        CHECK(box.bottom <= work.bottom);
        if (c.inside) {
            // Halving drops a remainder: edges 20 and 321 give 170, not 170.5, so two centred
            // boxes may differ by 1.
            CHECK(std::abs(Middle(box.left, box.right) - Middle(ownerRect.left, ownerRect.right)) <= 1);
            CHECK(std::abs(Middle(box.top, box.bottom) - Middle(ownerRect.top, ownerRect.bottom)) <= 1);
        }
    }
}
