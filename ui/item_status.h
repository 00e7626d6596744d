#pragma once
// The bottom label's text about one item ("Файл: '...'"), kept in its parts
// while a command runs: it is built only when the label is shown, not for
// every item the engine reports.
#include <cstddef>
#include <string>

#include "engine/name_backup.h"

class ItemStatus {
public:
    // "Файл: 'path'" or "Каталог: 'path'", the path in bytes of that code
    // page (fs::kAnsiCodePage or fs::kUtf8CodePage).
    void Set(bool isFile, const std::string& path, unsigned codePage = fs::kAnsiCodePage);
    // The same with "directory\name" as the path.
    void Set(bool isFile, const std::string& directory, const std::string& name,
             unsigned codePage = fs::kAnsiCodePage);
    // The same with the long name of the model's entry at that index, read
    // from the model when the text is made: a load reports more entries than
    // copying each name would be worth.
    void SetEntry(bool isFile, const NameBackup& model, std::size_t index);
    void Drop() { pending = false; }
    bool IsPending() const { return pending; }
    // The text, wide so that every name shows exactly; afterwards nothing
    // is pending.
    std::wstring Take();

private:
    enum class Parts { Path, Joined, Entry };
    const NameEntry* Entry() const;

    bool pending = false;
    bool isFile = false;
    unsigned codePage = fs::kAnsiCodePage;
    Parts parts = Parts::Path;
    std::string first, second;
    const NameBackup* model = nullptr;
    std::size_t index = 0;
};
