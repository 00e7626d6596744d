#pragma once
// The engine's one door to the operating system: directory enumeration,
// renames, the backup file, and the ANSI code page.
#include <cstdint>
#include <string>

#include "engine/backup_file.h"

namespace fs {

struct FoundItem {
    std::string name;   // the long name as enumerated
    std::string alias;  // the enumeration's short name; empty when the name is its own
    bool isDirectory = false;
    bool isReparsePoint = false;  // junctions and symbolic links
};

// Enumerates dir + "\\*.*", skipping "." and "..".
class DirectoryListing {
public:
    explicit DirectoryListing(const std::string& dir);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    bool IsOpen() const { return handle != nullptr; }
    // The full path of an item found: the absolute form of dir, a separator
    // (left out when that form ends with one) and the name.
    std::string FullPathOf(const std::string& name) const;
    bool Next(FoundItem& item);

private:
    void* handle = nullptr;
    bool haveCurrent = false;
    std::string resolvedDir;
    struct FindData;
    FindData* current = nullptr;
};

// Whether the ANSI file functions take the path (shorter than MAX_PATH).
bool FitsAnsiPath(const std::string& path);
bool FileExists(const std::string& path);
void DeleteFileAt(const std::string& path);

// Renames an item; never replaces another.
bool MoveItem(const std::string& from, const std::string& to);

// Gives an item its own short name as its name; never replaces another.
// Succeeds only when the item then bears exactly that name: a direct rename
// to an item's own alias may be reported as done while nothing changed, and
// on Windows the old long name may tunnel back, so it goes through a
// temporary name and is checked afterwards.
bool MoveItemToAlias(const std::string& from, const std::string& to);

// A file opened for appending, other writers denied.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens an existing file for writing, or else creates it.
    bool Open(const std::string& path);
    bool IsOpen() const { return handle != nullptr; }
    bool Append(const std::string& bytes);
    void Close();

private:
    void* handle = nullptr;
};

class ReadOnlyFile : public ByteSource {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Open(const std::string& path);
    std::uint64_t Length() override;
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;

private:
    void* handle = nullptr;
};

// Compares names as their upper-case forms in the system's ANSI code page.
// A single-byte code page is folded through a table made once; a double-byte
// one string by string.
class UpperCaseComparer {
public:
    UpperCaseComparer();
    bool Equal(const std::string& a, const std::string& b) const;

private:
    unsigned char upper[256];
    bool multiByte = false;
};

bool IsLeadByte(char c);

// A message box without an owner window.
void ShowErrorBox(const std::string& text, const std::string& caption);

}  // namespace fs
