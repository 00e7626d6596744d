#pragma once
// Message maps: a table binding a message to a member handler. Commands and
// notifications have rows of their own that also match the control id and
// the notification code, and so has F1's help, which holds the rule for F1;
// a row for any other message refuses those three.
//
//   const win::MessageHandler<MainDialog> MainDialog::messageMap[] = {
//       win::OnMessage<WM_PAINT>(&MainDialog::OnPaint),
//       win::OnNotify(1009, LVN_COLUMNCLICK, &MainDialog::OnColumnClick),
//       win::OnCommand(1005, &MainDialog::OnSave),
//       win::OnHelpKey(&MainDialog::OnHelpKey),
//   };
#include <windows.h>

#include <cstddef>

#include "win/keyboard.h"

namespace win {

// One message as the window procedure got it. A handler that takes it sets
// `result` (sent back through DWLP_MSGRESULT where the dialog needs that).
struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

// A command rather than another notification through WM_COMMAND: a click or
// a menu item sends the code 0, an accelerator key the code 1 with no
// control. From a control, 1 is a notification of its own (a list's or a
// combo box's selection change, a static's double click).
constexpr bool IsCommand(WPARAM wParam, LPARAM lParam) {
    return HIWORD(wParam) == 0 || (HIWORD(wParam) == 1 && lParam == 0);
}

template <class T>
struct MessageHandler {
    enum class Kind { Command, Notify, HelpKey, Other };

    bool Matches(const Message& m) const {
        if (m.id != message) return false;
        if (kind == Kind::Command) return controlId == LOWORD(m.wParam) && IsCommand(m.wParam, m.lParam);
        if (kind != Kind::Notify) return true;
        const NMHDR* header = reinterpret_cast<const NMHDR*>(m.lParam);
        return controlId == header->idFrom && code == header->code;
    }

    Kind kind;
    UINT message;
    UINT controlId;  // WM_COMMAND's low word, NMHDR::idFrom
    UINT code;       // NMHDR::code
    void (T::*command)();
    LRESULT (T::*notify)(NMHDR* header);
    bool (T::*other)(Message& message);  // says whether it handled the message
};

template <class T>
constexpr MessageHandler<T> OnCommand(UINT controlId, void (T::*handler)()) {
    return {MessageHandler<T>::Kind::Command, WM_COMMAND, controlId, 0, handler, nullptr, nullptr};
}

template <class T>
constexpr MessageHandler<T> OnNotify(UINT controlId, UINT code, LRESULT (T::*handler)(NMHDR*)) {
    return {MessageHandler<T>::Kind::Notify, WM_NOTIFY, controlId, code, nullptr, handler, nullptr};
}

// F1 (WM_HELP) asks for help only pressed alone: with Shift, Control or Alt
// held the handler does not run. Either way the message is answered.
template <class T>
constexpr MessageHandler<T> OnHelpKey(void (T::*handler)()) {
    return {MessageHandler<T>::Kind::HelpKey, WM_HELP, 0, 0, handler, nullptr, nullptr};
}

template <UINT message, class T>
constexpr MessageHandler<T> OnMessage(bool (T::*handler)(Message&)) {
    static_assert(message != WM_COMMAND && message != WM_NOTIFY && message != WM_HELP,
                  "commands, notifications and help have rows of their own");
    return {MessageHandler<T>::Kind::Other, message, 0, 0, nullptr, nullptr, handler};
}

// Runs the first handler of the map that matches; false when none did or the
// matching handler of another message declined.
template <class T, std::size_t N>
bool Dispatch(T& target, const MessageHandler<T> (&map)[N], Message& m) {
    using Kind = typename MessageHandler<T>::Kind;
    for (const MessageHandler<T>& entry : map) {
        if (!entry.Matches(m)) continue;
        switch (entry.kind) {
        case Kind::Command:
            (target.*entry.command)();
            return true;
        case Kind::Notify:
            m.result = (target.*entry.notify)(reinterpret_cast<NMHDR*>(m.lParam));
            return true;
        case Kind::HelpKey:
            m.result = TRUE;
            if (NoModifierHeld()) (target.*entry.command)();
            return true;
        case Kind::Other:
            if ((target.*entry.other)(m)) return true;
            break;
        }
    }
    return false;
}

}  // namespace win
