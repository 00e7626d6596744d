#pragma once
// The bottom label's text about one item ("Файл: '...'"), kept in its parts
// while a command runs: it is built only when the label is shown, not for
// every item the engine reports.
#include <string>

class ItemStatus {
public:
    // "Файл: 'path'" or "Каталог: 'path'".
    void Set(bool isFile, const std::string& path);
    // The same with "directory\name" as the path.
    void Set(bool isFile, const std::string& directory, const std::string& name);
    void Drop() { pending = false; }
    bool IsPending() const { return pending; }
    // The text; afterwards nothing is pending.
    std::string Take();

private:
    bool pending = false;
    bool isFile = false;
    bool joined = false;
    std::string first, second;
};
