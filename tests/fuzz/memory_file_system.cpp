// The engine's file-system module for the host build, over the in-memory
// disk: it answers listings, opening, locating and renaming as the platform
// does under Wine. Every backup file opened holds the fuzzer's input; the
// disk takes no writes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Some private fields of the Windows classes mean nothing here (the host's
// code page is single-byte; a listing is a list in memory).
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "engine/file_system.h"
#include "memory_disk.h"

namespace fs {

namespace {

constexpr unsigned long kInvalidHandle = 6, kWriteProtect = 19, kSharingViolation = 32;
constexpr unsigned long kAccessDenied = 5;

using memory_disk::At;

// An open item is the index of what it reached, plus one.
void* HandleOf(int item) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(item) + 1); }
int ItemOf(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1); }

std::wstring Widen(const std::string& text) {
    std::wstring wide;
    for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

// What FindFirstFile of one name answers: the item with exactly that name,
// else the first in listing order whose name or alias matches without case.
int FindListed(int directory, const std::string& name) {
    int first = memory_disk::kNone;
    for (int child : memory_disk::Children(directory)) {
        const memory_disk::Item& item = At(child);
        if (item.exact && item.name == name) return child;
        const bool matches = (item.exact && memory_disk::EqualNoCase(item.name, name)) ||
                             (!item.alias.empty() && memory_disk::EqualNoCase(item.alias, name));
        if (matches && first == memory_disk::kNone) first = child;
    }
    return first;
}

}  // namespace

struct DirectoryListing::FindData {
    std::vector<ListedItem> items;
    std::size_t next = 0;
};

DirectoryListing::DirectoryListing(const std::string& dir) : current(new FindData) {
    int directory = memory_disk::kNone;
    if (Error error = memory_disk::ResolveDirectory(dir, directory)) {
        openError = error;
        return;
    }
    if (At(directory).unlistable) {
        openError = {ErrorKind::AccessDenied, kAccessDenied};
        return;
    }
    for (int child : memory_disk::Children(directory)) {
        const memory_disk::Item& item = At(child);
        // Attributes describe a link's target; only a directory link shows
        // that it is one.
        const bool isDirectory = At(memory_disk::Follow(child)).isDirectory;
        current->items.push_back({item.name, item.alias, item.exact, isDirectory, item.IsLink() && isDirectory});
    }
    handle = current;
}

DirectoryListing::~DirectoryListing() { delete current; }

bool DirectoryListing::Next(ListedItem& item) {
    if (!handle || current->next >= current->items.size()) return false;
    item = current->items[current->next++];
    return true;
}

Location Append(const Location& location, const std::string& name) {
    Location joined = location;
    if (joined.path.empty() || joined.path.back() != L'\\') joined.path += L'\\';
    joined.path += Widen(name);
    return joined;
}

bool SameLocation(const Location& a, const Location& b) { return a.path == b.path; }

Error LocateDirectory(const std::string& dir, Location& location) {
    int directory = memory_disk::kNone;
    if (Error error = memory_disk::ResolveDirectory(dir, directory)) return error;
    location.path = memory_disk::RealPath(directory);
    return {};
}

OpenItem::~OpenItem() { Close(); }

// A link opens as its target, whatever the flags say.
Error OpenItem::Open(const std::string& path) {
    Close();
    int item = memory_disk::kNone;
    if (Error error = memory_disk::Resolve(path, true, item)) return error;
    if (At(item).locked) return {ErrorKind::InUse, kSharingViolation};
    handle = HandleOf(item);
    return {};
}

Error OpenItem::Locate(Location& location) const {
    if (!handle) return {ErrorKind::Other, kInvalidHandle};
    location.path = memory_disk::RealPath(ItemOf(handle));
    return {};
}

Error OpenItem::RenameTo(const std::string& path) {
    if (!handle) return {ErrorKind::Other, kInvalidHandle};
    int directory = memory_disk::kNone;
    std::string name;
    if (Error error = memory_disk::ResolveParent(path, directory, name)) return error;
    return memory_disk::Move(ItemOf(handle), directory, name);
}

void OpenItem::Close() { handle = nullptr; }

bool BearsName(const std::string& path, const std::string& name) {
    int directory = memory_disk::kNone;
    std::string last;
    if (memory_disk::ResolveParent(path, directory, last)) return false;
    const int found = FindListed(directory, last);
    return found != memory_disk::kNone && At(found).name == name;
}

bool FileExists(const std::string& path) {
    int item = memory_disk::kNone;
    return !memory_disk::Resolve(path, true, item);
}

Error Remove(const std::string&) { return {ErrorKind::AccessDenied, kWriteProtect}; }
Error MoveReplacing(const std::string&, const std::string&) { return {ErrorKind::AccessDenied, kWriteProtect}; }

WriteFile::~WriteFile() { Close(); }
Error WriteFile::Create(const std::string&) { return {ErrorKind::AccessDenied, kWriteProtect}; }
Error WriteFile::CreateAsLink(const std::string&, const std::string&) { return {ErrorKind::AccessDenied, kWriteProtect}; }
Error WriteFile::Append(const std::string&) { return {ErrorKind::Other, kInvalidHandle}; }
Error WriteFile::Flush() { return {ErrorKind::Other, kInvalidHandle}; }
void WriteFile::Close() { handle = nullptr; }

ReadOnlyFile::~ReadOnlyFile() = default;

Error ReadOnlyFile::Open(const std::string&) {
    handle = this;
    return {};
}

std::uint64_t ReadOnlyFile::Length() { return memory_disk::BackupLength(); }

// Reads past the end of the input are a fault of the reader.
std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    const std::size_t length = memory_disk::BackupLength();
    if (offset > length || size > length - offset) std::abort();
    if (size) std::memcpy(buffer, memory_disk::BackupBytes() + offset, size);
    return size;
}

// Small blocks, so that lines cross block edges.
std::size_t ReadOnlyFile::BlockSize() const { return 64; }

UpperCase::UpperCase() {
    for (int c = 0; c < 256; ++c)
        upper[c] = static_cast<unsigned char>(memory_disk::Upper(std::string(1, static_cast<char>(c)))[0]);
}

bool UpperCase::Equal(const std::string& a, const std::string& b) const { return memory_disk::EqualNoCase(a, b); }

std::string UpperCase::Of(const std::string& text) const {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
    return result;
}

bool IsLeadByte(char) { return false; }

std::string DescribeError(unsigned long code) { return "error " + std::to_string(code); }

}  // namespace fs
