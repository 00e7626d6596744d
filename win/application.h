#pragma once
// The application object: the program's start-up, run once from WinMain.
#include <windows.h>

namespace win {

class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Registers the common controls and runs InitInstance; then the
    // application's own message loop, when InitInstance asks for it, until
    // WM_QUIT. Returns the program's exit code: WM_QUIT's, else 0.
    int Run();

protected:
    // Starts the program: true when its windows are left to the message
    // loop, false when it has run them itself (a modal dialog, say).
    virtual bool InitInstance() = 0;
};

}  // namespace win
