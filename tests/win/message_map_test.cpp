// Which rows of a message map a message reaches.
#include <windows.h>
#include <commctrl.h>

#include <doctest.h>

#include <string>
#include <vector>

#include "win/message_map.h"

namespace {

struct Target {
    std::vector<std::string> calls;
    bool paintTaken = false;

    void OnSave() { calls.push_back("save"); }
    void OnHelp() { calls.push_back("help"); }
    LRESULT OnClick(NMHDR*) {
        calls.push_back("click");
        return 7;
    }
    bool OnPaintDeclined(win::Message&) {
        calls.push_back("paint declined");
        return false;
    }
    bool OnPaint(win::Message&) {
        calls.push_back("paint");
        return paintTaken;
    }

    static const win::MessageHandler<Target> map[];
};

const win::MessageHandler<Target> Target::map[] = {
    win::OnCommand(1005, &Target::OnSave),
    win::OnNotify(1009, NM_CLICK, &Target::OnClick),
    win::OnHelpKey(&Target::OnHelp),
    win::OnMessage<WM_PAINT>(&Target::OnPaintDeclined),
    win::OnMessage<WM_PAINT>(&Target::OnPaint),
};

}  // namespace

TEST_CASE("a command row takes a click or menu item and an accelerator key, and nothing else") {
    struct Case {
        const char* what;
        WPARAM wParam;
        bool taken;
    } cases[] = {
        {"click or menu item", MAKEWPARAM(1005, 0), true},
        {"accelerator key", MAKEWPARAM(1005, 1), true},
        {"another notification", MAKEWPARAM(1005, BN_SETFOCUS), false},
        {"another control", MAKEWPARAM(1006, 0), false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Target target;
        win::Message message{WM_COMMAND, c.wParam, 0};
        CHECK(win::Dispatch(target, Target::map, message) == c.taken);
        CHECK(target.calls == (c.taken ? std::vector<std::string>{"save"} : std::vector<std::string>{}));
    }
}

TEST_CASE("a notification row takes its control's code and gives back the handler's result") {
    Target target;
    NMHDR click{nullptr, 1009, NM_CLICK};
    win::Message message{WM_NOTIFY, 1009, reinterpret_cast<LPARAM>(&click)};
    CHECK(win::Dispatch(target, Target::map, message));
    CHECK(message.result == 7);
    NMHDR other{nullptr, 1009, NM_DBLCLK};
    win::Message otherCode{WM_NOTIFY, 1009, reinterpret_cast<LPARAM>(&other)};
    CHECK_FALSE(win::Dispatch(target, Target::map, otherCode));
    CHECK(target.calls == std::vector<std::string>{"click"});
}

TEST_CASE("a row that declines hands the message to the next one for it") {
    for (bool taken : {false, true}) {
        CAPTURE(taken);
        Target target;
        target.paintTaken = taken;
        win::Message message{WM_PAINT, 0, 0};
        CHECK(win::Dispatch(target, Target::map, message) == taken);
        CHECK(target.calls == std::vector<std::string>{"paint declined", "paint"});
    }
}

TEST_CASE("F1's row answers help and asks for it") {
    Target target;
    win::Message message{WM_HELP, 0, 0};
    CHECK(win::Dispatch(target, Target::map, message));
    CHECK(message.result == TRUE);
    CHECK(target.calls == std::vector<std::string>{"help"});
}
