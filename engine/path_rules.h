#pragma once
// Which names and paths the engine may hand to the file system. A backup
// file is outside input: a name or directory in it must not be able to reach
// another item than the one it names, nor anything outside its tree.
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"

namespace paths {

// CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$ and CONOUT$, with any
// extension, in any case, with trailing dots or spaces: they name devices.
bool IsDeviceName(std::string_view name);

bool HasControlCharacter(std::string_view text);

// One plain component: not empty, not "." or "..", no control character, no
// separator, drive colon, wildcard or quote, no trailing dot or space (the
// system would trim it and name another item), not a device name.
bool IsSafeName(std::string_view name);

// The components of an absolute path: "X:" (a drive root) or "X:\a\b", and
// "\\server\share\a", whose first component is then "\\server\share". Empty
// when the path is not absolute or any component is unsafe: relative,
// drive-relative ("C:x") and root-relative ("\x") paths, "\\?\" and "\\.\"
// forms, forward slashes, empty components and a trailing separator.
std::vector<std::string_view> AbsoluteComponents(std::string_view path);

// A backup file's root: as above, and a drive root may end with its "\".
std::vector<std::string_view> RootComponents(std::string_view root);

// Whether a path has an absolute form at all ("X:" and "X:\...", "\\..."),
// safe or not: drive-relative, root-relative and relative paths have none.
bool LooksAbsolute(std::string_view path);

// Whether a directory given by its components is the root or lies below it,
// compared component by component without case.
bool IsWithin(const std::vector<std::string_view>& directory, const std::vector<std::string_view>& root,
              const fs::UpperCase& upper);

// "dir\name"; a drive root "c:" gives "c:\name".
std::string Join(const std::string& directory, const std::string& name);

}  // namespace paths
