/*
 * Puts the engine's write error in an ownerless box with an OK button.
 */
#include "ui/program_engine.h"

#include "ui/program_boxes.h"

void ProgramEngine::ShowWriteError(const std::string& text) { ShowProgramBox(nullptr, text, MB_OK | MB_ICONERROR); }
