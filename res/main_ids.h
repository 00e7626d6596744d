/*
 * Gives the main window's resources and controls the numbers that the resource script and the code
 * share; control ids need be unique only within one dialog, so 1000 to 1002 recur in the folder
 * chooser.
 */
#pragma once
// The main window: dialog, menu, accelerators, string and control ids.
#define IDD_MAIN 102
#define IDR_MAIN_MENU 128
#define IDR_MAIN_ACCELERATORS 139
#define IDS_ABOUTBOX 101

#define IDC_DIRECTORY 1000
#define IDC_SUBDIRECTORIES 1001
#define IDC_BROWSE 1002
#define IDC_STATUS_LINE 1003
#define IDC_STATUS_TEXT 1004
#define IDC_SAVE 1005
#define IDC_LOAD 1006
#define IDC_RESTORE 1008
#define IDC_RESULT_LIST 1009

#define IDM_ABOUTBOX 16
#define IDM_NEW 32772
#define IDM_EXIT 32773
#define IDM_CHECK 32774
#define IDM_SAVE_LIST 32775
#define IDM_RESTORE_INTO 32776
#define IDM_HELP 57670
