// The application's start: its message loop runs only when the start-up
// leaves its windows to it.
#include <windows.h>

#include <doctest.h>

#include <initializer_list>

#include "win/application.h"

namespace {

// Asks the loop to end with code 7 at once, then leaves its windows to the
// loop or not.
class QuittingApplication : public win::Application {
public:
    explicit QuittingApplication(bool leaveToLoop) : leaveToLoop(leaveToLoop) {}
    int starts = 0;

protected:
    bool InitInstance() override {
        ++starts;
        PostQuitMessage(7);
        return leaveToLoop;
    }

private:
    bool leaveToLoop;
};

}  // namespace

TEST_CASE("the message loop runs, and ends the program with WM_QUIT's code, only when the start-up asks for it") {
    for (bool leaveToLoop : {true, false}) {
        CAPTURE(leaveToLoop);
        QuittingApplication application(leaveToLoop);
        CHECK(application.Run() == (leaveToLoop ? 7 : 0));
        CHECK(application.starts == 1);
        // Without the loop the quit message is still waiting.
        MSG left{};
        CHECK((PeekMessageA(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) == !leaveToLoop);
    }
}
