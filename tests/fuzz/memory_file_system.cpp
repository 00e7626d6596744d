// The engine's file-system module for the host build, over the in-memory
// disk: it answers conversions, listings, opening, locating and renaming as
// the platform does under Wine. Every backup file opened holds the fuzzer's
// input; the disk takes no writes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Some private fields of the Windows classes mean nothing here (a listing is
// a list in memory).
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "engine/file_system.h"
#include "engine/path_rules.h"
#include "memory_disk.h"

namespace fs {

namespace {

constexpr unsigned long kInvalidHandle = 6, kWriteProtect = 19, kSharingViolation = 32;
constexpr unsigned long kAccessDenied = 5;

using memory_disk::At;

// An open item is the index of what it reached, plus one.
void* HandleOf(int item) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(item) + 1); }
int ItemOf(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1); }

// As the Windows module hands paths over: a path the engine's rules accept in
// the long-path form, which keeps every name as it is; any other as it is.
std::wstring SystemPath(const std::wstring& path) {
    if (paths::IsDriveRoot(std::wstring_view(path))) return L"\\\\?\\" + path.substr(0, 2) + L"\\";
    if (!paths::AbsoluteComponents(path).empty() && path.rfind(L"\\\\", 0) != 0) return L"\\\\?\\" + path;
    return path;
}

}  // namespace

bool ToWide(unsigned codePage, std::string_view bytes, std::wstring& wide) {
    return memory_disk::ToWide(codePage, std::string(bytes), wide);
}

bool FromWide(unsigned codePage, std::wstring_view wide, std::string& bytes) {
    return memory_disk::FromWide(codePage, std::wstring(wide), bytes);
}

struct DirectoryListing::FindData {
    std::vector<ListedItem> items;
    std::size_t next = 0;
};

DirectoryListing::DirectoryListing(const std::wstring& dir) : current(new FindData) {
    int directory = memory_disk::kNone;
    if (Error error = memory_disk::ResolveDirectory(SystemPath(dir), directory)) {
        openError = error;
        return;
    }
    if (At(directory).unlistable) {
        openError = {ErrorKind::AccessDenied, kAccessDenied};
        return;
    }
    for (int child : memory_disk::Children(directory)) {
        const memory_disk::Item& item = At(child);
        // Attributes describe a link's target; only a directory link, and a
        // link that opens as itself, show that they are links.
        const bool isDirectory = At(memory_disk::Follow(child)).isDirectory;
        const bool showsLink = item.IsLink() && (isDirectory || item.opensAsItself);
        // A link has its target's id.
        const auto id = static_cast<std::uint64_t>(memory_disk::Follow(child)) + 1;
        current->items.push_back({item.name, item.alias, isDirectory, showsLink, id});
    }
    handle = current;
}

DirectoryListing::~DirectoryListing() { delete current; }

bool DirectoryListing::Next(ListedItem& item) {
    if (!handle || current->next >= current->items.size()) return false;
    item = current->items[current->next++];
    return true;
}

Error LocateDirectory(const std::wstring& dir, Location& location) {
    int directory = memory_disk::kNone;
    if (Error error = memory_disk::ResolveDirectory(SystemPath(dir), directory)) return error;
    location.path = memory_disk::RealPath(directory);
    return {};
}

OpenItem::~OpenItem() { Close(); }

// A link opens as its target, whatever the flags say, unless it is one that
// opens as itself.
Error OpenItem::Open(const std::wstring& path) {
    Close();
    int item = memory_disk::kNone;
    if (Error error = memory_disk::Resolve(SystemPath(path), false, item)) return error;
    if (!At(item).opensAsItself) item = memory_disk::Follow(item);
    if (At(item).locked) return {ErrorKind::InUse, kSharingViolation};
    handle = HandleOf(item);
    return {};
}

Error OpenItem::Locate(Location& location) const {
    if (!handle) return {ErrorKind::Other, kInvalidHandle};
    location.path = memory_disk::RealPath(ItemOf(handle));
    return {};
}

Error OpenItem::RenameTo(const std::wstring& path) {
    if (!handle) return {ErrorKind::Other, kInvalidHandle};
    int directory = memory_disk::kNone;
    std::wstring name;
    if (Error error = memory_disk::ResolveParent(SystemPath(path), directory, name)) return error;
    return memory_disk::Move(ItemOf(handle), directory, name);
}

void OpenItem::Close() { handle = nullptr; }

// The engine hands over absolute paths only; anything else stays as it is.
std::wstring FullPath(const std::wstring& path) { return path; }

bool FileExists(const std::string& path) {
    std::wstring wide;
    int item = memory_disk::kNone;
    return ToWide(kAnsiCodePage, path, wide) && !memory_disk::Resolve(wide, true, item);
}

Error CopyReplacing(const std::string&, const std::string&) { return {ErrorKind::AccessDenied, kWriteProtect}; }

WriteFile::~WriteFile() { Close(); }
Error WriteFile::Create(const std::string&) { return {ErrorKind::AccessDenied, kWriteProtect}; }
Error WriteFile::Append(const std::string&) { return {ErrorKind::Other, kInvalidHandle}; }
Error WriteFile::CutTo(std::uint64_t) { return {ErrorKind::Other, kInvalidHandle}; }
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

CaseFold::CaseFold() : table(0x10000) {
    for (std::size_t c = 0; c < table.size(); ++c) table[c] = memory_disk::UpperChar(static_cast<wchar_t>(c));
}

bool IsLeadByte(char) { return false; }

std::string DescribeError(unsigned long code) { return "error " + std::to_string(code); }

}  // namespace fs
