#pragma once
// The engine as one command of the console program runs it: its owner
// reports to the console, and Ctrl+C stops it.
#include "console/console_output.h"
#include "console/console_report.h"
#include "console/stop_on_ctrl_c.h"
#include "engine/name_backup.h"

struct ConsoleEngine {
    explicit ConsoleEngine(ConsoleStreams& streams) : stop(engine), report(engine, streams, stop) {
        engine.SetOwner(&report);
    }
    NameBackup engine;
    StopOnCtrlC stop;
    ConsoleReport report;
};
