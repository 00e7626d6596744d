// The engine's file-system module for the host build, over the in-memory
// disk: it answers conversions, listings, opening, locating and renaming as
// the platform does under Wine. The files a save writes live beside the tree
// (see memory_files.h); every other backup file opened holds the fuzzer's
// input.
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

// As the Windows module hands paths over: a path of plain names in the
// long-path form, which keeps every name as it is; any other as it is.
std::wstring SystemPath(const std::wstring& path) {
    if (paths::IsDriveRoot(std::wstring_view(path))) return L"\\\\?\\" + path.substr(0, 2) + L"\\";
    if (paths::TakesAsItIs(path) && path.rfind(L"\\\\", 0) != 0) return L"\\\\?\\" + path;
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

bool FileExists(const std::wstring& path) {
    if (Files().count(KeyOf(path))) return true;
    int item = memory_disk::kNone;
    return !memory_disk::Resolve(path, true, item);
}

Error Remove(const std::wstring& path) {
    if (!memory_files::Survives()) return kDead;
    if (!Files().erase(KeyOf(path))) return {ErrorKind::NotFound, kFileNotFound};
    return {};
}

Error MoveReplacing(const std::wstring& from, const std::wstring& to) {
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

Error WriteFile::Create(const std::wstring& path) {
    Close();
    if (!memory_files::Survives()) return kDead;
    Bytes& bytes = Files()[KeyOf(path)];
    if (bytes) return {ErrorKind::Exists, kAlreadyExists};
    bytes = std::make_shared<std::string>();
    handle = new Bytes(bytes);
    return {};
}

Error WriteFile::CreateAsLink(const std::wstring& path, const std::wstring& existing) {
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

Error ReadOnlyFile::Open(const std::wstring& path) {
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

CaseFold::CaseFold() : table(0x10000) {
    for (std::size_t c = 0; c < table.size(); ++c) table[c] = memory_disk::UpperChar(static_cast<wchar_t>(c));
}

bool IsLeadByte(char) { return false; }

std::string DescribeError(unsigned long code) { return "error " + std::to_string(code); }

}  // namespace fs
