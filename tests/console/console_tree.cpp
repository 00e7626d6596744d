/*
 * Builds a small tree of long-named items in a temporary folder, has a console run save it, and
 * then spoils it through an engine object in this process. Save has to come before Spoil, which
 * loads the backup file that Save names.
 */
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
    // Anything short of a complete load ends the test here, before a single name is changed.
    REQUIRE(engine.GetLoadStatus() == LoadStatus::CompleteBackup);
    engine.Spoil();
    REQUIRE_FALSE(HasLongNames());
}

bool ConsoleTree::HasLongNames(const std::string& at) const {
    return support::ExistsByName(at + "\\Long Folder Name") &&
           support::ExistsByName(at + "\\Long Folder Name\\Another Long File.txt") &&
           support::ExistsByName(at + "\\Отчёт за год.txt");
}

std::string ConsoleTree::SpoiledCyrillicFile(const std::string& at) const {
    // The match goes by the tilde of a short name; directories are skipped because a spoiled
    // folder can carry one too.
    for (const WIN32_FIND_DATAA& item : support::ListDirectory(at))
        if (std::string(item.cFileName).find('~') != std::string::npos && !(item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return at + "\\" + item.cFileName;
    FAIL("the spoiled Cyrillic file is not there");
    return {};
}

void ConsoleTree::CopyTo(const std::string& to) const { REQUIRE(support::CopyTree(root, to)); }
