/*
 * Makes uniquely named scratch folders, fills and inspects them, and removes each with its
 * contents when its TempFolder is destroyed. Paths are joined onto the folder and go through the
 * ANSI calls, while removal switches to wide strings. Directory and file creation report no
 * failure, so a test notices one only by looking for the item.
 */
#include "temp_tree.h"

namespace support {

namespace {

std::string MakeUniqueFolder(const std::string& prefix, const std::string& parent) {
    std::string base = parent;
    if (base.empty()) {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        base = temp;
    }
    if (!base.empty() && base.back() == '\\') base.pop_back();
    base += "\\" + prefix + std::to_string(GetCurrentProcessId()) + "-";
    // The creation itself tests whether a name is free, so two runs cannot get the same folder. If
    // process 812 finds "812-40123" taken, it tries "812-40124".
    for (unsigned n = GetTickCount() % 100000;; ++n) {
        std::string path = base + std::to_string(n);
        if (CreateDirectoryA(path.c_str(), nullptr)) return path;
        // Any other error, such as a missing parent, would come back for each number, so the loop
        // ends with a path where no folder was made.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return path;
    }
}

// Through the wide API and the long-path form, so that names outside the
// code page and deep paths go too; a directory link is removed, not entered.
void RemoveWideTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following these two would lead back into this folder or up into its parent.
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            // A read-only item would refuse deletion. The choice below uses the attributes the
            // search found, not these new ones.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            const DWORD attributes = found.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveWideTree(child);
            else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(child.c_str());
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Succeeds only on an empty directory, hence after the children are gone and the search handle
    // is closed.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix, const std::string& parent)
    : path(MakeUniqueFolder(prefix, parent)) {}

TempFolder::~TempFolder() { RemoveTree(path); }

void TempFolder::MakeDirectory(const std::string& relative) const {
    CreateDirectoryA((*this / relative).c_str(), nullptr);
}

void TempFolder::MakeFile(const std::string& relative, const std::string& content) const {
    WriteWholeFile(*this / relative, content);
}

bool TempFolder::Exists(const std::string& relative) const { return ExistsByName(*this / relative); }

std::string TempFolder::ShortNameOf(const std::string& relative) const {
    WIN32_FIND_DATAA found;
    if (!FindItem(*this / relative, found)) return {};
    // An item without a separate short name has an empty alternate name; its own name then serves.
    return found.cAlternateFileName[0] ? found.cAlternateFileName : found.cFileName;
}

std::string TempFolder::ReadFile(const std::string& relative) const { return ReadWholeFile(*this / relative); }

// The search also gives the stored spelling and short name, which an attribute query would not.
// Only the first match counts, so a wildcard in the path finds an arbitrary item.
bool FindItem(const std::string& path, WIN32_FIND_DATAA& found) {
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

std::vector<WIN32_FIND_DATAA> ListDirectory(const std::string& dir) {
    std::vector<WIN32_FIND_DATAA> items;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return items;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") items.push_back(data);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return items;
}

bool ExistsByName(const std::string& path) {
    WIN32_FIND_DATAA found;
    if (!FindItem(path, found)) return false;
    const std::string::size_type slash = path.rfind('\\');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A search matches short names too: asking for "LONGNA~1.TXT" may find "Long Name.txt", which
    // does not count as existing by that name. Case is ignored.
    return lstrcmpiA(found.cFileName, name.c_str()) == 0;
}

void RemoveTree(const std::string& path) {
    // A byte becomes at most one wide character, and the extra one keeps the output size above
    // zero, since zero would only ask for the length.
    std::wstring wide(path.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0], static_cast<int>(wide.size()))));
    // This prefix switches off path normalisation, so the path must be absolute and use
    // backslashes.
    RemoveWideTree(L"\\\\?\\" + wide);
}

bool CopyTree(const std::string& from, const std::string& to) {
    // The target must not exist yet, so a copy never merges into an older tree.
    if (!CreateDirectoryA(to.c_str(), nullptr)) return false;
    for (const WIN32_FIND_DATAA& item : ListDirectory(from)) {
        const std::string source = from + "\\" + item.cFileName, copy = to + "\\" + item.cFileName;
        const bool copied = (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                ? CopyTree(source, copy)
                                : CopyFileA(source.c_str(), copy.c_str(), TRUE) != FALSE;
        // Stops at the first failure and leaves what was copied so far in place.
        if (!copied) return false;
    }
    return true;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    // Replaces an existing file's content and shares the file with nobody while it is open.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadWholeFile(const std::string& path) {
    // Sharing for writing lets a file be read while another handle still has it open for writing,
    // if that handle shares reading.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // A file that cannot be opened gives the same empty string as an empty file; callers that must
    // tell them apart need an existence check.
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

}  // namespace support
