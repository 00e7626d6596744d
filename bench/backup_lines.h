#pragma once
// Backup files of any length for the load benchmarks: a header, then
// "Dir" and "File" lines (one directory in ten) with long names; and the
// bytes of a backup file a benchmark wrote.
#include <string>

namespace bench {

void WriteBackupFile(const std::string& path, long lines);
// Empty when the file cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace bench
