#pragma once
// Backup files of any length for the load benchmarks: a header, then
// "Dir" and "File" lines (one directory in ten) with long names.
#include <string>

namespace bench {

void WriteBackupFile(const std::string& path, long lines);

}  // namespace bench
