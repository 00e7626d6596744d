/*
 * Builds a Windows path from an environment variable and stops the test early if the variable is
 * unset or the path leads nowhere.
 */
#include "linux_trees.h"

#include <doctest.h>
#include <windows.h>

#include <cstdlib>

namespace support {

std::string LinuxTree(const std::string& name) {
    const char* base = std::getenv("TOLVAAN_LINUX_TREES");
    REQUIRE_MESSAGE(base != nullptr, "run under ctest: it makes the Linux-side trees first");
    std::string path = std::string("Z:") + base + "/" + name;
    // A base of "/tmp/trees" and the name "names" give "Z:\tmp\trees\names".
    for (char& c : path) c = c == '/' ? '\\' : c;
    REQUIRE_MESSAGE(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, path);
    return path;
}

}  // namespace support
