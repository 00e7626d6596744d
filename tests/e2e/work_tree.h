#pragma once
// Folders and files the driver makes for the program to work on.
#include <string>

bool Exists(const std::string& path);
std::string ReadWholeFile(const std::string& path);

// A new folder under parent (which ends with a backslash), named from the
// prefix and this process; removed with all it holds.
class FreshFolder {
public:
    FreshFolder(const std::string& parent, const std::string& prefix);
    ~FreshFolder();
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// A fresh work folder holding a small tree with long names.
class Work {
public:
    Work();

    bool HasLongNames() const;
    bool HasNoLongNames() const;

    FreshFolder folder;
    const std::string tree, backup;
};
