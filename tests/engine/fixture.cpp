#include "fixture.h"

#include <doctest.h>

#include <set>

#include "temp_tree.h"

namespace fixture {

namespace {

std::vector<WIN32_FIND_DATAA> ListDir(const std::string& dir) {
    std::vector<WIN32_FIND_DATAA> items;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return items;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..") items.push_back(data);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return items;
}

void SnapshotInto(const std::string& dir, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (const WIN32_FIND_DATAA& item : ListDir(dir)) {
        std::string relative = prefix + item.cFileName;
        std::string full = dir + "\\" + item.cFileName;
        if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[relative] = "<dir>";
            SnapshotInto(full, relative + "\\", out);
        } else {
            out[relative] = ReadFile(full);
        }
    }
}

}  // namespace

TempDir::TempDir() : path(support::MakeUniqueFolder("tv")) {}

TempDir::~TempDir() { support::RemoveTree(path); }

void MakeDir(const std::string& path) { REQUIRE_MESSAGE(CreateDirectoryA(path.c_str(), nullptr), path); }

void WriteFile(const std::string& path, const std::string& bytes) {
    support::WriteWholeFile(path, bytes);
    REQUIRE_MESSAGE(Exists(path), path);
}

std::string ReadFile(const std::string& path) {
    return Exists(path) ? support::ReadWholeFile(path) : std::string("<missing>");
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string AliasOf(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return "<missing>";
    FindClose(find);
    return data.cAlternateFileName;
}

void CheckAliasesDistinct(const std::string& dir) {
    std::set<std::string> seen;
    for (const WIN32_FIND_DATAA& item : ListDir(dir)) {
        std::string name = item.cAlternateFileName[0] ? item.cAlternateFileName : item.cFileName;
        CharUpperBuffA(&name[0], static_cast<DWORD>(name.size()));
        REQUIRE_MESSAGE(seen.insert(name).second, "fixture aliases collide in ", dir, ": ", name);
        if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CheckAliasesDistinct(dir + "\\" + item.cFileName);
    }
}

std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> out;
    SnapshotInto(root, "", out);
    return out;
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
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

std::vector<std::string> RecordingOwner::Texts() const {
    std::vector<std::string> texts;
    for (const Event& e : events) texts.push_back(e.text);
    return texts;
}

std::vector<std::string> RecordingOwner::TextsStartingWith(const std::string& prefix) const {
    std::vector<std::string> texts;
    for (const Event& e : events)
        if (e.text.compare(0, prefix.size(), prefix) == 0) texts.push_back(e.text);
    return texts;
}

}  // namespace fixture
