#include "console/stop_on_ctrl_c.h"

#include <windows.h>

#include <atomic>

namespace {

// Shared with the handler's thread: the handler takes no context.
std::atomic<NameBackup*> stoppable{nullptr};
std::atomic<bool> pressed{false};

BOOL WINAPI OnControlEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    pressed = true;
    if (NameBackup* engine = stoppable.load()) engine->RequestStop();
    return TRUE;
}

}  // namespace

StopOnCtrlC::StopOnCtrlC(NameBackup& engine) : engine(engine) {
    pressed = false;
    stoppable = &engine;
    SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

StopOnCtrlC::~StopOnCtrlC() {
    stoppable = nullptr;
    SetConsoleCtrlHandler(OnControlEvent, FALSE);
}

bool StopOnCtrlC::Pressed() const { return pressed; }

void StopOnCtrlC::KeepStopping() const {
    if (pressed) engine.RequestStop();
}
