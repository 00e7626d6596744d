#pragma once
// The files the engine writes, beside the in-memory tree: a save's backup
// file, its ".bak" and its temporary files, by path. Two names made one by
// a hard link share their bytes. How the disk takes the writes is set for
// each input: writes that fail from a byte on, no hard links, a file held
// open by another program, or a process that dies before its n-th write
// operation (after which nothing it does reaches the disk).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace memory_files {

using Bytes = std::shared_ptr<std::string>;

struct WriteRules {
    std::uint64_t bytesLeft = UINT64_MAX;  // over all the files together
    bool hardLinks = true;
    long operationsLeft = -1;  // -1: the process never dies
    std::string heldOpen;      // a file another program holds open: nothing replaces it
};

// Every file by its path in upper case.
std::map<std::string, Bytes>& Files();
std::string KeyOf(const std::string& path);  // the path in the ANSI code page
std::string KeyOf(const std::wstring& path);
// The file's bytes, or "<missing>".
std::string Read(const std::string& path);
WriteRules& Rules();
// Counts one write operation: false once the process is dead.
bool Survives();
bool Died();
// No files, and a disk that takes every write.
void Reset();

}  // namespace memory_files
