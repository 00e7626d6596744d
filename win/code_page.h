#pragma once
// Texts between the wide API and the system's ANSI code page. The ANSI API
// best-fits what the code page lacks ("café" becomes "cafe", another name);
// these tell when a text does not survive the code page exactly.
#include <windows.h>

#include <string>

namespace win {

// The code page's bytes for `wide`; false when they would not give back
// exactly the same characters.
bool ToExactAnsi(const std::wstring& wide, std::string& ansi);

// The text as far as the code page shows it: "?" for what it lacks, never
// a best fit that reads as another name.
std::string ToShownAnsi(const std::wstring& wide);

// Bytes of the code page as wide text; and wide text as UTF-8.
std::wstring FromCodePage(const std::string& bytes, UINT codePage);
std::string ToUtf8(const std::wstring& wide);
// The same into a buffer of `room` characters, cut to fit and ended by a
// NUL: a list view's request for a cell's text.
void CopyAsWide(const std::string& bytes, UINT codePage, wchar_t* buffer, int room);

// A window's text as it is, without the ANSI conversion.
std::wstring WideText(HWND window);

}  // namespace win
