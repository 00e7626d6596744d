// The check makes every decision a restore would make and renames nothing:
// run the check, then the restore, on the same trees and compare the
// outcomes one by one.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

using Kind = RenameOutcome::Kind;

// Counts outcomes by kind or by reason; each comparison adds 0 or 1.
struct Report : Renames {
    int Count(Kind kind) const {
        int n = 0;
        for (const RenameOutcome& o : outcomes) n += o.kind == kind;
        return n;
    }
    int Count(Reason reason) const {
        int n = 0;
        // The reason counts only for failures, so whatever another kind of outcome carries there
        // is ignored.
        for (const RenameOutcome& o : outcomes) n += o.kind == Kind::Failed && o.reason == reason;
        return n;
    }
};

// Each run loads the file into a new engine, so the restore takes over nothing in memory from the
// check.
Report Run(const std::string& file, bool check) {
    ObservedEngine observed;
    observed.Load(file);
    return {observed.RenamesOf(check ? &NameBackup::Check : &NameBackup::Restore)};
}

// A restore's outcome in the check's words.
Kind AsChecked(Kind kind) { return kind == Kind::Renamed ? Kind::WouldRename : kind; }

// Checks, then restores, and compares; the check's report.
Report CheckThenRestore(const std::string& file, const std::string& top) {
    // The check must run first, because the restore changes the tree that both have to judge.
    // Comparing snapshots between the two shows that the check left the disk alone.
    const auto before = Snapshot(top);
    Report checked = Run(file, true);
    CHECK(Snapshot(top) == before);
    Report restored = Run(file, false);
    // Both lists are indexed together below, so a difference in length has to end the test here.
    REQUIRE(checked.texts.size() == restored.texts.size());
    for (std::size_t i = 0; i < checked.texts.size(); ++i) {
        CAPTURE(restored.texts[i]);
        // The same entries in the same order; a planned rename is reported
        // as a success, as the rename is.
        CHECK(checked.texts[i] == restored.texts[i]);
        CHECK(checked.outcomes[i].kind == AsChecked(restored.outcomes[i].kind));
        CHECK(checked.outcomes[i].reason == restored.outcomes[i].reason);
    }
    return checked;
}

}  // namespace

// doctest runs the body anew for each subcase, so each starts from a freshly built tree and backup
// file.
TEST_CASE("the check decides as the restore: intact, spoiled, partly spoiled, with every kind of failure") {
    TempDir top;
    const std::string root = top / "Checked Tree";
    const std::string outside = top / "Outside Folder";
    const std::string file = top / "checked.bkp";
    MakeDir(root);
    MakeDir(outside);
    MakeDir(root + "\\Program Files");
    WriteFile(root + "\\Program Files\\Annual Report.doc", "annual");
    MakeDir(root + "\\Long Folder");
    MakeDir(root + "\\Long Folder\\Second Level");
    WriteFile(root + "\\Long Folder\\Second Level\\Deep File Name.txt", "deep");
    // In the spoiled subcase the first three each meet the failure they are named for, and the
    // plain one is renamed back.
    for (const char* name : {"Missing Long Name.txt", "Taken Long Name.txt", "Locked Long Name.txt",
                             "Plain Long Name.txt"})
        WriteFile(root + "\\" + name, name);
    // When no colliding pair can be had, the counts below go without those two entries.
    const bool collide = CollidingNames(root, "Collision %04d long.txt").size() == 2;
    WriteFile(outside + "\\Outside Long Name.txt", "outside");
    {
        ObservedEngine observed;
        observed.Save(root, file, true);
    }
    // One entry more, outside the tree.
    WriteFile(file, ReadFile(file) + "File\tOutside Long Name.txt\t" + AliasOf(outside + "\\Outside Long Name.txt") +
                        "\t" + outside + "\n");
    // The aliases are read while the long names still exist; after Spoil they are the only names
    // by which these items can be reached.
    const std::string missingAlias = AliasOf(root + "\\Missing Long Name.txt");
    const std::string lockedAlias = AliasOf(root + "\\Locked Long Name.txt");
    const std::string longFolderAlias = AliasOf(root + "\\Long Folder");
    // Three directories and six files inside the root make nine, and the appended outside entry
    // makes ten.
    const int entries = 10 + (collide ? 2 : 0);

    SUBCASE("intact") {
        Report checked = CheckThenRestore(file, top.Path());
        CHECK(checked.Count(Kind::AlreadyInPlace) == entries - 1);
        CHECK(checked.Count(Reason::OutsideRoot) == 1);
    }
    SUBCASE("spoiled, with a missing item, a taken name and a locked file") {
        {
            ObservedEngine observed;
            observed.Load(file);
            observed.engine.Spoil();
        }
        REQUIRE(DeleteFileA((root + "\\" + missingAlias).c_str()));
        // The original now sits under its alias, so this creates a second file that occupies the
        // long name.
        WriteFile(root + "\\Taken Long Name.txt", "somebody else");
        // Share mode 0 keeps others from opening the file. The handle stays open through both the
        // check and the restore, so that both meet the same lock.
        HANDLE locked = CreateFileA((root + "\\" + lockedAlias).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        REQUIRE(locked != INVALID_HANDLE_VALUE);
        Report checked = CheckThenRestore(file, top.Path());
        CloseHandle(locked);
        // Three directories (one only in the retry, once its parent has its
        // name) and three files.
        CHECK(checked.Count(Kind::WouldRename) == 6);
        CHECK(checked.Count(Reason::NotFound) == 1);
        CHECK(checked.Count(Reason::NameTaken) == 1);
        CHECK(checked.Count(Reason::InUse) == 1);
        CHECK(checked.Count(Reason::OutsideRoot) == 1);
        if (collide) CHECK(checked.Count(Kind::AlreadyInPlace) == 2);
    }
    SUBCASE("partly spoiled: an outer folder has its name back, what it holds not yet") {
        {
            ObservedEngine observed;
            observed.Load(file);
            observed.engine.Spoil();
        }
        // Only the outer folder gets its long name back; Second Level and the file in it keep
        // their aliases.
        REQUIRE(MoveFileA((root + "\\" + longFolderAlias).c_str(), (root + "\\Long Folder").c_str()));
        Report checked = CheckThenRestore(file, top.Path());
        // Of the nine entries inside the root, Long Folder is already in place, which leaves eight
        // to rename.
        CHECK(checked.Count(Kind::WouldRename) == 8);
        CHECK(checked.Count(Kind::AlreadyInPlace) == 1 + (collide ? 2 : 0));
    }
}
