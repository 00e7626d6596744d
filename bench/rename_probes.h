#pragma once
// What each way of checking a rename costs under the platform, against the
// bare rename, in one run: the calls the engine's renames make, one variant
// at a time, over real files.
#include <string>
#include <vector>

namespace bench {

// Renames every file of `files` (full paths) away and back once per
// variant and run, and prints each variant's median cost per rename.
void ProbeRenameChecks(const std::vector<std::wstring>& files);

}  // namespace bench
