#pragma once
// A small disk in memory that answers like the platform under Wine: paths
// are read as the Win32 layer reads them (separators, "." and "..",
// trailing dots and spaces, the current directory), names and aliases are
// found without case (an own name before another item's alias), a rename
// never replaces another item, a renamed long name gets a fresh alias, a
// path through a directory link reaches the target's contents, and an opened
// link is its target. Rebuilt for every input; the fuzzer reads it back to
// judge what the engine did.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/file_system.h"

namespace memory_disk {

constexpr int kNone = -1;
constexpr int kDriveRoot = 0;  // "C:\"

struct Item {
    std::string name;   // own name; shown with "?" when it is not exact
    std::string alias;  // empty when the name is its own short name
    int parent = kNone;
    bool isDirectory = false;
    int linkTo = kNone;        // a link: the item it points to
    bool exact = true;         // false: a name outside the code page
    bool locked = false;       // held open by another program without delete sharing
    bool unlistable = false;   // its contents cannot be listed
    bool IsLink() const { return linkTo != kNone; }
};

// One rename the disk carried out.
struct Rename {
    int item;
    int fromParent;
    std::string fromName;
    int toParent;
    std::string toName, toAlias;
};

// The fresh tree (see memory_tree.cpp) and an empty rename log.
void Rebuild();
const std::vector<Item>& Items();
const std::vector<Rename>& Renames();

// The child of `directory` that a lookup of `name` finds: the own name
// exactly, else an own name without case, else an alias without case.
int FindChild(int directory, const std::string& name);
// What a link points to, through further links; any other item itself.
int Follow(int item);
// The item a path reaches. `followLast`: a link at the end is its target.
fs::Error Resolve(const std::string& path, bool followLast, int& item);
// The directory that would hold the last component of `path`, and that
// component as the platform would name it.
fs::Error ResolveParent(const std::string& path, int& directory, std::string& name);
// The directory a directory path lists: through links, to a directory.
fs::Error ResolveDirectory(const std::string& path, int& directory);
std::vector<int> Children(int directory);
// The item's path by own names, as a handle's location names it.
std::wstring RealPath(int item);
// Renames or moves `item`; fails with Exists when another item has the name
// or alias, and does nothing when the name is the item's own in any case or
// its alias.
fs::Error Move(int item, int directory, const std::string& name);
// Whether `directory` is `item` or lies below it.
bool IsAtOrBelow(int directory, int item);

std::string Upper(const std::string& text);
bool EqualNoCase(const std::string& a, const std::string& b);
// A valid 8.3 name, which is its own short name.
bool IsShortName(const std::string& name);
// The alias the disk gives a long name: four characters, "~", three of a
// hash, and the first three of the extension.
std::string AliasFor(const std::string& name);

// The bytes every opened backup file holds.
void SetBackupBytes(const unsigned char* bytes, std::size_t length);
const unsigned char* BackupBytes();
std::size_t BackupLength();

// For building the tree.
void Clear();
int Add(int parent, const std::string& name, bool isDirectory);
Item& At(int item);

}  // namespace memory_disk
