// The engine's file-system module for the host build, over the in-memory
// disk: it answers listings, opening, locating and renaming as the platform
// does under Wine. The files a save writes live beside the tree (see
// memory_files.h); every other backup file opened holds the fuzzer's input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Some private fields of the Windows classes mean nothing here (the host's
// code page is single-byte; a listing is a list in memory).
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "engine/file_system.h"
#include "memory_disk.h"
#include "memory_files.h"

namespace fs {

namespace {

constexpr unsigned long kFileNotFound = 2, kAccessDenied = 5, kInvalidHandle = 6, kSharingViolation = 32,
                        kNotSupported = 50, kDiskFull = 112, kAlreadyExists = 183;

using memory_files::Bytes;
using memory_files::Files;
using memory_files::KeyOf;

// What a dead process's operation gives back: it never reaches the disk.
const Error kDead = {ErrorKind::Other, kInvalidHandle};

Bytes& BytesOf(void* handle) { return *static_cast<Bytes*>(handle); }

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
    if (Files().count(KeyOf(path))) return true;
    int item = memory_disk::kNone;
    return !memory_disk::Resolve(path, true, item);
}

Error Remove(const std::string& path) {
    if (!memory_files::Survives()) return kDead;
    if (!Files().erase(KeyOf(path))) return {ErrorKind::NotFound, kFileNotFound};
    return {};
}

Error MoveReplacing(const std::string& from, const std::string& to) {
    if (!memory_files::Survives()) return kDead;
    auto found = Files().find(KeyOf(from));
    if (found == Files().end()) return {ErrorKind::NotFound, kFileNotFound};
    if (KeyOf(to) == KeyOf(memory_files::Rules().heldOpen)) return {ErrorKind::AccessDenied, kAccessDenied};
    Bytes bytes = found->second;
    Files().erase(found);
    Files()[KeyOf(to)] = bytes;
    return {};
}

WriteFile::~WriteFile() { Close(); }

Error WriteFile::Create(const std::string& path) {
    Close();
    if (!memory_files::Survives()) return kDead;
    Bytes& bytes = Files()[KeyOf(path)];
    if (bytes) return {ErrorKind::Exists, kAlreadyExists};
    bytes = std::make_shared<std::string>();
    handle = new Bytes(bytes);
    return {};
}

Error WriteFile::CreateAsLink(const std::string& path, const std::string& existing) {
    Close();
    if (!memory_files::Survives()) return kDead;
    if (!memory_files::Rules().hardLinks) return {ErrorKind::Other, kNotSupported};
    auto found = Files().find(KeyOf(existing));
    if (found == Files().end()) return {ErrorKind::NotFound, kFileNotFound};
    if (Files().count(KeyOf(path))) return {ErrorKind::Exists, kAlreadyExists};
    Bytes bytes = found->second;
    Files()[KeyOf(path)] = bytes;
    return {};
}

// Writes fail from the rules' byte on: what fits goes in.
Error WriteFile::Append(const std::string& bytes) {
    if (!handle) return {ErrorKind::Other, kInvalidHandle};
    if (!memory_files::Survives()) return kDead;
    std::uint64_t& left = memory_files::Rules().bytesLeft;
    if (bytes.size() <= left) {
        BytesOf(handle)->append(bytes);
        left -= bytes.size();
        return {};
    }
    BytesOf(handle)->append(bytes, 0, static_cast<std::size_t>(left));
    left = 0;
    return {ErrorKind::Other, kDiskFull};
}

Error WriteFile::Flush() {
    if (!handle) return {ErrorKind::Other, kInvalidHandle};
    if (!memory_files::Survives()) return kDead;
    return {};
}

void WriteFile::Close() {
    delete static_cast<Bytes*>(handle);
    handle = nullptr;
}

ReadOnlyFile::~ReadOnlyFile() { delete static_cast<Bytes*>(handle); }

Error ReadOnlyFile::Open(const std::string& path) {
    delete static_cast<Bytes*>(handle);
    auto found = Files().find(KeyOf(path));
    handle = new Bytes(found != Files().end()
                           ? found->second
                           : std::make_shared<std::string>(reinterpret_cast<const char*>(memory_disk::BackupBytes()),
                                                           memory_disk::BackupLength()));
    return {};
}

std::uint64_t ReadOnlyFile::Length() { return handle ? BytesOf(handle)->size() : 0; }

// Reads past the end of the file are a fault of the reader.
std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    if (!handle) return 0;
    const std::string& bytes = *BytesOf(handle);
    if (offset > bytes.size() || size > bytes.size() - offset) std::abort();
    if (size) std::memcpy(buffer, bytes.data() + offset, size);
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
