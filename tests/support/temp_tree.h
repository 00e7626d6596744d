#pragma once
// Folders and files that tests make on the real file system and remove again.
#include <string>

namespace support {

// A new, empty folder in `parent` (the temporary directory when empty), named
// `prefix` and a number.
std::string MakeUniqueFolder(const std::string& prefix, const std::string& parent = "");
// Removes a folder with everything in it, read-only items included.
void RemoveTree(const std::string& path);

void WriteWholeFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace support
