#pragma once
// Message maps: a table binding a message (and for WM_COMMAND and WM_NOTIFY a
// control id and a notification code) to a member handler.
//
//   const win::MessageHandler<MainDialog> MainDialog::messageMap[] = {
//       win::OnMessage(WM_PAINT, &MainDialog::OnPaint),
//       win::OnNotify(1009, LVN_COLUMNCLICK, &MainDialog::OnColumnClick),
//       win::OnCommand(1005, &MainDialog::OnSave),
//   };
#include <windows.h>

#include <cstddef>

namespace win {

// One message as the window procedure got it. A handler that takes it sets
// `result` (sent back through DWLP_MSGRESULT where the dialog needs that).
struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

template <class T>
struct MessageHandler {
    UINT message;
    UINT code;       // notification code: WM_COMMAND's high word, NMHDR::code
    UINT controlId;  // WM_COMMAND's low word, NMHDR::idFrom
    void (T::*command)();
    LRESULT (T::*notify)(NMHDR* header);
    bool (T::*raw)(Message& message);  // says whether it handled the message
};

template <class T>
constexpr MessageHandler<T> OnCommand(UINT controlId, void (T::*handler)(), UINT code = 0) {
    return {WM_COMMAND, code, controlId, handler, nullptr, nullptr};
}

template <class T>
constexpr MessageHandler<T> OnNotify(UINT controlId, UINT code, LRESULT (T::*handler)(NMHDR*)) {
    return {WM_NOTIFY, code, controlId, nullptr, handler, nullptr};
}

template <class T>
constexpr MessageHandler<T> OnMessage(UINT message, bool (T::*handler)(Message&)) {
    return {message, 0, 0, nullptr, nullptr, handler};
}

// Runs the first handler of the map that matches; false when none did or the
// matching raw handler declined.
template <class T, std::size_t N>
bool Dispatch(T& target, const MessageHandler<T> (&map)[N], Message& m) {
    for (const MessageHandler<T>& entry : map) {
        if (entry.message != m.id) continue;
        if (m.id == WM_COMMAND) {
            if (entry.controlId != LOWORD(m.wParam) || entry.code != HIWORD(m.wParam)) continue;
        } else if (m.id == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(m.lParam);
            if (entry.controlId != header->idFrom || entry.code != header->code) continue;
        }
        if (entry.command) {
            (target.*entry.command)();
            return true;
        }
        if (entry.notify) {
            m.result = (target.*entry.notify)(reinterpret_cast<NMHDR*>(m.lParam));
            return true;
        }
        if ((target.*entry.raw)(m)) return true;
    }
    return false;
}

}  // namespace win
