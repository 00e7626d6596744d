#include "engine/file_system.h"

#include <windows.h>
#include <winternl.h>

#include "engine/path_rules.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace fs {

// Blocks of entries as the system hands them out, and where the next one is.
struct DirectoryListing::FindData {
    std::vector<char> block = std::vector<char>(1 << 16);
    std::size_t next = 0;
    bool haveEntry = false;
};

namespace {

const wchar_t kLongPrefix[] = L"\\\\?\\";
const wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsAscii(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80) return false;
    return true;
}

bool IsAscii(std::wstring_view wide) {
    for (wchar_t c : wide)
        if (c >= 0x80) return false;
    return true;
}

std::wstring FullPathOf(const std::wstring& path) {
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
// A path of the tree of plain names is taken as it is, so that no name
// loses its trailing dots or spaces and a device name stays an item's name
// (completed, "C:\x\aux" would name the device); any other path is
// completed by the system first, as every program does.
std::wstring LongPath(std::wstring wide, bool exact = true) {
    if (paths::IsDriveRoot(std::wstring_view(wide))) wide = wide.substr(0, 2) + L'\\';
    if (StartsWith(wide, kLongPrefix) || StartsWith(wide, L"\\\\.\\")) return wide;
    const bool asItIs = exact && (paths::IsDriveRoot(std::wstring_view(wide)) || paths::TakesAsItIs(wide));
    if (!asItIs) wide = FullPathOf(wide);
    if (StartsWith(wide, kLongPrefix) || StartsWith(wide, L"\\\\.\\")) return wide;
    if (StartsWith(wide, L"\\\\")) return kLongUncPrefix + wide.substr(2);
    return kLongPrefix + wide;
}

// The backup file's path is completed by the system, whatever it holds.
std::wstring BackupFilePath(const std::wstring& path) { return LongPath(path, false); }

// The same as the system's native form ("\??\C:\..."), which a rename by
// handle takes on every version.
std::wstring NativePath(const std::wstring& path) {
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

// The item's own name in the system's namespace, which names its volume
// ("\??\C:\..." under Wine, "\Device\HarddiskVolume2\..." on Windows): the
// name it bears now, and where it really is. (GetFinalPathNameByHandleW
// builds on it, and under Wine fails past 260 characters.)
Error LocationOf(HANDLE handle, Location& location) {
    std::vector<char> buffer(sizeof(UNICODE_STRING) + 1024 * sizeof(wchar_t));
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status = NtQueryObject(handle, ObjectNameInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), &needed);
        if (NT_SUCCESS(status)) {
            const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
            location.path.assign(name->Buffer, name->Length / sizeof(wchar_t));
            return {};
        }
        if (needed <= buffer.size() || buffer.size() > 1 << 18) return ErrorOf(RtlNtStatusToDosError(status));
        buffer.resize(needed);
    }
}

}  // namespace

// Opens the directory and reads its entries in large blocks, with their ids.
DirectoryListing::DirectoryListing(const std::wstring& dir) : current(new FindData) {
    HANDLE opened = CreateFileW(LongPath(dir).c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        openError = LastError();
        if (!openError) openError = {ErrorKind::Other, 0};
        return;
    }
    handle = opened;
    if (!ReadBlock(true) && openError) {
        CloseHandle(opened);
        handle = nullptr;
    }
}

DirectoryListing::~DirectoryListing() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
    delete current;
}

// False at the end, or (first block) with `openError` when the item is no
// directory to list.
bool DirectoryListing::ReadBlock(bool first) {
    current->next = 0;
    current->haveEntry = GetFileInformationByHandleEx(static_cast<HANDLE>(handle),
                                                      first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo,
                                                      current->block.data(), static_cast<DWORD>(current->block.size()));
    if (current->haveEntry || !first) return current->haveEntry;
    const DWORD code = GetLastError();
    // A file opens as well as a directory; only the listing tells them apart.
    if (code == ERROR_INVALID_PARAMETER || code == ERROR_DIRECTORY) openError = {ErrorKind::Unreachable, ERROR_DIRECTORY};
    else if (code != ERROR_NO_MORE_FILES) openError = ErrorOf(code);
    return false;
}

bool DirectoryListing::Next(ListedItem& item) {
    while (handle && current->haveEntry) {
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(current->block.data() + current->next);
        const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
        const bool dots = name == L"." || name == L"..";
        if (!dots) {
            item.name.assign(name);
            item.alias.assign(entry->ShortName, entry->ShortNameLength / sizeof(wchar_t));
            item.isDirectory = (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            item.isLink = (entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            item.id = static_cast<std::uint64_t>(entry->FileId.QuadPart);
        }
        // The entry lives in the block: the next block only after it is read.
        if (entry->NextEntryOffset)
            current->next += entry->NextEntryOffset;
        else
            ReadBlock(false);
        if (!dots) return true;
    }
    return false;
}

Error LocateDirectory(const std::wstring& dir, Location& location) {
    HANDLE handle = CreateFileW(LongPath(dir).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Error error = LocationOf(handle, location);
    CloseHandle(handle);
    return error;
}

OpenItem::~OpenItem() { Close(); }

Error OpenItem::Open(const std::wstring& path) {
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

Error OpenItem::RenameTo(const std::wstring& path) {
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

std::wstring FullPath(const std::wstring& path) { return FullPathOf(path); }

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(BackupFilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Error Remove(const std::wstring& path) {
    if (!DeleteFileW(BackupFilePath(path).c_str())) return LastError();
    return {};
}

Error MoveReplacing(const std::wstring& from, const std::wstring& to) {
    if (!MoveFileExW(BackupFilePath(from).c_str(), BackupFilePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    return {};
}

WriteFile::~WriteFile() { Close(); }

Error WriteFile::Create(const std::wstring& path) {
    Close();
    HANDLE file = CreateFileW(BackupFilePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    handle = file;
    return {};
}

// A second name of a file that another program holds open without sharing
// its deletion could not be removed again: none is made then.
Error WriteFile::CreateAsLink(const std::wstring& path, const std::wstring& existing) {
    Close();
    const std::wstring existingPath = BackupFilePath(existing);
    HANDLE deletable = CreateFileW(existingPath.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (deletable == INVALID_HANDLE_VALUE) return LastError();
    CloseHandle(deletable);
    if (!CreateHardLinkW(BackupFilePath(path).c_str(), existingPath.c_str(), nullptr)) return LastError();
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

Error ReadOnlyFile::Open(const std::wstring& path) {
    HANDLE file = CreateFileW(BackupFilePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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

bool ToWide(unsigned codePage, std::string_view bytes, std::wstring& wide) {
    wide.clear();
    // Most names are plain ASCII, the same in every code page this program meets.
    if (IsAscii(bytes)) {
        wide.assign(bytes.begin(), bytes.end());
        return true;
    }
    if (bytes.size() > 1 << 20) return false;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, &wide[0], length);
    std::string back;
    return FromWide(codePage, wide, back) && back == bytes;
}

bool FromWide(unsigned codePage, std::wstring_view wide, std::string& bytes) {
    bytes.clear();
    if (IsAscii(wide)) {
        bytes.assign(wide.begin(), wide.end());
        return true;
    }
    if (wide.size() > 1 << 20) return false;
    const int size = static_cast<int>(wide.size());
    // Never a best fit: what the code page lacks shows as the default
    // character ("?"), so that the bytes cannot name another item. UTF-8
    // takes neither that flag nor a default character.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultUsed = utf8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, defaultUsed);
    if (length <= 0) return false;
    bytes.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(codePage, flags, wide.data(), size, &bytes[0], length, nullptr, defaultUsed);
    if (usedDefault) return false;
    // Whatever else did not survive (a lone surrogate, a character that is
    // another's form) shows as other characters coming back.
    std::vector<wchar_t> back(wide.size() + 1);
    const int backLength = MultiByteToWideChar(codePage, 0, bytes.data(), length, back.data(),
                                               static_cast<int>(back.size()));
    return backLength == size && std::wmemcmp(back.data(), wide.data(), wide.size()) == 0;
}

CaseFold::CaseFold() : table(0x10000) {
    for (std::size_t c = 0; c < table.size(); ++c) table[c] = static_cast<wchar_t>(c);
    // Surrogates stay as they are: the file system folds code units alone.
    CharUpperBuffW(table.data() + 1, 0xD800 - 1);
    CharUpperBuffW(table.data() + 0xE000, 0x10000 - 0xE000);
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
