#pragma once
// The engine as the main window runs it: a save that cannot write its file
// says so through the window, like every other box of the program, so that
// the command's progress waits meanwhile and tests can answer it.
#include <functional>
#include <string>
#include <utility>

#include "engine/name_backup.h"

class ProgramEngine : public NameBackup {
public:
    explicit ProgramEngine(std::function<void(const std::string&)> showWriteError)
        : showWriteError(std::move(showWriteError)) {}

protected:
    void ShowWriteError(const std::string& text) override { showWriteError(text); }

private:
    std::function<void(const std::string&)> showWriteError;
};
