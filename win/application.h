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

    // Registers the common controls, then runs InitInstance; the program
    // ends when it returns.
    int Run();

protected:
    // Runs the program's window; false when there is no message loop to run.
    virtual bool InitInstance() = 0;
};

}  // namespace win
