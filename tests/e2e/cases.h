#pragma once
// The end-to-end cases. Each gets the program freshly started and leaves
// it with no box open, for the runner to end it with Exit.
#include <functional>
#include <string>
#include <vector>

#include "window_driver.h"

struct Case {
    std::string name;
    std::function<void(WindowDriver&)> run;
};

class Work;

// Save, New, load, spoil and restore of a small tree, and Ctrl+N.
void RunCommandFlow(WindowDriver& driver);
// A save over the open file while another program holds it: the write
// error, then the warning, and the old file untouched.
void RunLockedFileSave(WindowDriver& driver);
// Saves the work tree into its backup file, answering every box.
bool Save(WindowDriver& driver, const Work& work);
// The screenshots for review (.bmp) into the folder, named with the DPI the
// program runs at, and the checks of the window's layout at that DPI; ends
// the program.
void RunScreenshots(WindowDriver& driver, const std::string& folder, int dpi);

std::vector<Case> FolderChooserCases();
std::vector<Case> AboutBoxCases();
