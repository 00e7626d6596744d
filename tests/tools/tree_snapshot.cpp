/*
 * Records a folder tree as a map from relative path to item, and supplies the path and text
 * helpers used on its keys. TakeSnapshot passes the long form of the folder to Walk, which lists
 * one folder at a time and hands files to ReadFileItem and directory reparse points to
 * ReadDirectoryLink. Both open the item and compare the path the system resolves for the handle
 * with the path they used; a difference is recorded as a link's target. The folder itself must
 * therefore not lead through a link, or the files below it would count as links.
 */
#include "tree_snapshot.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const wchar_t kLongPrefix[] = L"\\\\?\\";

// The prefix lifts the MAX_PATH limit but also turns off the system's path parsing, so the path
// must already be absolute, with backslashes and no "." or ".." parts.
std::wstring LongForm(const std::wstring& path) {
    return path.rfind(kLongPrefix, 0) == 0 ? path : kLongPrefix + path;
}

bool IsDots(const wchar_t* name) { return !wcscmp(name, L".") || !wcscmp(name, L".."); }

// Ordinal, so the locale plays no part; a folder given in another case than the disk's does not
// turn its items into links.
bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring FinalPath(HANDLE handle) {
    std::vector<wchar_t> buffer(1024);
    DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // On success the length excludes the terminating null; for a buffer that is too small it is
    // the size needed, null included. A path of 1500 characters first gives 1501, the buffer grows
    // to 1502, and the second call gives 1500.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    // Empty when the call failed, or when the path outgrew the buffer between the two calls.
    return length && length < buffer.size() ? std::wstring(buffer.data(), length) : std::wstring();
}

// A link opens as what it points to: its final path is not its own.
void NoteLinkTarget(HANDLE handle, const std::wstring& ownPath, SnapshotItem& item) {
    const std::wstring final = FinalPath(handle);
    if (!SamePathIgnoringCase(final, ownPath)) item.target = final;
}

void ReadFileItem(const std::wstring& path, SnapshotItem& item) {
    // Sharing everything lets the open succeed beside a program that holds the file for writing or
    // deletion, provided that program shares reading.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        item.kind = SnapshotItem::Kind::Unreadable;
        item.error = GetLastError();
        return;
    }
    NoteLinkTarget(file, path, item);
    // File links are told by their resolved path and not by an attribute, so the target must be
    // noted first.
    item.kind = item.target.empty() ? SnapshotItem::Kind::File : SnapshotItem::Kind::FileLink;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    std::vector<unsigned char> block(1 << 20);
    DWORD got = 0;
    while (ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0) {
        item.size += got;
        // The hash runs on across blocks, so the block size does not affect it. An empty file
        // keeps the start value, while an unreadable one has hash 0.
        for (DWORD i = 0; i < got; ++i) hash = (hash ^ block[i]) * 1099511628211ull;
    }
    item.hash = hash;
    CloseHandle(file);
}

void ReadDirectoryLink(const std::wstring& path, SnapshotItem& item) {
    item.kind = SnapshotItem::Kind::DirectoryLink;
    // Opening a directory needs FILE_FLAG_BACKUP_SEMANTICS. The link is followed, so one whose
    // target is gone fails here and stays a DirectoryLink with an error code and no target.
    HANDLE dir = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) {
        item.error = GetLastError();
        return;
    }
    NoteLinkTarget(dir, path, item);
    CloseHandle(dir);
}

// Depth first through a list of folders still to read, so that no tree is
// too deep.
void Walk(const std::wstring& root, Snapshot& snapshot, std::vector<std::wstring>& problems) {
    // The empty string stands for the root folder itself; the other entries are keys of the
    // snapshot.
    std::vector<std::wstring> pending{L""};
    while (!pending.empty()) {
        const std::wstring relative = pending.back();
        pending.pop_back();
        const std::wstring dir = relative.empty() ? root : root + L"\\" + relative;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW((dir + L"\\*").c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                       nullptr, 0);
        if (find == INVALID_HANDLE_VALUE) {
            // A folder that cannot be listed does not end the walk. Its own item is already in the
            // snapshot from its parent's listing; only its contents are absent.
            problems.push_back(L"cannot list " + (relative.empty() ? L"the folder" : relative) + L" (error " +
                               std::to_wstring(GetLastError()) + L")");
            continue;
        }
        do {
            if (IsDots(data.cFileName)) continue;
            const std::wstring key = JoinPath(relative, data.cFileName);
            const std::wstring path = dir + L"\\" + data.cFileName;
            SnapshotItem& item = snapshot[key];
            const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // Not adding the link to the pending folders keeps the walk out of cycles and out of
            // trees elsewhere on the disk.
            if (isDirectory && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                ReadDirectoryLink(path, item);
            } else if (isDirectory) {
                item.kind = SnapshotItem::Kind::Directory;
                pending.push_back(key);
            } else {
                ReadFileItem(path, item);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
}

// Expects a code point up to 0x10FFFF that is no surrogate; Printable filters those out. For 0xE9
// the second branch gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

Snapshot TakeSnapshot(const std::wstring& folder, std::vector<std::wstring>& problems) {
    Snapshot snapshot;
    // The paths resolved from handles carry the long prefix too, so without it here every file
    // would differ from its own path and pass for a link.
    Walk(LongForm(folder), snapshot, problems);
    return snapshot;
}

const char* KindName(SnapshotItem::Kind kind) {
    switch (kind) {
    case SnapshotItem::Kind::Directory: return "directory";
    case SnapshotItem::Kind::DirectoryLink: return "directory link";
    case SnapshotItem::Kind::File: return "file";
    case SnapshotItem::Kind::FileLink: return "file link";
    case SnapshotItem::Kind::Unreadable: return "unreadable item";
    }
    return "?";
}

std::wstring ParentOf(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring LastComponent(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// An empty directory adds no backslash, so top-level keys are bare names and ParentOf gives the
// empty string back for them.
std::wstring JoinPath(const std::wstring& directory, const std::wstring& name) {
    return directory.empty() ? name : directory + L"\\" + name;
}

std::string Printable(const std::wstring& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned code = text[i];
        const bool high = code >= 0xD800 && code < 0xDC00;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code < 0xE000) {
            // "<uD83D>" and its null fill the eight bytes exactly.
            char unpaired[8];
            std::snprintf(unpaired, sizeof unpaired, "<u%04X>", code);
            out += unpaired;
            continue;
        }
        // Escaped so that a name holding the text "<TAB>" comes out as "<x3C>TAB>" and is not
        // mistaken for one with a tab.
        if (code == L'<') {
            out += "<x3C>";
        } else if (code == L'\t') {
            out += "<TAB>";
        } else if (code == L'\n') {
            out += "<LF>";
        } else if (code == L'\r') {
            out += "<CR>";
        } else if (code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "<x%02X>", code);
            out += escaped;
        } else {
            AppendUtf8(out, code);
        }
    }
    return out;
}
