// Restoring where the tree is now: a tree saved at one place, spoiled, then
// copied or moved elsewhere (also to another drive), and restored there with
// the backup file of the first place.
#include <doctest.h>

#include "engine/temporary_name.h"
#include "fixture.h"

using namespace fixture;

namespace {

using Kind = RenameOutcome::Kind;

// Copies a tree through the wide API, names as they are.
void CopyTree(const std::wstring& from, const std::wstring& to) {
    REQUIRE(CreateDirectoryW((L"\\\\?\\" + to).c_str(), nullptr));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + from + L"\\*").c_str(), &data);
    REQUIRE(find != INVALID_HANDLE_VALUE);
    // FindFirstFileW has already delivered an entry, so the body runs before the first
    // FindNextFileW. Files are copied with the fail-if-exists flag set, so nothing is overwritten.
    do {
        const std::wstring name = data.cFileName;
        // These two entries name the folder itself and its parent; following them would make the
        // recursion run in circles.
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + L"\\" + name, to + L"\\" + name);
        else
            REQUIRE(CopyFileW((L"\\\\?\\" + from + L"\\" + name).c_str(), (L"\\\\?\\" + to + L"\\" + name).c_str(), TRUE));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// A saved and spoiled tree, and the file that saved it.
struct SpoiledTree {
    // Members are initialised in the order they are declared, so `top` must stay ahead of the two
    // paths built from it.
    TempDir top;
    const std::string saved = top / "Saved Place";
    const std::string backup = top / "saved.bkp";
    // Snapshots of the tree before and after the spoil. They are compared with snapshots of copies
    // in other folders, which works because the paths in them do not depend on where the tree
    // stands.
    std::map<std::string, std::string> intact, spoiled;
    // The short names of Program Files and of Read Me First.txt in it.
    std::string folderAlias, fileAlias;

    SpoiledTree() {
        MakeDir(saved);
        // Five items here have long names: the two folders, the report, the read-me and the
        // Cyrillic file. readme.txt already fits a short name and gets no entry, hence the 5
        // outcomes RestoreAt requires.
        MakeDir(saved + "\\Program Files");
        MakeDir(saved + "\\Program Files\\Deep Folder");
        WriteFile(saved + "\\Program Files\\Deep Folder\\Annual Report.doc", "annual");
        WriteFile(saved + "\\Program Files\\Read Me First.txt", "read me");
        WriteFile(saved + "\\Отчёт за год.txt", "cyrillic");
        WriteFile(saved + "\\readme.txt", "short already");
        // The aliases are asked for while the long names still exist; after the spoil these are
        // the names the items go by on disk.
        folderAlias = AliasOf(saved + "\\Program Files");
        fileAlias = AliasOf(saved + "\\Program Files\\Read Me First.txt");
        ObservedEngine observed;
        observed.Save(saved, backup, true);
        intact = Snapshot(saved);
        observed.engine.Spoil();
        spoiled = Snapshot(saved);
        // Without a real difference here, a restore that did nothing would pass the comparisons
        // below.
        REQUIRE(spoiled != intact);
    }
};

// Loads the file, aims it at `target`, checks, restores: the check foresees
// every decision, and the restore renames every recorded item.
void RestoreAt(const std::string& backup, const std::wstring& target) {
    ObservedEngine observed;
    observed.Load(backup);
    // The target is set after the load because a load clears it.
    observed.engine.SetTargetDir(target);
    // The check has to run first, while the items still wait for their names; after the restore it
    // would meet another state and the two lists could not be compared.
    const Renames check = observed.RenamesOf(&NameBackup::Check);
    const Renames restore = observed.RenamesOf(&NameBackup::Restore);
    REQUIRE(restore.outcomes.size() == 5);
    REQUIRE(check.outcomes.size() == restore.outcomes.size());
    for (std::size_t i = 0; i < restore.outcomes.size(); ++i) {
        CAPTURE(restore.texts[i]);
        CHECK(restore.outcomes[i].kind == Kind::Renamed);
        CHECK(check.texts[i] == restore.texts[i]);
        CHECK(check.outcomes[i].kind == Kind::WouldRename);
    }
}

}  // namespace

TEST_CASE("a spoiled tree copied or moved elsewhere is restored there, and nothing else is touched") {
    SpoiledTree tree;
    const std::wstring saved = Wide(tree.saved);
    SUBCASE("copied beside it") {
        const std::string copy = tree.top / "Copied Place";
        CopyTree(saved, Wide(copy));
        RestoreAt(tree.backup, Wide(copy));
        CHECK(Snapshot(copy) == tree.intact);
        // The backup file still records the first place, so a restore that ignored the target
        // would rename items here.
        CHECK(Snapshot(tree.saved) == tree.spoiled);
    }
    SUBCASE("copied to another drive, the target given with a trailing separator") {
        // This copy lies outside the temporary folder `top`, which is why the subcase removes it
        // itself.
        const std::string copy = "T:\\Copied Place";
        REQUIRE_MESSAGE(GetFileAttributesA("T:\\") != INVALID_FILE_ATTRIBUTES, "drive T: of the tests: run under ctest");
        CopyTree(saved, Wide(copy));
        RestoreAt(tree.backup, Wide(copy + "\\"));
        CHECK(Snapshot(copy) == tree.intact);
        CHECK(Snapshot(tree.saved) == tree.spoiled);
        support::RemoveTree(copy);
    }
    SUBCASE("moved beside it") {
        const std::string moved = tree.top / "Moved Place";
        REQUIRE(MoveFileA(tree.saved.c_str(), moved.c_str()));
        RestoreAt(tree.backup, Wide(moved));
        CHECK(Snapshot(moved) == tree.intact);
        // The recorded root is gone after the move, and the restore must not bring it back.
        CHECK_FALSE(Exists(tree.saved));
    }
    SUBCASE("copied, with an item a killed spoil left under its temporary name") {
        const std::string copy = tree.top / "Copied Place";
        CopyTree(saved, Wide(copy));
        // The copy is spoiled, so its folder is reached by the short name, while the temporary
        // name is built from the long names. Narrowing that name character by character works as
        // long as it is plain ASCII.
        const std::string folder = copy + "\\" + tree.folderAlias;
        const std::wstring temporary = TemporaryName(L"Program Files", L"Read Me First.txt", 0);
        REQUIRE(MoveFileA((folder + "\\" + tree.fileAlias).c_str(),
                          (folder + "\\" + std::string(temporary.begin(), temporary.end())).c_str()));
        RestoreAt(tree.backup, Wide(copy));
        CHECK(Snapshot(copy) == tree.intact);
    }
}

TEST_CASE("with a target, an entry outside the file's root is refused, and nothing outside the target moves") {
    SpoiledTree tree;
    const std::string copy = tree.top / "Copied Place";
    CopyTree(Wide(tree.saved), Wide(copy));
    const std::string outside = tree.top / "Outside Folder";
    MakeDir(outside);
    // The file bears the very short name the entry gives, so there is something to rename should
    // the refusal not come.
    WriteFile(outside + "\\" + tree.fileAlias, "outside");
    WriteFile(tree.top / "crafted.bkp",
              BackupBytes(tree.saved, "File\tRead Me First.txt\t" + tree.fileAlias + "\t" + outside + "\n"));
    // Covers the saved tree, the copy and the outside folder together, and is taken after the
    // crafted file is written so that this file does not count as a change.
    const auto before = Snapshot(tree.top.Path());
    ObservedEngine observed;
    observed.Load(tree.top / "crafted.bkp");
    observed.engine.SetTargetDir(Wide(copy));
    for (auto pass : {&NameBackup::Restore, &NameBackup::Check, &NameBackup::Spoil}) {
        const Renames renames = observed.RenamesOf(pass);
        REQUIRE(renames.outcomes.size() == 1);
        CHECK(renames.outcomes[0].reason == Reason::OutsideRoot);
    }
    CHECK(Snapshot(tree.top.Path()) == before);
}

TEST_CASE("the target is the open file's alone: a new load and Reset clear it") {
    TempDir files;
    WriteFile(files / "empty.bkp", "Info\t\t\t\n");
    ObservedEngine observed;
    observed.engine.SetTargetDir(L"C:\\Elsewhere\\");
    CHECK(observed.engine.GetTargetDir() == L"C:\\Elsewhere");
    // This file holds nothing but a first line, which a load reports as no backup; the target is
    // cleared all the same.
    observed.Load(files / "empty.bkp");
    CHECK(observed.engine.GetTargetDir().empty());
    // The trailing separator is dropped from a drive root too, leaving the bare drive.
    observed.engine.SetTargetDir(L"C:\\");
    CHECK(observed.engine.GetTargetDir() == L"C:");
    observed.engine.Reset();
    CHECK(observed.engine.GetTargetDir().empty());
}
