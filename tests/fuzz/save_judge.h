#pragma once
// Judges the engine's save against the files of the in-memory disk. A first
// save is put in place whole and loads back as what it reported. A second
// one, under rules the input chooses (writes that fail from a byte on, no
// hard links, a file held open, a process that dies before some write),
// leaves every visible name whole: the file holds the first save or a whole second one, its
// ".bak" what it held or the first save. Unless the process died, a save
// that is not in place leaves both exactly as they were, its entries out
// of the model and no temporary file; after a death the next save puts its
// file in place and clears what was left. A broken rule aborts.
#include <string>

void JudgeSaves(const std::string& input);
