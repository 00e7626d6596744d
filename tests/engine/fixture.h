#pragma once
// Real directory trees in a temporary folder, and the engine that works on
// them with an owner that records its callbacks.
#include <windows.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "observed_engine.h"
#include "linux_trees.h"
#include "temp_tree.h"

namespace fixture {

// A fresh folder under the temporary directory, removed with all it holds.
using TempDir = support::TempFolder;

// A path or name of the code page in UTF-16; the test fails when it is none.
std::wstring Wide(const std::string& ansi);

void MakeDir(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// The alias the file system gives an existing item ("" when it has none).
std::string AliasOf(const std::string& path);
// The item's short name as a listing shows it: its alias, or its own name
// when it has none.
std::wstring ShortNameOf(const std::wstring& path);
// Text in UTF-8; the test fails when it has none.
std::string Utf8(const std::wstring& wide);
// Fails the test when two items of one directory share an alias.
void CheckAliasesDistinct(const std::string& dir);

// Every item below `root` as "relative path" -> content ("<dir>" for
// directories, "<link>" for directory links, which are not entered), by the
// long names on disk; a name outside the code page is spelt by its UTF-16
// units.
std::map<std::string, std::string> Snapshot(const std::string& root);


// Gives an item its alias as its name, as a lost long name leaves it.
void SpoilByHand(const std::string& dir, const std::string& longName);

// Creates files named by `pattern` (a printf pattern taking one number) in
// `dir` until two of them share an alias; keeps just those two. Empty when
// the file system gives no colliding aliases.
std::vector<std::string> CollidingNames(const std::string& dir, const std::string& pattern);

std::vector<std::string> Lines(const std::string& bytes);

// `count` files with long names in `dir`.
void MakeLongNamedFiles(const std::string& dir, int count);

// What the names a save works with hold: the chosen file, its ".bak", and
// the save's two temporary names ("<missing>" for a name that is not there).
struct SaveNames {
    std::string file, kept, newTemporary, keptTemporary;
    bool operator==(const SaveNames& other) const {
        return file == other.file && kept == other.kept && newTemporary == other.newTemporary &&
               keptTemporary == other.keptTemporary;
    }
};
SaveNames NamesBeside(const std::string& backup);
// How a failed check shows them: each name's size and first bytes.
std::ostream& operator<<(std::ostream& out, const SaveNames& names);
// The names as a save that did not finish must leave them: as they were,
// and no temporary file.
SaveNames Untouched(const SaveNames& before);
// What a load of the file found: its status, and the entries it reported, in
// file order, as "dir long|short|directory" or "file ...".
struct LoadedFile {
    LoadStatus status;
    std::vector<std::string> entries;
};
LoadedFile LoadedFileAt(const std::string& path);
// The model's entries in the same form, sorted.
std::vector<std::string> SortedEntries(const NameBackup& engine);

// Every line of the bytes ends with its LF and has three TABs.
void CheckWholeLines(const std::string& bytes);

// A backup file's bytes: the first line, a header line naming `root`, then
// the entry lines.
inline std::string BackupBytes(const std::string& root, const std::string& entryLines) {
    return "Info\t\t\t\nInfo\tRoot\t" + root + "\t\n" + entryLines;
}

// The engine's set-up for a test, from tests/support.
using support::Event;
using support::LinuxTree;
using support::ObservedEngine;
using support::RecordingOwner;
using support::Renames;
using support::TestEngine;

}  // namespace fixture
