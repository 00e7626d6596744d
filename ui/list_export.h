#pragma once
// The result list as a text file a user can keep or send on: UTF-8 with a
// byte order mark (which spreadsheets need to read it as UTF-8), a header
// line, then every row in the list's current order, its columns separated
// by TAB. Control characters in the texts are written as \t, \n or \xNN,
// as the header line says.
#include <windows.h>

#include <string>

#include "ui/result_list.h"

// A text with its control characters written as \t, \n or \xNN.
std::wstring EscapedForList(const std::wstring& text);

// The file's bytes.
std::string ListExportText(const ResultList& list);

// Writes them under a temporary name beside `path` and only then puts the
// file in place, so that a failed write leaves a file already there as it
// was. The system's error code when it fails, else 0.
DWORD WriteListFile(const std::wstring& path, const std::string& bytes);
