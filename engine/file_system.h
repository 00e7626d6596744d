#pragma once
// The engine's one door to the operating system: text conversions,
// directory listings, opening, locating and renaming items, the backup
// file, and the case of names.
//
// Listings, items and renames work in UTF-16 and through the long-path
// form, so that every name is seen as it is (never best-fitted into another
// name, never trimmed of its trailing dots or spaces) and paths of any length
// are reached. The backup file's path is UTF-16 too, completed by the
// system as any program's. The decisions (which path is safe, which item is meant, what is a
// link) are the engine's, above this module.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_source.h"
#include "engine/location.h"

namespace fs {

constexpr unsigned kAnsiCodePage = 0;      // the system's ANSI code page
constexpr unsigned kUtf8CodePage = 65001;

// Bytes of a code page in UTF-16; false unless they convert exactly: every
// byte valid, and the characters give back the same bytes.
bool ToWide(unsigned codePage, std::string_view bytes, std::wstring& wide);
// UTF-16 in bytes of a code page; false unless every character has its own
// bytes there. Never a best fit: a character the code page lacks shows as
// "?" in `bytes`, which then cannot name another item.
bool FromWide(unsigned codePage, std::wstring_view wide, std::string& bytes);

// A failure as the engine tells failures apart, with the system's own code.
enum class ErrorKind { None, NotFound, AccessDenied, InUse, Exists, Unreachable, Other };
struct Error {
    ErrorKind kind = ErrorKind::None;
    unsigned long code = 0;
    explicit operator bool() const { return kind != ErrorKind::None; }
};

// One item of a directory listing.
struct ListedItem {
    std::wstring name;   // the item's own (long) name
    std::wstring alias;  // its short name; empty when the name is its own short name
    bool isDirectory = false;
    bool isLink = false;  // a junction or symbolic link, as its attributes say
    // What the item is on its volume; under Wine a link has its target's.
    std::uint64_t id = 0;
};

// Lists the items of a directory, skipping "." and "..".
class DirectoryListing {
public:
    explicit DirectoryListing(const std::wstring& dir);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    bool IsOpen() const { return handle != nullptr; }
    // Why the listing could not start.
    const Error& OpenError() const { return openError; }
    bool Next(ListedItem& item);

private:
    bool ReadBlock(bool first);

    void* handle = nullptr;
    Error openError;
    struct FindData;
    FindData* current = nullptr;
};

// Where a directory really is.
Error LocateDirectory(const std::wstring& dir, Location& location);

// An item opened for renaming: delete access, shared with everybody, the
// item itself rather than what a link points to where the system can tell
// them apart.
class OpenItem {
public:
    OpenItem() = default;
    ~OpenItem();
    OpenItem(const OpenItem&) = delete;
    OpenItem& operator=(const OpenItem&) = delete;

    Error Open(const std::wstring& path);
    // Where the opened item is now, by the name it bears now.
    Error Locate(Location& location) const;
    // Renames the item; never replaces another.
    Error RenameTo(const std::wstring& path);
    void Close();

private:
    void* handle = nullptr;
};

// The absolute form of a path, as the system completes it.
std::wstring FullPath(const std::wstring& path);

bool FileExists(const std::wstring& path);
// Removes a file.
Error Remove(const std::wstring& path);
// Gives the file at `from` the name `to` in one step, replacing the file
// that bore it, and returns once the change is on the disk.
Error MoveReplacing(const std::wstring& from, const std::wstring& to);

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
    Error Create(const std::wstring& path);
    // Makes `path` a second name of the existing file `existing` instead,
    // writing nothing; fails where the volume has no hard links, and where
    // the new name could not be removed again.
    virtual Error CreateAsLink(const std::wstring& path, const std::wstring& existing);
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

    Error Open(const std::wstring& path);
    std::uint64_t Length() override;
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;
    std::size_t BlockSize() const override;

private:
    void* handle = nullptr;
};

// One case fold of UTF-16 names, as the file system compares them: a
// table of every code unit, made once.
class CaseFold {
public:
    CaseFold();
    wchar_t Of(wchar_t c) const { return table[static_cast<std::uint16_t>(c)]; }
    std::wstring Of(std::wstring_view text) const {
        std::wstring folded(text);
        for (wchar_t& c : folded) c = Of(c);
        return folded;
    }
    bool Equal(std::wstring_view a, std::wstring_view b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (Of(a[i]) != Of(b[i])) return false;
        return true;
    }

private:
    std::vector<wchar_t> table;
};

bool IsLeadByte(char c);

// The system's text for an error code, in the ANSI code page.
std::string DescribeError(unsigned long code);

}  // namespace fs
