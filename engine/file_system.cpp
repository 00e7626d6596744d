#include "engine/file_system.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace fs {

struct DirectoryListing::FindData {
    WIN32_FIND_DATAA data;
};

namespace {

// The absolute form of dir, as the enumeration of dir\*.* resolves it.
std::string ResolveDirectory(const std::string& dir) {
    std::string pattern = dir + "\\*.*";
    std::vector<char> buffer(MAX_PATH);
    DWORD needed = GetFullPathNameA(pattern.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (needed >= buffer.size()) {
        buffer.resize(needed + 1);
        needed = GetFullPathNameA(pattern.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    }
    if (needed == 0 || needed >= buffer.size()) return dir;
    std::string full(buffer.data(), needed);
    std::size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? dir : full.substr(0, slash);
}

bool IsDots(const char* name) {
    return (name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0');
}

std::string LastComponent(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryPart(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Whether the item found at `path` has exactly the path's last component as
// its own (long) name.
bool BearsName(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return LastComponent(path) == data.cFileName;
}

}  // namespace

DirectoryListing::DirectoryListing(const std::string& dir) : current(new FindData) {
    resolvedDir = ResolveDirectory(dir);
    std::string pattern = dir + "\\*.*";
    HANDLE find = FindFirstFileA(pattern.c_str(), &current->data);
    if (find != INVALID_HANDLE_VALUE) {
        handle = find;
        haveCurrent = true;
    }
}

DirectoryListing::~DirectoryListing() {
    if (handle) FindClose(static_cast<HANDLE>(handle));
    delete current;
}

std::string DirectoryListing::FullPathOf(const std::string& name) const {
    if (!resolvedDir.empty() && (resolvedDir.back() == '\\' || resolvedDir.back() == '/'))
        return resolvedDir + name;
    return resolvedDir + "\\" + name;
}

bool DirectoryListing::Next(FoundItem& item) {
    while (haveCurrent) {
        const WIN32_FIND_DATAA& data = current->data;
        bool skip = IsDots(data.cFileName);
        if (!skip) {
            item.name = data.cFileName;
            item.alias = data.cAlternateFileName;
            item.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            item.isReparsePoint = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        }
        haveCurrent = FindNextFileA(static_cast<HANDLE>(handle), &current->data) != FALSE;
        if (!skip) return true;
    }
    return false;
}

bool FitsAnsiPath(const std::string& path) { return path.size() < MAX_PATH; }

bool FileExists(const std::string& path) { return Exists(path); }

void DeleteFileAt(const std::string& path) { DeleteFileA(path.c_str()); }

bool MoveItem(const std::string& from, const std::string& to) {
    return MoveFileA(from.c_str(), to.c_str()) != FALSE;
}

// The temporary name is 8.3, so it fits wherever the short name fits; a name
// already taken makes the rename fail, and the next one is tried.
bool MoveItemToAlias(const std::string& from, const std::string& to) {
    const std::string directoryPart = DirectoryPart(to);
    std::string temporary;
    for (unsigned attempt = 1;; ++attempt) {
        if (attempt > 100) return false;
        char name[16];
        wsprintfA(name, "~tv%u.tmp", attempt);
        temporary = directoryPart + name;
        if (MoveFileA(from.c_str(), temporary.c_str())) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (!MoveFileA(temporary.c_str(), to.c_str())) {
        MoveFileA(temporary.c_str(), from.c_str());
        return false;
    }
    return BearsName(to);
}

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Open(const std::string& path) {
    Close();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER zero{};
    SetFilePointerEx(file, zero, nullptr, FILE_END);
    handle = file;
    return true;
}

bool AppendFile::Append(const std::string& bytes) {
    if (!handle) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(static_cast<HANDLE>(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                        nullptr);
    return ok && written == bytes.size();
}

void AppendFile::Close() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
}

bool ReadOnlyFile::Open(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    handle = file;
    return true;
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

UpperCaseComparer::UpperCaseComparer() {
    for (int c = 0; c < 256; ++c) {
        upper[c] = static_cast<unsigned char>(c);
        if (IsDBCSLeadByte(static_cast<BYTE>(c))) multiByte = true;
    }
    CharUpperBuffA(reinterpret_cast<char*>(upper + 1), 255);
}

bool UpperCaseComparer::Equal(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    if (multiByte) {
        std::string x = a, y = b;
        if (!x.empty()) CharUpperBuffA(&x[0], static_cast<DWORD>(x.size()));
        if (!y.empty()) CharUpperBuffA(&y[0], static_cast<DWORD>(y.size()));
        return x == y;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }

void ShowErrorBox(const std::string& text, const std::string& caption) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace fs
