// Which rows of a message map a message reaches.
#include <windows.h>
#include <commctrl.h>

#include <doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "res/about_ids.h"
#include "win/dialog.h"
#include "win/message_map.h"

namespace {

// Records which handlers ran and in what order, so a test can tell a row that was passed over from
// one that ran and declined.
struct Target {
    std::vector<std::string> calls;
    bool paintTaken = false;

    void OnSave() { calls.push_back("save"); }
    void OnHelp() { calls.push_back("help"); }
    // The 7 has no meaning of its own; the test looks for it again in the message's result.
    LRESULT OnClick(NMHDR*) {
        calls.push_back("click");
        return 7;
    }
    // The returned bool tells Dispatch whether the message was taken; false sends it on to later
    // rows.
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

// The order of the rows counts. The declining paint row stands before the one that may take the
// message; the other way round, a taken paint would never reach it and the expected calls would
// not match.
const win::MessageHandler<Target> Target::map[] = {
    win::OnCommand(1005, &Target::OnSave),
    win::OnNotify(1009, NM_CLICK, &Target::OnClick),
    win::OnHelpKey(&Target::OnHelp),
    win::OnMessage<WM_PAINT>(&Target::OnPaintDeclined),
    win::OnMessage<WM_PAINT>(&Target::OnPaint),
};

}  // namespace

// The high word of wParam is 0 for a menu item or a button's click and 1 for an accelerator, but
// CBN_SELCHANGE is 1 as well. What tells them apart is lParam, which is null for the accelerator
// and the control's window for the combo box.
TEST_CASE("a command row takes a click or menu item and an accelerator key, and nothing else") {
    // Any window stands for the control that sends a notification.
    const LPARAM control = reinterpret_cast<LPARAM>(GetDesktopWindow());
    struct Case {
        const char* what;
        WPARAM wParam;
        LPARAM lParam;
        bool taken;
    } cases[] = {
        {"click or menu item", MAKEWPARAM(1005, 0), 0, true},
        {"a button's click", MAKEWPARAM(1005, BN_CLICKED), control, true},
        {"accelerator key", MAKEWPARAM(1005, 1), 0, true},
        {"a control's code 1: a selection change", MAKEWPARAM(1005, CBN_SELCHANGE), control, false},
        {"another notification", MAKEWPARAM(1005, BN_SETFOCUS), control, false},
        {"another control", MAKEWPARAM(1006, 0), 0, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // A new target for each case, so its calls start out empty.
        Target target;
        win::Message message{WM_COMMAND, c.wParam, c.lParam};
        CHECK(win::Dispatch(target, Target::map, message) == c.taken);
        CHECK(target.calls == (c.taken ? std::vector<std::string>{"save"} : std::vector<std::string>{}));
    }
}

TEST_CASE("a notification row takes its control's code and gives back the handler's result") {
    Target target;
    NMHDR click{nullptr, 1009, NM_CLICK};
    // The message carries the header's address, so the header must outlive the dispatch. The id
    // 1009 stands both in wParam and in the header, as in a real notification.
    win::Message message{WM_NOTIFY, 1009, reinterpret_cast<LPARAM>(&click)};
    CHECK(win::Dispatch(target, Target::map, message));
    CHECK(message.result == 7);
    NMHDR other{nullptr, 1009, NM_DBLCLK};
    win::Message otherCode{WM_NOTIFY, 1009, reinterpret_cast<LPARAM>(&other)};
    CHECK_FALSE(win::Dispatch(target, Target::map, otherCode));
    CHECK(target.calls == std::vector<std::string>{"click"});
}

// Both handlers run in either case, in the order of their rows. When the second declines too,
// Dispatch returns false and the message counts as unhandled.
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
    // lParam is null here, so the row has to work without reading the help details that a real
    // WM_HELP points to.
    win::Message message{WM_HELP, 0, 0};
    CHECK(win::Dispatch(target, Target::map, message));
    // The handler itself returns nothing, so the TRUE is set by the row. It marks F1 as answered;
    // default handling would pass the message on to the parent window.
    CHECK(message.result == TRUE);
    CHECK(target.calls == std::vector<std::string>{"help"});
}

namespace {

// Shared on purpose by a combo box and a button, so a selection change and a real click meet the
// same command row.
constexpr int kPickId = 1005;

// A dialog with a command row for kPickId and the dialog's own IDCANCEL,
// and a combo box of each of these ids.
class ComboDialog : public win::Dialog {
public:
    ComboDialog() : win::Dialog(IDD_ABOUT) {}

    std::vector<std::string> calls;
    // Shows that the notifications did arrive; without it, an empty calls list would also fit a
    // combo box that never sent anything.
    std::vector<WORD> comboCodes;  // the codes the combo boxes sent
    HWND pickCombo = nullptr, cancelCombo = nullptr, pickButton = nullptr;

    void OnPick() { calls.push_back("pick"); }
    static const win::MessageHandler<ComboDialog> map[];

protected:
    // The controls are made here because they need the dialog's window as their parent, and that
    // exists by now.
    bool OnInitDialog() override {
        pickCombo = AddControl("COMBOBOX", kPickId, CBS_DROPDOWNLIST | WS_VSCROLL);
        cancelCombo = AddControl("COMBOBOX", IDCANCEL, CBS_DROPDOWNLIST | WS_VSCROLL);
        pickButton = AddControl("BUTTON", kPickId, BS_PUSHBUTTON);
        for (HWND combo : {pickCombo, cancelCombo})
            for (const char* text : {"first", "second", "third"})
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        return true;
    }
    // The map has no row for IDCANCEL, so a "cancel" in the calls came by way of the base dialog.
    void OnCancel() override { calls.push_back("cancel"); }
    bool HandleMessage(win::Message& message) override;

private:
    HWND AddControl(const char* windowClass, int id, DWORD style) {
        // The counter goes up before it is used, so the controls stand at 110, 140 and 170 and do
        // not share a place.
        const int top = 80 + 30 * static_cast<int>(++added);
        // For a child window the menu argument carries the control's id. It is widened to pointer
        // size before the cast to a handle.
        return CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 10, top, 120, 100, Handle(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }
    unsigned added = 0;
};

const win::MessageHandler<ComboDialog> ComboDialog::map[] = {
    win::OnCommand(kPickId, &ComboDialog::OnPick),
};

bool ComboDialog::HandleMessage(win::Message& message) {
    const HWND from = reinterpret_cast<HWND>(message.lParam);
    // The test for null is needed: menu items and accelerators send a null lParam, which would
    // equal the combo handles while they are still null. The code is noted before the dispatch, so
    // it is kept whether or not a row takes the message.
    if (message.id == WM_COMMAND && from && (from == pickCombo || from == cancelCombo))
        comboCodes.push_back(HIWORD(message.wParam));
    return win::Dispatch(*this, map, message);
}

}  // namespace

TEST_CASE("a combo box's selection change runs no command of its id, a click and an accelerator do") {
    win::Modeless<ComboDialog> dialog;
    REQUIRE(dialog.Create());
    REQUIRE(dialog.pickCombo);
    REQUIRE(dialog.cancelCombo);
    for (HWND combo : {dialog.pickCombo, dialog.cancelCombo}) {
        // A combo box starts with no selection, so one press of Down moves it from -1 to 0. A key
        // is used because CB_SETCURSEL sends no CBN_SELCHANGE. SendMessage returns after the key
        // is handled, so the codes can be checked right away.
        SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
        REQUIRE(SendMessageA(combo, CB_GETCURSEL, 0, 0) == 0);
    }
    // Each sent its selection change (code 1), beside other notifications.
    REQUIRE(std::count(dialog.comboCodes.begin(), dialog.comboCodes.end(), CBN_SELCHANGE) == 2);
    CHECK(dialog.calls.empty());

    SendMessageA(dialog.pickButton, BM_CLICK, 0, 0);
    SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(kPickId, 1), 0);  // as an accelerator sends it
    SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0);
    // The first "pick" comes from the button's click and the second from the accelerator; the
    // combo boxes added none.
    CHECK(dialog.calls == std::vector<std::string>{"pick", "pick", "cancel"});
}
