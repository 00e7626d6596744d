// The engine's file-system module for a host build: the backup file is a
// block of memory, and nothing else exists. Only the fuzzer uses it.
#include "memory_file_system.h"

#include <cstdlib>
#include <cstring>

namespace {
const unsigned char* fileBytes = nullptr;
std::size_t fileLength = 0;
}  // namespace

void SetMemoryFile(const unsigned char* bytes, std::size_t length) {
    fileBytes = bytes;
    fileLength = length;
}

namespace fs {

struct DirectoryListing::FindData {};

DirectoryListing::DirectoryListing(const std::string&) {}
DirectoryListing::~DirectoryListing() = default;
std::string DirectoryListing::FullPathOf(const std::string& name) const { return name; }
bool DirectoryListing::Next(FoundItem&) { return false; }

bool FitsAnsiPath(const std::string& path) { return path.size() < 260; }
bool FileExists(const std::string&) { return false; }
void DeleteFileAt(const std::string&) {}
bool MoveItem(const std::string&, const std::string&) { return false; }
bool MoveItemToAlias(const std::string&, const std::string&) { return false; }

AppendFile::~AppendFile() = default;
bool AppendFile::Open(const std::string&) { return false; }
bool AppendFile::Append(const std::string&) { return false; }
void AppendFile::Close() {}

ReadOnlyFile::~ReadOnlyFile() = default;
bool ReadOnlyFile::Open(const std::string&) { return fileBytes != nullptr; }
std::uint64_t ReadOnlyFile::Length() { return fileLength; }

// Reads past the end of the input are a fault of the reader.
std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    if (offset > fileLength || size > fileLength - offset) std::abort();
    std::memcpy(buffer, fileBytes + offset, size);
    return size;
}

UpperCaseComparer::UpperCaseComparer() {
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

bool UpperCaseComparer::Equal(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

bool IsLeadByte(char) { return false; }
void ShowErrorBox(const std::string&, const std::string&) {}

}  // namespace fs
