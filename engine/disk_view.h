#pragma once
// What a rename pass knows of the directories it works in: one listing per
// directory, read when first needed and kept in step with the pass's own
// renames, so that every entry is judged by the names the items really bear
// (aliases collide; only an item's own name says which item is meant)
// without a lookup of its own.
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/file_system.h"

struct DiskItem {
    std::string name, alias;
    bool exact = true;
    bool isDirectory = false;
    bool isLink = false;
    // An item this pass renamed has an alias the system chose afresh.
    bool aliasKnown = true;
    // The name on disk, which a check's planned rename leaves as it was.
    std::string diskName;
};

// Found items: an index into `items`, or one of these.
constexpr int kNoItem = -1;
constexpr int kSeveralItems = -2;

class DirectoryState {
public:
    fs::Error listError;  // why the directory could not be listed
    std::vector<DiskItem> items;

    // Whether the directory really lies where its path says, below the root:
    // found once, when a rename there is first tried.
    bool located = false;
    fs::Error locateError;
    bool inPlace = false;
    fs::Location location;

    bool Listed() const { return !listError; }
    // The item whose own name is exactly `name`.
    int FindExact(const std::string& name) const;
    // The item whose own name is `name`: exactly, or else the one item equal
    // to it without case; kSeveralItems when more than one is.
    int FindOwnName(const std::string& name) const;
    // An item other than `except` whose own name or known alias is `name`
    // without case, or an item outside the code page that may bear it.
    bool NameTakenByOther(const std::string& name, int except) const;
    // An item whose known alias is `name` without case.
    int FindAlias(const std::string& name) const;

    void Fill(std::vector<DiskItem> listed, const fs::UpperCase& upper);
    void Rename(int index, const std::string& newName, bool aliasKnown, const std::string& alias);
    // A check's rename: the view takes the new name, the disk keeps the old.
    void Plan(int index, const std::string& newName);

private:
    const fs::UpperCase* upper = nullptr;
    std::unordered_multimap<std::string, int> byName;   // upper-case own names
    std::unordered_multimap<std::string, int> byAlias;  // upper-case known aliases
    // Upper-case names and aliases of items whose names the code page cannot
    // hold: they match no entry, but take their names on disk all the same.
    std::unordered_set<std::string> takenByInexact;
};

class DiskView {
public:
    explicit DiskView(const fs::UpperCase& upper) : upper(upper) {}

    // The directory at `path` (a real path on disk), listed on first use.
    DirectoryState& Directory(const std::string& path);
    // Forget what was seen at and below `path` (a directory moved away or
    // into place there).
    void Forget(const std::string& path);
    void ForgetAll();

private:
    const fs::UpperCase& upper;
    std::map<std::string, DirectoryState> directories;  // by upper-case path
};
