#pragma once
// A record of every item below a folder, read through the wide API with the
// long-path form: paths exactly as the disk spells them, the kind of every
// item, where links lead (directory links are listed, not entered), and the
// size and a hash of every file's bytes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SnapshotItem {
    enum class Kind { Directory, DirectoryLink, File, FileLink, Unreadable };
    Kind kind = Kind::File;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::wstring target;      // where a link leads, as the system resolves it
    unsigned long error = 0;  // why the item could not be read

    bool operator==(const SnapshotItem& other) const {
        return kind == other.kind && size == other.size && hash == other.hash && target == other.target &&
               error == other.error;
    }
    bool operator!=(const SnapshotItem& other) const { return !(*this == other); }
};

// Keyed by the path below the snapshot's folder, components joined by "\".
using Snapshot = std::map<std::wstring, SnapshotItem>;

// `problems` receives the folders that could not be listed.
Snapshot TakeSnapshot(const std::wstring& folder, std::vector<std::wstring>& problems);

const char* KindName(SnapshotItem::Kind kind);

// "a\b\c" -> "a\b"; "" for a top-level item.
std::wstring ParentOf(const std::wstring& path);
std::wstring LastComponent(const std::wstring& path);
std::wstring JoinPath(const std::wstring& directory, const std::wstring& name);

// For the report: UTF-8, with control characters written as <TAB>, <LF>,
// <CR> and <xNN>, so that every name stays on its line; "<" itself is <x3C>.
std::string Printable(const std::wstring& text);
