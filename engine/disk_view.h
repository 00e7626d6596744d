#pragma once
// What a rename pass knows of the directories it works in: one listing per
// directory, read when first needed and kept in step with the pass's own
// renames, so that every entry is judged by the names the items really bear
// (aliases collide; only an item's own name says which item is meant)
// without a lookup of its own. Directories are known by where they really
// are, so that two folders whose names differ only in case are two.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/file_system.h"

struct DiskItem {
    std::wstring name, alias;
    bool isDirectory = false;
    bool isLink = false;
    // An item this pass renamed has an alias the system chose afresh.
    bool aliasKnown = true;
    // The name on disk, which a check's planned rename leaves as it was.
    std::wstring diskName;
    std::uint64_t id = 0;  // as the listing gives it: a link has its target's
};

// Found items: an index into `items`, or one of these.
constexpr int kNoItem = -1;
constexpr int kSeveralItems = -2;

class DirectoryState {
public:
    DirectoryState(const fs::CaseFold& fold, std::wstring path, fs::Location location);

    const std::wstring path;       // how the pass reaches it
    const fs::Location location;   // where it really is
    fs::Error listError;           // why it could not be listed
    std::vector<DiskItem> items;

    bool Listed() const { return !listError; }
    // The item whose own name is exactly `name`.
    int FindExact(std::wstring_view name) const;
    // The item whose own name is `name`: exactly, or else the one item equal
    // to it without case; kSeveralItems when more than one is.
    int FindOwnName(std::wstring_view name) const;
    // An item other than `except` whose own name or known alias is `name`
    // without case.
    bool NameTakenByOther(std::wstring_view name, int except) const;
    // An item whose known alias is `name` without case.
    int FindAlias(std::wstring_view name) const;
    // Another item whose own name is this one's without its trailing dots and
    // spaces: the system names both alike when it says where an item is.
    bool HasTrimmedTwin(int index) const;

    void Fill(std::vector<DiskItem> listed);
    void Rename(int index, const std::wstring& newName, bool aliasKnown);
    // A check's rename: the view takes the new name, the disk keeps the old.
    void Plan(int index, const std::wstring& newName);

private:
    // `name` folded, in a buffer kept for the lookups.
    const std::wstring& Key(std::wstring_view name) const;

    const fs::CaseFold& fold;
    mutable std::wstring key;
    std::unordered_multimap<std::wstring, int> byName;   // folded own names
    std::unordered_multimap<std::wstring, int> byAlias;  // folded known aliases
};

class DiskView {
public:
    explicit DiskView(const fs::CaseFold& fold) : fold(fold) {}

    // The directory reached at `path` that really is at `location`, listed
    // on first use. Valid until it, or a directory above it, is forgotten
    // and then released: an attempt that forgets the directory it works in
    // can still read it.
    DirectoryState& Directory(const std::wstring& path, const fs::Location& location);
    // Forget what was seen at and below a location (a directory moved away
    // or into place there): the next lookup lists it afresh.
    void Forget(const fs::Location& location);
    void ForgetAll();
    // Lets go of the directories forgotten so far; between attempts.
    void ReleaseForgotten() { forgotten.clear(); }
    // Changes whenever something is forgotten.
    unsigned Generation() const { return generation; }

private:
    using Directories = std::map<std::wstring, std::unique_ptr<DirectoryState>>;
    void ForgetRange(Directories::iterator first, Directories::iterator last);

    const fs::CaseFold& fold;
    Directories directories;  // by location
    std::vector<std::unique_ptr<DirectoryState>> forgotten;
    unsigned generation = 0;
};
