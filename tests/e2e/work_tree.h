#pragma once
// Folders and files the driver makes for the program to work on.
#include <string>

bool Exists(const std::string& path);

// A new folder in parent (the temporary directory when empty), named from
// the prefix; removed with all it holds.
class FreshFolder {
public:
    explicit FreshFolder(const std::string& prefix, const std::string& parent = "");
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
