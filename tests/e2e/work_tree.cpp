/*
 * Builds a small tree of long names and one short name in a temporary folder, and looks on the
 * disk whether the long names are there.
 */
#include "work_tree.h"

// The class declares folder first, so it exists before tree and backup take their paths from it.
Work::Work() : folder("tolvaan-e2e-"), tree(folder / "tree"), backup(folder / "names.bkp") {
    folder.MakeDirectory("tree");
    folder.MakeDirectory("tree\\Long Folder Name");
    folder.MakeFile("tree\\Long Folder Name\\Another Long File.txt", "");
    folder.MakeFile("tree\\Отчёт за год.txt", "");
    folder.MakeFile("tree\\readme.txt", "");
}

bool Work::HasLongNames() const {
    return folder.Exists("tree\\Long Folder Name") && folder.Exists("tree\\Long Folder Name\\Another Long File.txt") &&
           folder.Exists("tree\\Отчёт за год.txt");
}

// The short readme.txt must remain, which tells a renamed tree from a lost one.
bool Work::HasNoLongNames() const {
    return !folder.Exists("tree\\Long Folder Name") && !folder.Exists("tree\\Отчёт за год.txt") &&
           folder.Exists("tree\\readme.txt");
}
