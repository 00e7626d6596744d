#include "work_tree.h"

#include <windows.h>

#include "temp_tree.h"

namespace {

void MakeFile(const std::string& path) { support::WriteWholeFile(path, ""); }

}  // namespace

bool Exists(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    std::string name = path.substr(path.rfind('\\') + 1);
    return lstrcmpiA(found.cFileName, name.c_str()) == 0;
}

FreshFolder::FreshFolder(const std::string& prefix, const std::string& parent)
    : path(support::MakeUniqueFolder(prefix, parent)) {}

FreshFolder::~FreshFolder() { support::RemoveTree(path); }

Work::Work()
    : folder("tolvaan-e2e-"), tree(folder.Path() + "\\tree"), backup(folder.Path() + "\\names.bkp") {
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
