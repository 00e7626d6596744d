#pragma once
// A small tree with long names, saved by the console program and spoiled
// by the engine in the test's own process.
#include <string>

#include "console_run.h"
#include "temp_tree.h"

struct ConsoleTree {
    support::TempFolder folder{"tvc"};
    std::string root = folder / "tree";
    std::string backup = folder / "names.bkp";

    // A long-named folder with a long-named file inside, a long Cyrillic
    // file name and an 8.3 name that is not recorded.
    ConsoleTree();
    ConsoleResult Save() const;
    // Every recorded item takes its short name.
    void Spoil() const;
    // At the root, or where the tree lies now.
    bool HasLongNames() const { return HasLongNames(root); }
    bool HasLongNames(const std::string& at) const;
    // Where the Cyrillic file lies once spoiled.
    std::string SpoiledCyrillicFile() const { return SpoiledCyrillicFile(root); }
    std::string SpoiledCyrillicFile(const std::string& at) const;
    // The tree as it is now, copied to `to`.
    void CopyTo(const std::string& to) const;
};
