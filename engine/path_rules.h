#pragma once
// Which names and paths the engine may hand to the file system. A backup
// file is outside input: a name or directory in it must not be able to reach
// another item than the one it names, nor anything outside its tree. The
// rules work on UTF-16; the engine reaches every path through the long-path
// form, which takes each name as it is.
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"

namespace paths {

// "X:" and "X:\" both mean the root of drive X in this program, never the
// drive's current directory: the engine's own form is "X:", the system's
// "X:\".
bool IsDriveRoot(std::string_view path);
bool IsDriveRoot(std::wstring_view path);
// A directory in the engine's form: a drive root as "X:", anything else as
// it is.
std::string AsDirectory(std::string path);
std::wstring AsDirectory(std::wstring path);

// CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$ and CONOUT$, with any
// extension, in any case, with trailing dots or spaces: they name devices.
bool IsDeviceName(std::string_view name);
bool IsDeviceName(std::wstring_view name);

bool HasControlCharacter(std::wstring_view text);
bool EndsInDotOrSpace(std::wstring_view name);

// One plain component: not empty, not "." or "..", no control character, no
// separator, drive colon, wildcard or quote, not a device name. A trailing
// dot or space is the name's own: the long-path form keeps it.
bool IsSafeName(std::wstring_view name);

// The components of an absolute path: "X:" (a drive root) or "X:\a\b", and
// "\\server\share\a", whose first component is then "\\server\share". Empty
// when the path is not absolute or any component is unsafe: relative,
// drive-relative ("C:x") and root-relative ("\x") paths, "\\?\" and "\\.\"
// forms, forward slashes, empty components and a trailing separator.
std::vector<std::wstring_view> AbsoluteComponents(std::wstring_view path);

// Whether the long-path form takes the path as it is: as above, but a
// component may be a device name, which that form names as an item, never
// as the device.
bool TakesAsItIs(std::wstring_view path);

// A backup file's root: as above, and a drive root may end with its "\".
std::vector<std::wstring_view> RootComponents(std::wstring_view root);

// Whether a directory can be the root of a save: a usable root, whatever
// the code page holds (its lines are then UTF-8).
bool IsSaveRoot(std::wstring_view root);
// Whether a directory can be the root of a save in ANSI lines: a usable
// root whose every component every reader of those lines reaches as it is
// (no trailing dot or space, which the ANSI functions trim).
bool IsAnsiRoot(const std::string& root);

// Whether a path has an absolute form at all ("X:" and "X:\...", "\\..."),
// safe or not: drive-relative, root-relative and relative paths have none.
bool LooksAbsolute(std::wstring_view path);

// Whether a directory given by its components is the root or lies below it,
// compared component by component without case.
bool IsWithin(const std::vector<std::wstring_view>& directory, const std::vector<std::wstring_view>& root,
              const fs::CaseFold& fold);

// "dir\name"; a drive root, "c:" or "c:\", gives "c:\name".
std::string Join(const std::string& directory, const std::string& name);
std::wstring Join(std::wstring_view directory, std::wstring_view name);

}  // namespace paths
