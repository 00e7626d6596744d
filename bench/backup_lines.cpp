/*
 * Builds tab-separated text in memory and writes it out in blocks, and reads a file back whole
 * with a single call.
 */
#include "bench/backup_lines.h"

#include <windows.h>

#include <cstdio>

namespace bench {

void WriteBackupFile(const std::string& path, long lines) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string bytes = "Info\t\t\t\nInfo\tRoot\tc:\\Bench\t\nInfo\tSubDir\t1\t\n";
    char line[256];
    for (long i = 0; i < lines; ++i) {
        int n = std::snprintf(line, sizeof line, "%s\tLong File Name Number %ld.txt\tLONG~%03ld.TXT\tc:\\Bench\\Folder %ld\n",
                              i % 10 ? "File" : "Dir", i, i % 1000, i / 100);
        bytes.append(line, static_cast<size_t>(n));
        // A block exceeds 1 MiB by less than one line.
        if (bytes.size() > (1 << 20)) {
            DWORD written;
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            bytes.clear();
        }
    }
    // Writes the remainder, including the header when no block filled.
    DWORD written;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    // Keeps only the bytes delivered; got stays 0 for an empty file.
    bytes.resize(got);
    return bytes;
}

}  // namespace bench
