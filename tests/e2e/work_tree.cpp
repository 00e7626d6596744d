#include "work_tree.h"

#include <windows.h>

namespace {

void MakeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\" + name);
            else
                DeleteFileA((path + "\\" + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

std::string TempFolder() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

}  // namespace

bool Exists(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    std::string name = path.substr(path.rfind('\\') + 1);
    return lstrcmpiA(found.cFileName, name.c_str()) == 0;
}

std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    return content;
}

FreshFolder::FreshFolder(const std::string& parent, const std::string& prefix) {
    for (int n = 0;; ++n) {
        path = parent + prefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n);
        if (CreateDirectoryA(path.c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
}

FreshFolder::~FreshFolder() { RemoveTree(path); }

Work::Work()
    : folder(TempFolder(), "tolvaan-e2e-"), tree(folder.Path() + "\\tree"), backup(folder.Path() + "\\names.bkp") {
    CreateDirectoryA(tree.c_str(), nullptr);
    CreateDirectoryA((tree + "\\Long Folder Name").c_str(), nullptr);
    MakeFile(tree + "\\Long Folder Name\\Another Long File.txt");
    MakeFile(tree + "\\Отчёт за год.txt");
    MakeFile(tree + "\\readme.txt");
}

bool Work::HasLongNames() const {
    return Exists(tree + "\\Long Folder Name") && Exists(tree + "\\Long Folder Name\\Another Long File.txt") &&
           Exists(tree + "\\Отчёт за год.txt");
}

bool Work::HasNoLongNames() const {
    return !Exists(tree + "\\Long Folder Name") && !Exists(tree + "\\Отчёт за год.txt") && Exists(tree + "\\readme.txt");
}
