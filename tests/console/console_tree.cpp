#include "console_tree.h"

#include <doctest.h>

#include "engine/name_backup.h"

ConsoleTree::ConsoleTree() {
    folder.MakeDirectory("tree");
    folder.MakeDirectory("tree\\Long Folder Name");
    folder.MakeFile("tree\\Long Folder Name\\Another Long File.txt");
    folder.MakeFile("tree\\Отчёт за год.txt");
    folder.MakeFile("tree\\readme.txt");
}

ConsoleResult ConsoleTree::Save() const { return RunConsole({L"save", Wide(root), Wide(backup)}); }

void ConsoleTree::Spoil() const {
    NameBackup engine;
    engine.SetBackupPath(backup);
    engine.Load();
    REQUIRE(engine.GetLoadStatus() == LoadStatus::CompleteBackup);
    engine.Spoil();
    REQUIRE_FALSE(HasLongNames());
}

bool ConsoleTree::HasLongNames() const {
    return support::ExistsByName(root + "\\Long Folder Name") &&
           support::ExistsByName(root + "\\Long Folder Name\\Another Long File.txt") &&
           support::ExistsByName(root + "\\Отчёт за год.txt");
}

std::string ConsoleTree::SpoiledCyrillicFile() const {
    for (const WIN32_FIND_DATAA& item : support::ListDirectory(root))
        if (std::string(item.cFileName).find('~') != std::string::npos && !(item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return root + "\\" + item.cFileName;
    FAIL("the spoiled Cyrillic file is not there");
    return {};
}
