#pragma once
// Trees that only the Linux side can make (links, names outside the code
// page, a full disk), made by ctest before the tests run.
#include <string>

namespace support {

// The tree `name` of the folder ctest names in TOLVAAN_LINUX_TREES, reached
// through Z:; the test fails when it is not there.
std::string LinuxTree(const std::string& name);

}  // namespace support
