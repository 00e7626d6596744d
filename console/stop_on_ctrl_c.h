#pragma once
// Ctrl+C and Ctrl+Break stop the running command as Escape does in the
// window: the engine ends the item at hand and stops before the next, and
// the program reports what was done. The system calls the handler on a
// thread of its own, while the engine works on the main thread.
#include "engine/name_backup.h"

class StopOnCtrlC {
public:
    // One at a time: the handler has no place for a context of its own.
    explicit StopOnCtrlC(NameBackup& engine);
    ~StopOnCtrlC();
    StopOnCtrlC(const StopOnCtrlC&) = delete;
    StopOnCtrlC& operator=(const StopOnCtrlC&) = delete;

    bool Pressed() const;
    // An operation forgets a stop asked before it began: asked again from
    // its reports, the stop holds whenever the key came.
    void KeepStopping() const;

private:
    NameBackup& engine;
};
