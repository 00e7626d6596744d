#include "engine/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace fs {

struct DirectoryListing::FindData {
    WIN32_FIND_DATAW data;
};

namespace {

const wchar_t kLongPrefix[] = L"\\\\?\\";
const wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// The code page's bytes for a name; false when they do not give back exactly
// the same characters (a best fit or the default character was needed).
bool Narrow(const wchar_t* wide, std::string& out) {
    const int wideLength = static_cast<int>(wcslen(wide));
    out.clear();
    // Most names are plain ASCII, the same in every code page.
    bool ascii = true;
    for (int i = 0; i < wideLength && ascii; ++i) ascii = wide[i] < 0x80;
    if (ascii) {
        out.assign(wide, wide + wideLength);
        return true;
    }
    // A name is at most 255 characters; a double-byte code page takes two
    // bytes for each.
    char narrow[2 * MAX_PATH];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, wideLength, narrow, sizeof narrow,
                                           nullptr, &usedDefault);
    if (length <= 0) return false;
    out.assign(narrow, static_cast<std::size_t>(length));
    if (usedDefault) return false;
    wchar_t back[2 * MAX_PATH];
    const int backLength = MultiByteToWideChar(CP_ACP, 0, narrow, length, back, 2 * MAX_PATH);
    return backLength == wideLength && std::wmemcmp(back, wide, static_cast<std::size_t>(wideLength)) == 0;
}

std::wstring FullPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD needed = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (needed >= buffer.size()) {
        buffer.resize(needed + 1);
        needed = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    }
    if (needed == 0 || needed >= buffer.size()) return path;
    return std::wstring(buffer.data(), needed);
}

// The long-path form of a path: "\\?\C:\...", "\\?\UNC\server\share\...".
// "c:" alone is the drive's root, as the engine writes it.
std::wstring LongPath(const std::string& path) {
    std::wstring wide = Widen(path);
    if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
    if (StartsWith(wide, kLongPrefix) || StartsWith(wide, L"\\\\.\\")) return wide;
    wide = FullPath(wide);
    if (StartsWith(wide, kLongPrefix) || StartsWith(wide, L"\\\\.\\")) return wide;
    if (StartsWith(wide, L"\\\\")) return kLongUncPrefix + wide.substr(2);
    return kLongPrefix + wide;
}

// The same as the system's native form ("\??\C:\..."), which a rename by
// handle takes on every version.
std::wstring NativePath(const std::string& path) {
    std::wstring wide = LongPath(path);
    if (StartsWith(wide, kLongPrefix)) wide[1] = L'?';
    return wide;
}

Error ErrorOf(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS:
        return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return {ErrorKind::NotFound, code};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return {ErrorKind::AccessDenied, code};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return {ErrorKind::InUse, code};
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return {ErrorKind::Exists, code};
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
        return {ErrorKind::Unreachable, code};
    default:
        return {ErrorKind::Other, code};
    }
}

Error LastError() { return ErrorOf(GetLastError()); }

bool IsDots(const wchar_t* name) {
    return (name[0] == L'.' && name[1] == L'\0') || (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

// The path on the volume. (The final path by handle would name the volume
// too, but costs more, and some systems cut it at 260 characters.)
Error LocationOf(HANDLE handle, Location& location) {
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    while (!GetFileInformationByHandleEx(handle, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) {
        if (GetLastError() != ERROR_MORE_DATA || buffer.size() > 1 << 17) return LastError();
        buffer.resize(buffer.size() * 2);
        info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    }
    location.path.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
    return {};
}

}  // namespace

DirectoryListing::DirectoryListing(const std::string& dir) : current(new FindData) {
    std::wstring pattern = LongPath(dir);
    if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &current->data, FindExSearchNameMatch,
                                   nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        openError = LastError();
        if (!openError) openError = {ErrorKind::Other, 0};
        return;
    }
    handle = find;
    haveCurrent = true;
}

DirectoryListing::~DirectoryListing() {
    if (handle) FindClose(static_cast<HANDLE>(handle));
    delete current;
}

bool DirectoryListing::Next(ListedItem& item) {
    while (haveCurrent) {
        const WIN32_FIND_DATAW& data = current->data;
        const bool skip = IsDots(data.cFileName);
        if (!skip) {
            const bool nameExact = Narrow(data.cFileName, item.name);
            const bool aliasExact = Narrow(data.cAlternateFileName, item.alias);
            item.exact = nameExact && aliasExact;
            item.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            item.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        }
        haveCurrent = FindNextFileW(static_cast<HANDLE>(handle), &current->data) != FALSE;
        if (!skip) return true;
    }
    return false;
}

Location Append(const Location& location, const std::string& name) {
    Location joined = location;
    if (joined.path.empty() || joined.path.back() != L'\\') joined.path += L'\\';
    joined.path += Widen(name);
    return joined;
}

bool SameLocation(const Location& a, const Location& b) { return a.path == b.path; }

Error LocateDirectory(const std::string& dir, Location& location) {
    HANDLE handle = CreateFileW(LongPath(dir).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Error error = LocationOf(handle, location);
    CloseHandle(handle);
    return error;
}

OpenItem::~OpenItem() { Close(); }

Error OpenItem::Open(const std::string& path) {
    Close();
    HANDLE opened = CreateFileW(LongPath(path).c_str(), DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return LastError();
    handle = opened;
    return {};
}

Error OpenItem::Locate(Location& location) const {
    if (!handle) return {ErrorKind::Other, ERROR_INVALID_HANDLE};
    return LocationOf(static_cast<HANDLE>(handle), location);
}

Error OpenItem::RenameTo(const std::string& path) {
    if (!handle) return {ErrorKind::Other, ERROR_INVALID_HANDLE};
    const std::wstring target = NativePath(path);
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(target.begin(), target.end(), info->FileName);
    if (!SetFileInformationByHandle(static_cast<HANDLE>(handle), FileRenameInfo, info,
                                    static_cast<DWORD>(buffer.size())))
        return LastError();
    return {};
}

void OpenItem::Close() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
}

bool BearsName(const std::string& path, const std::string& name) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW(LongPath(path).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return Widen(name) == data.cFileName;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Error Remove(const std::string& path) {
    if (!DeleteFileW(LongPath(path).c_str())) return LastError();
    return {};
}

Error MoveReplacing(const std::string& from, const std::string& to) {
    if (!MoveFileExW(LongPath(from).c_str(), LongPath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    return {};
}

WriteFile::~WriteFile() { Close(); }

Error WriteFile::Create(const std::string& path) {
    Close();
    HANDLE file = CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    handle = file;
    return {};
}

// A second name of a file that another program holds open without sharing
// its deletion could not be removed again: none is made then.
Error WriteFile::CreateAsLink(const std::string& path, const std::string& existing) {
    Close();
    const std::wstring existingPath = LongPath(existing);
    HANDLE deletable = CreateFileW(existingPath.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (deletable == INVALID_HANDLE_VALUE) return LastError();
    CloseHandle(deletable);
    if (!CreateHardLinkW(LongPath(path).c_str(), existingPath.c_str(), nullptr)) return LastError();
    return {};
}

Error WriteFile::Append(const std::string& bytes) {
    if (!handle) return {ErrorKind::Other, ERROR_INVALID_HANDLE};
    DWORD written = 0;
    if (!::WriteFile(static_cast<HANDLE>(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return LastError();
    if (written != bytes.size()) return {ErrorKind::Other, ERROR_DISK_FULL};
    return {};
}

Error WriteFile::Flush() {
    if (!handle) return {ErrorKind::Other, ERROR_INVALID_HANDLE};
    if (!FlushFileBuffers(static_cast<HANDLE>(handle))) return LastError();
    return {};
}

void WriteFile::Close() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
}

Error ReadOnlyFile::Open(const std::string& path) {
    HANDLE file = CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    handle = file;
    return {};
}

std::uint64_t ReadOnlyFile::Length() {
    LARGE_INTEGER size{};
    if (!handle || !GetFileSizeEx(static_cast<HANDLE>(handle), &size)) return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    if (!handle) return 0;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(static_cast<HANDLE>(handle), position, nullptr, FILE_BEGIN)) return 0;
    std::size_t total = 0;
    while (total < size) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(handle), buffer + total, chunk, &got, nullptr) || got == 0) break;
        total += got;
    }
    return total;
}

// Large blocks: a backup file is read in a few calls.
std::size_t ReadOnlyFile::BlockSize() const { return ByteSource::BlockSize(); }

UpperCase::UpperCase() {
    for (int c = 0; c < 256; ++c) {
        upper[c] = static_cast<unsigned char>(c);
        if (IsDBCSLeadByte(static_cast<BYTE>(c))) multiByte = true;
    }
    CharUpperBuffA(reinterpret_cast<char*>(upper + 1), 255);
}

bool UpperCase::Equal(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    if (multiByte) return Of(a) == Of(b);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

std::string UpperCase::Of(const std::string& text) const {
    std::string result = text;
    if (multiByte) {
        if (!result.empty()) CharUpperBuffA(&result[0], static_cast<DWORD>(result.size()));
        return result;
    }
    for (char& c : result) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
    return result;
}

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }

std::string DescribeError(unsigned long code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string description = length && text ? std::string(text, length) : std::string();
    if (text) LocalFree(text);
    while (!description.empty() && (description.back() == '\n' || description.back() == '\r' ||
                                    description.back() == ' '))
        description.pop_back();
    if (description.empty()) description = "Код ошибки " + std::to_string(code) + ".";
    return description;
}

}  // namespace fs
