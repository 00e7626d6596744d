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

// Save, New, load, spoil and restore of a small tree, and Ctrl+N.
void RunCommandFlow(WindowDriver& driver);
// The screenshots for review (.bmp) into the folder; ends the program.
void RunScreenshots(WindowDriver& driver, const std::string& folder);

std::vector<Case> FolderChooserCases();
std::vector<Case> AboutBoxCases();
