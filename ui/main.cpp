/*
 * Runs the application object and returns its result as the exit code.
 */
#include <windows.h>

#include "ui/tolvaan_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    TolvaanApp application;
    return application.Run();
}
