#pragma once
// The engine as the main window runs it: a save that cannot write its file
// says so in the program's box, which has no owner window.
#include "engine/name_backup.h"

class ProgramEngine : public NameBackup {
protected:
    void ShowWriteError(const std::string& text) override;
};
