#pragma once
// Texts between the wide API and the code pages: the system's ANSI one and
// UTF-8. The ANSI API best-fits what the code page lacks ("café" becomes
// "cafe", another name); these never do.
#include <windows.h>

#include <string>

namespace win {

// The text as far as the code page shows it: "?" for what it lacks, never
// a best fit that reads as another name.
std::string ToShownAnsi(const std::wstring& wide);

// Bytes of a code page as wide text; and wide text as UTF-8.
std::wstring FromCodePage(const std::string& bytes, UINT codePage);
std::string ToUtf8(const std::wstring& wide);
// Bytes of a code page as wide text into a buffer of `room` characters,
// cut to fit and ended by a NUL: a list view's request for a cell's text.
void CopyAsWide(const std::string& bytes, UINT codePage, wchar_t* buffer, int room);

// A window's text as it is, without the ANSI conversion.
std::wstring WideText(HWND window);

}  // namespace win
