#pragma once
// Icons and cursors.
#define IDI_TOLVAAN 128      // yellow folder with a magnifying glass
#define IDI_SAVE 129         // folder, blue arrow down into it
#define IDI_LOAD 131         // stack of white pages
#define IDI_RESTORE 137      // folder, blue arrow up out of it
#define IDI_BROWSE 138       // plain yellow folder
#define IDI_CLOSE 142        // black tick
#define IDI_FILE_FAILED 150  // page under a red no-entry sign
#define IDI_DIR_FAILED 151   // folder under a red no-entry sign
#define IDC_LINK_HAND 23460  // pointing hand, hot spot 5,0
#define IDC_LINK_NO 23461    // pointing hand with a no-entry sign
