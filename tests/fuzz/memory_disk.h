#pragma once
// A small disk in memory that answers like the platform under Wine: paths
// are read as the Win32 layer reads them (separators, "." and "..",
// trailing dots and spaces, the current directory), names and aliases are
// found without case (an own name before another item's alias), a rename
// never replaces another item, a renamed long name gets a fresh alias, a
// path through a directory link reaches the target's contents, and an opened
// link is its target. Names are UTF-16. Two drives, C: and D:; an open item
// names its drive where it says where it is. Some items behave as only
// other systems or odd moments make them: a link that opens as itself (as
// on Windows), an item that keeps its old name after a rename that reported
// success (tunneling), and an item that refuses some names. Rebuilt for
// every input; the fuzzer reads it back to judge what the engine did.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/file_system.h"

namespace memory_disk {

constexpr int kNone = -1;
constexpr int kDriveRoot = 0;  // "C:\"
constexpr int kSecondDrive = 1;  // "D:\"

struct Item {
    std::wstring name;   // own name
    std::wstring alias;  // empty when the name is its own short name
    int parent = kNone;
    bool isDirectory = false;
    int linkTo = kNone;          // a link: the item it points to
    bool opensAsItself = false;  // a link that opens as the link and lists as one, as on Windows
    bool locked = false;         // held open by another program without delete sharing
    bool unlistable = false;     // its contents cannot be listed
    bool keepsOldName = false;   // a rename to a short name reports success, and the name before stays
    std::vector<std::wstring> refusedNames;  // names a rename of it to fails
    bool IsLink() const { return linkTo != kNone; }
};

// One rename the disk carried out, or refused.
struct Rename {
    int item;
    int fromParent;
    std::wstring fromName;
    int toParent;
    std::wstring toName, toAlias;
};

// The fresh tree (see memory_tree.cpp) and an empty rename log.
void Rebuild();
const std::vector<Item>& Items();
const std::vector<Rename>& Renames();
// Renames the disk refused.
const std::vector<Rename>& RefusedRenames();

// The child of `directory` that a lookup of `name` finds: the own name
// exactly, else an own name without case, else an alias without case.
int FindChild(int directory, const std::wstring& name);
// What a link points to, through further links; any other item itself.
int Follow(int item);
// The item a path reaches. `followLast`: a link at the end is its target.
fs::Error Resolve(const std::wstring& path, bool followLast, int& item);
// The directory that would hold the last component of `path`, and that
// component as the platform would name it.
fs::Error ResolveParent(const std::wstring& path, int& directory, std::wstring& name);
// The directory a directory path lists: through links, to a directory.
fs::Error ResolveDirectory(const std::wstring& path, int& directory);
std::vector<int> Children(int directory);
// The item's name in the system's namespace: "\??\C:\Tree\Name.txt", with
// trailing dots left out as the platform leaves them out.
std::wstring RealPath(int item);
// Renames or moves `item`; fails with Exists when another item has the name
// or alias, and does nothing when the name is the item's own in any case or
// its alias.
fs::Error Move(int item, int directory, const std::wstring& name);
// Whether `directory` is `item` or lies below it.
bool IsAtOrBelow(int directory, int item);
// The drive's root an item lies on.
int DriveOf(int item);

wchar_t UpperChar(wchar_t c);
std::wstring Upper(const std::wstring& text);
bool EqualNoCase(const std::wstring& a, const std::wstring& b);
// A valid 8.3 name, which is its own short name.
bool IsShortName(const std::wstring& name);
// The alias the disk gives a long name: four characters, "~", three of a
// hash, and the first three of the extension.
std::wstring AliasFor(const std::wstring& name);

// The disk's code pages: 1251 for the ANSI one, and UTF-8.
bool ToWide(unsigned codePage, const std::string& bytes, std::wstring& wide);
bool FromWide(unsigned codePage, const std::wstring& wide, std::string& bytes);

// The bytes every opened backup file holds.
void SetBackupBytes(const unsigned char* bytes, std::size_t length);
const unsigned char* BackupBytes();
std::size_t BackupLength();

// For building the tree.
void Clear();
int Add(int parent, const std::wstring& name, bool isDirectory);
Item& At(int item);

}  // namespace memory_disk
