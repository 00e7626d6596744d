// A modeless dialog's window and the object that holds it.
#include <windows.h>

#include <doctest.h>

#include "res/about_ids.h"
#include "win/dialog.h"

namespace {

// A member that notes, as it goes, whether its dialog's window is still there.
struct WindowWatch {
    const HWND& window;
    bool& windowWasThere;
    ~WindowWatch() { windowWasThere = IsWindow(window) != FALSE; }
};

class WatchedDialog : public win::Dialog {
public:
    explicit WatchedDialog(bool& windowWasThere) : win::Dialog(IDD_ABOUT), watch{window, windowWasThere} {}

protected:
    bool OnInitDialog() override {
        window = Handle();
        return true;
    }

private:
    HWND window = nullptr;
    WindowWatch watch;
};

}  // namespace

TEST_CASE("a modeless dialog's window goes before the dialog's members") {
    bool windowWasThere = true;
    HWND window = nullptr;
    {
        win::Modeless<WatchedDialog> dialog(windowWasThere);
        REQUIRE(dialog.Create());
        window = dialog.Handle();
        REQUIRE(IsWindow(window));
    }
    CHECK_FALSE(windowWasThere);
    CHECK_FALSE(IsWindow(window));
}
