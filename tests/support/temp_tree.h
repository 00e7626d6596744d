#pragma once
// Folders and files that tests make on the real file system and remove again.
#include <windows.h>

#include <string>
#include <vector>

namespace support {

// A new, empty folder in `parent` (the temporary directory when empty),
// named `prefix` and a number; removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tv", const std::string& parent = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& relative) const { return path + "\\" + relative; }

    // Items inside it, by their paths relative to it.
    void MakeDirectory(const std::string& relative) const;
    void MakeFile(const std::string& relative, const std::string& content = "x") const;
    bool Exists(const std::string& relative) const;
    // Its alias, or its own name when that is its short name.
    std::string ShortNameOf(const std::string& relative) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::string path;
};

// What a listing says of the item at `path`; false when there is none.
bool FindItem(const std::string& path, WIN32_FIND_DATAA& found);
// The items of a directory, without "." and "..", in the listing's order.
std::vector<WIN32_FIND_DATAA> ListDirectory(const std::string& dir);

// The item is there under exactly this name, not under an alias that
// resolves to it.
bool ExistsByName(const std::string& path);

// Removes a folder with everything in it, read-only items included.
void RemoveTree(const std::string& path);
// Copies a folder with everything in it to a new folder; false when an item
// could not be copied.
bool CopyTree(const std::string& from, const std::string& to);

void WriteWholeFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace support
