// F1 in every window of the program: the main window, the About box and the
// folder chooser each ask for help for F1 alone, and for nothing with Shift,
// Control or Alt held.
#include <doctest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "modal_run.h"
#include "ui/about_dialog.h"
#include "ui/directory_chooser.h"

namespace {

// The About box and the chooser with the owner of each help request recorded.
class HelpRecordingAbout : public AboutDialog {
public:
    using AboutDialog::AboutDialog;
    std::vector<HWND> helpOwners;

protected:
    void OpenHelp(HWND owner) override { helpOwners.push_back(owner); }
};

class HelpRecordingChooser : public DirectoryChooser {
public:
    HelpRecordingChooser() : DirectoryChooser(L"c:\\", L"") {}
    std::vector<HWND> helpOwners;

protected:
    void OpenHelp(HWND owner) override { helpOwners.push_back(owner); }
};

}  // namespace

TEST_CASE("F1 asks for help in every window only without Shift, Control or Alt") {
    const StandInOwner mainWindow;  // under the About box
    REQUIRE(mainWindow.Handle() != nullptr);
    struct Case {
        std::string held;
        std::vector<int> keys;
        bool help;
    } cases[] = {
        {"nothing", {}, true},
        {"Shift", {VK_SHIFT}, false},
        {"Control", {VK_CONTROL}, false},
        {"Alt", {VK_MENU}, false},
        {"Control and Shift", {VK_CONTROL, VK_SHIFT}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.held);
        HWND shown = nullptr;
        auto pressF1 = [&](HWND box) {
            shown = box;
            {
                HeldKeys held(c.keys);
                PressF1();
            }
            PressKey(VK_ESCAPE);
        };
        auto asked = [&](HWND helpOwner) { return c.help ? std::vector<HWND>{helpOwner} : std::vector<HWND>{}; };

        TestMainDialog main;
        CHECK(RunModal(main, pressF1) == IDCANCEL);
        CHECK(main.helpOpened == (c.help ? 1 : 0));

        HelpRecordingAbout about(mainWindow.Handle());
        CHECK(RunModal(about, pressF1) == IDCANCEL);
        CHECK(about.helpOwners == asked(mainWindow.Handle()));

        HelpRecordingChooser chooser;
        CHECK(RunModal(chooser, pressF1) == IDCANCEL);
        CHECK(chooser.helpOwners == asked(shown));
    }
}
