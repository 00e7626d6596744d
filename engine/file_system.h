#pragma once
// The engine's one door to the operating system: directory listings,
// opening and renaming items, the backup file, and the ANSI code page.
//
// Paths and names cross this door as bytes of the system's ANSI code page,
// exactly as the model and the backup file hold them; inside, every call
// goes through the wide API with the long-path form, so that names outside
// the code page are never best-fitted into other names and paths of any
// length are reached. The decisions (which path is safe, which item is
// meant, what is a link) are the engine's, above this module.
#include <cstdint>
#include <string>

#include "engine/backup_reader.h"

namespace fs {

// A failure as the engine tells failures apart, with the system's own code.
enum class ErrorKind { None, NotFound, AccessDenied, InUse, Exists, Unreachable, Other };
struct Error {
    ErrorKind kind = ErrorKind::None;
    unsigned long code = 0;
    explicit operator bool() const { return kind != ErrorKind::None; }
};

// One item of a directory listing. A name that the code page cannot hold
// exactly is shown with "?" for what it lacks and marked inexact: it can be
// neither recorded nor matched.
struct ListedItem {
    std::string name;   // the item's own (long) name
    std::string alias;  // its short name; empty when the name is its own short name
    bool exact = true;  // both names survive the code page unchanged
    bool isDirectory = false;
    bool isLink = false;  // a junction or symbolic link, as its attributes say
};

// Lists the items of a directory, skipping "." and "..".
class DirectoryListing {
public:
    explicit DirectoryListing(const std::string& dir);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    bool IsOpen() const { return handle != nullptr; }
    // Why the listing could not start.
    const Error& OpenError() const { return openError; }
    bool Next(ListedItem& item);

private:
    void* handle = nullptr;
    bool haveCurrent = false;
    Error openError;
    struct FindData;
    FindData* current = nullptr;
};

// Where an opened item really is, as its path on its volume: links resolve to
// what they point to, so an item whose location is not its directory's
// location plus its own name is a link. (The volume is left out: asking for
// it costs more than a rename.)
struct Location {
    std::wstring path;
};
// `location` followed by one more component.
Location Append(const Location& location, const std::string& name);
bool SameLocation(const Location& a, const Location& b);

// Where a directory really is.
Error LocateDirectory(const std::string& dir, Location& location);

// An item opened for renaming: delete access, shared with everybody, the
// item itself rather than what a link points to.
class OpenItem {
public:
    OpenItem() = default;
    ~OpenItem();
    OpenItem(const OpenItem&) = delete;
    OpenItem& operator=(const OpenItem&) = delete;

    Error Open(const std::string& path);
    Error Locate(Location& location) const;
    // Renames the item; never replaces another.
    Error RenameTo(const std::string& path);
    void Close();

private:
    void* handle = nullptr;
};

// Whether the item found at `path` has exactly `name` as its own name.
bool BearsName(const std::string& path, const std::string& name);

bool FileExists(const std::string& path);
// Removes a file.
Error Remove(const std::string& path);
// Gives the file at `from` the name `to` in one step, replacing the file
// that bore it, and returns once the change is on the disk.
Error MoveReplacing(const std::string& from, const std::string& to);

// A file a save writes: made new, appended to, and made durable before it
// is put in place. Tests stand in for it to make writes fail, or to act as
// a volume without hard links.
class WriteFile {
public:
    WriteFile() = default;
    virtual ~WriteFile();
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;

    // Creates the file; fails when one exists. Other writers are denied.
    Error Create(const std::string& path);
    // Makes `path` a second name of the existing file `existing` instead,
    // writing nothing; fails where the volume has no hard links, and where
    // the new name could not be removed again.
    virtual Error CreateAsLink(const std::string& path, const std::string& existing);
    bool IsOpen() const { return handle != nullptr; }
    virtual Error Append(const std::string& bytes);
    // Returns once everything written is on the disk.
    Error Flush();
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

    Error Open(const std::string& path);
    std::uint64_t Length() override;
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;
    std::size_t BlockSize() const override;

private:
    void* handle = nullptr;
};

// Upper-case forms of names in the system's ANSI code page. A single-byte
// code page is folded through a table made once; a double-byte one string
// by string.
class UpperCase {
public:
    UpperCase();
    bool Equal(const std::string& a, const std::string& b) const;
    std::string Of(const std::string& text) const;

private:
    unsigned char upper[256];
    bool multiByte = false;
};

bool IsLeadByte(char c);

// The system's text for an error code, in the ANSI code page.
std::string DescribeError(unsigned long code);

}  // namespace fs
