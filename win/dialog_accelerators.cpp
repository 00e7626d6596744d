/*
 * Makes accelerator keys work while a dialog runs its own message loop. Attach loads the table,
 * hangs it on the dialog's window and hooks the calling thread; the static FilterProc has no
 * object and gets the table from the window alone. Detach undoes all three, and Attach calls it
 * first, so an object serves one dialog at a time.
 */
#include "win/dialog_accelerators.h"

namespace win {

namespace {
// The dialog carries its table as a window property, so the hook finds it
// from any message's window.
const char kTableProperty[] = "Tolvaan.Accelerators";
}

bool DialogAccelerators::Attach(HWND window, int tableId) {
    Detach();
    table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(tableId));
    if (!table || !window) return false;
    dialog = window;
    SetPropA(dialog, kTableProperty, table);
    // The hook covers this thread only, so Attach must run on the thread of the dialog's loop.
    hook = SetWindowsHookExA(WH_MSGFILTER, FilterProc, nullptr, GetCurrentThreadId());
    return hook != nullptr;
}

void DialogAccelerators::Detach() {
    if (hook) UnhookWindowsHookEx(hook);
    // The window may be gone before this object is.
    if (dialog && IsWindow(dialog)) RemovePropA(dialog, kTableProperty);
    if (table) DestroyAcceleratorTable(table);
    hook = nullptr;
    dialog = nullptr;
    table = nullptr;
}

LRESULT CALLBACK DialogAccelerators::FilterProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX) {
        MSG* message = reinterpret_cast<MSG*>(lParam);
        HWND root = message->hwnd ? GetAncestor(message->hwnd, GA_ROOT) : nullptr;
        HACCEL keys = root ? static_cast<HACCEL>(GetPropA(root, kTableProperty)) : nullptr;
        // TRUE tells the dialog's loop that the key is used up, so it is not handled a second time
        // as ordinary input.
        if (keys && TranslateAcceleratorA(root, keys, message)) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace win
