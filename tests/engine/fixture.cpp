/*
 * Builds real files and folders for the engine tests and reads them back in forms that compare
 * with ==. Trees are captured as a map from relative path to content, backups as lines or as the
 * bytes of the names around a save, and loads as lists of entry texts. Set-up steps that fail
 * mostly stop the test through REQUIRE, while the readers return markers such as "<missing>", so
 * that a lost file shows up in a comparison. Snapshots go through the wide API; the simpler
 * helpers use the ANSI one.
 */
#include "fixture.h"

#include <doctest.h>

#include <cstdio>
#include <set>

#include "temp_tree.h"

namespace fixture {

namespace {

// The name in the code page when it converts exactly; otherwise its UTF-16
// units, so that a best-fitted twin never looks the same.
std::string KeyOf(const wchar_t* name) {
    char narrow[1024];
    BOOL usedDefault = FALSE;
    // The length -1 converts the terminating zero too, so narrow can be used as a C string. A
    // character without an exact match sets usedDefault instead of turning into a similar one.
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, narrow, sizeof narrow, nullptr, &usedDefault);
    if (n > 0 && !usedDefault && Wide(narrow) == name) return narrow;
    // The units are written in decimal: a name of the single character U+4E2D becomes "<u 20013>".
    // Windows names cannot contain '<', so such a key never equals an ordinary name.
    std::string key = "<u";
    for (const wchar_t* c = name; *c; ++c) key += " " + std::to_string(static_cast<unsigned>(*c));
    return key + ">";
}

std::string ReadWide(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // A marker instead of a failure: the item stays in the snapshot, and a comparison shows the
    // difference.
    if (file == INVALID_HANDLE_VALUE) return "<unreadable>";
    std::string bytes;
    char block[4096];
    // The call below needs its "::", since fixture::ReadFile would otherwise hide the Windows
    // function.
    DWORD got = 0;
    while (::ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

// Through the wide API and the long-path form, so that every name and depth
// is seen as it is; a directory link is listed, not entered.
void SnapshotInto(const std::wstring& dir, const std::string& prefix, std::map<std::string, std::string>& out) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + dir + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        // These stand for the directory itself and its parent, not for items in it. In a do-while
        // loop, continue still evaluates the condition, so the listing moves on.
        if (name == L"." || name == L"..") continue;
        std::string relative = prefix + KeyOf(data.cFileName);
        std::wstring full = dir + L"\\" + name;
        const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Tested before the plain directory case, because a link that leads back to a folder above
        // it would make the recursion endless.
        if (isDirectory && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            out[relative] = "<link>";
        } else if (isDirectory) {
            out[relative] = "<dir>";
            // The prefix grows with each level, so a file in "A" within "B" gets the key
            // "B\\A\\name".
            SnapshotInto(full, relative + "\\", out);
        } else {
            out[relative] = ReadWide(L"\\\\?\\" + full);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

}  // namespace

std::wstring Wide(const std::string& ansi) {
    // A code page string never needs more UTF-16 units than it has bytes, so this size suffices;
    // double-byte characters leave a rest that the resize below cuts off.
    std::wstring wide(ansi.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), static_cast<int>(ansi.size()),
                                      &wide[0], static_cast<int>(wide.size()));
    // MultiByteToWideChar returns 0 both for a failure and for a length of 0, so empty input is
    // let through explicitly.
    REQUIRE_MESSAGE((n > 0 || ansi.empty()), ansi);
    wide.resize(static_cast<std::size_t>(n));
    return wide;
}

void MakeDir(const std::string& path) { REQUIRE_MESSAGE(CreateDirectoryA(path.c_str(), nullptr), path); }

void WriteFile(const std::string& path, const std::string& bytes) {
    support::WriteWholeFile(path, bytes);
    REQUIRE_MESSAGE(Exists(path), path);
}

std::string ReadFile(const std::string& path) {
    // The marker keeps a missing file apart from an empty one, which gives "".
    return Exists(path) ? support::ReadWholeFile(path) : std::string("<missing>");
}

// True for directories as well as files, and false whenever the attributes cannot be read.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string AliasOf(const std::string& path) {
    WIN32_FIND_DATAA data;
    if (!support::FindItem(path, data)) return "<missing>";
    return data.cAlternateFileName;
}

std::wstring ShortNameOf(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + path).c_str(), &data);
    REQUIRE_MESSAGE(find != INVALID_HANDLE_VALUE, Utf8(path));
    // Closed at once: the path names one item, and data already holds its listing.
    FindClose(find);
    return data.cAlternateFileName[0] ? data.cAlternateFileName : data.cFileName;
}

std::string Utf8(const std::wstring& wide) {
    std::string bytes;
    REQUIRE(fs::FromWide(fs::kUtf8CodePage, wide, bytes));
    return bytes;
}

void CheckAliasesDistinct(const std::string& dir) {
    std::set<std::string> seen;
    for (const WIN32_FIND_DATAA& item : support::ListDirectory(dir)) {
        // An item without an alias counts with its own name, which may equal the alias of a
        // neighbour.
        std::string name = item.cAlternateFileName[0] ? item.cAlternateFileName : item.cFileName;
        // Upper case, because Windows matches names without regard to case and the set does not.
        CharUpperBuffA(&name[0], static_cast<DWORD>(name.size()));
        REQUIRE_MESSAGE(seen.insert(name).second, "fixture aliases collide in ", dir, ": ", name);
        if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CheckAliasesDistinct(dir + "\\" + item.cFileName);
    }
}

std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> out;
    SnapshotInto(Wide(root), "", out);
    return out;
}

void SpoilByHand(const std::string& dir, const std::string& longName) {
    // Looked up first, since the item can no longer be found by its long name after the first
    // move. The detour over a temporary name frees the alias, which until then belongs to the item
    // itself.
    const std::string alias = AliasOf(dir + "\\" + longName);
    REQUIRE(!alias.empty());
    REQUIRE(MoveFileA((dir + "\\" + longName).c_str(), (dir + "\\~hand.tmp").c_str()));
    REQUIRE(MoveFileA((dir + "\\~hand.tmp").c_str(), (dir + "\\" + alias).c_str()));
}

std::vector<std::string> CollidingNames(const std::string& dir, const std::string& pattern) {
    std::map<std::string, std::string> byAlias;
    for (int i = 0; i < 2000; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        support::WriteWholeFile(dir + "\\" + name, name);
        std::string alias = AliasOf(dir + "\\" + name);
        // emplace leaves an existing entry alone, so on a repeated alias it->second is the earlier
        // file and name the new one.
        auto [it, fresh] = byAlias.emplace(alias, name);
        if (fresh) continue;
        std::vector<std::string> pair{it->second, name};
        // The new file was never put into the map, so sparing pair[0] here keeps exactly the two
        // that collide.
        for (const auto& [other, otherName] : byAlias)
            if (otherName != pair[0]) DeleteFileA((dir + "\\" + otherName).c_str());
        return pair;
    }
    return {};
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each line keeps its LF, and a rest without one becomes the last line: "a\nb" gives "a\n" and
    // "b", while "a\n" gives one line and no empty tail.
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, lf - start + 1));
        start = lf + 1;
    }
    return lines;
}

void MakeLongNamedFiles(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i)
        support::WriteWholeFile(dir + "\\Long File Name " + std::to_string(10000 + i) + " of the tree.txt", "x");
}

SaveNames NamesBeside(const std::string& backup) {
    // The order must follow the fields of SaveNames, which are filled by position.
    return {ReadFile(backup), ReadFile(backup + ".bak"), ReadFile(backup + ".~new"), ReadFile(backup + ".~bak")};
}

std::ostream& operator<<(std::ostream& out, const SaveNames& names) {
    for (const std::string* bytes : {&names.file, &names.kept, &names.newTemporary, &names.keptTemporary})
        out << "[" << bytes->size() << " bytes: " << bytes->substr(0, 40) << "] ";
    return out;
}

SaveNames Untouched(const SaveNames& before) { return {before.file, before.kept, "<missing>", "<missing>"}; }

LoadedFile LoadedFileAt(const std::string& path) {
    ObservedEngine observed;
    observed.Load(path);
    std::vector<std::string> entries;
    // "loaded " has 7 characters, so "loaded file A|B|C" becomes "file A|B|C". "load started" and
    // "load finished" do not match the prefix.
    for (const std::string& t : observed.owner.TextsStartingWith("loaded ")) entries.push_back(t.substr(7));
    return {observed.engine.GetLoadStatus(), entries};
}

std::vector<std::string> SortedEntries(const NameBackup& engine) {
    std::vector<std::string> entries;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            entries.push_back((isFile ? "file " : "dir ") + e.longName + "|" + e.shortName + "|" + e.directory);
        }
    // Sorting makes the result independent of the order in the model; a list from LoadedFileAt is
    // in file order and must be sorted before the two are compared.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void CheckWholeLines(const std::string& bytes) {
    // Lines cuts after each LF, so a final LF means that every line has one. Empty bytes pass.
    REQUIRE((bytes.empty() || bytes.back() == '\n'));
    for (const std::string& line : Lines(bytes)) CHECK(std::count(line.begin(), line.end(), '\t') == 3);
}

}  // namespace fixture
