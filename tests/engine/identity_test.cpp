// The item renamed is the item the entry recorded: aliases collide, backups
// go stale, and a link is never what its name says.
#include <doctest.h>

#include <cstdlib>

#include "fixture.h"

using namespace fixture;

namespace {

using Kind = RenameOutcome::Kind;

// The outcome reported for the entry with this long name.
RenameOutcome OutcomeOf(const Renames& renames, const std::string& longName) {
    for (std::size_t i = 0; i < renames.texts.size(); ++i) {
        const std::string& text = renames.texts[i];
        std::size_t start = text.find(' ', 7) + 1;
        if (text.compare(start, longName.size() + 1, longName + "|") == 0) return renames.outcomes[i];
    }
    FAIL("no outcome for ", longName);
    return {};
}

// Two files of `dir` that share an alias. Where the file system gives no
// such pair, the run ends reported as skipped: ctest runs the cases that need
// one apart, as the suite "colliding aliases".
std::vector<std::string> CollidingPair(const std::string& dir, const std::string& pattern) {
    std::vector<std::string> pair = CollidingNames(dir, pattern);
    if (pair.empty()) {
        MESSAGE("aliases do not collide on this file system");
        std::exit(77);
    }
    return pair;
}

}  // namespace

TEST_CASE_FIXTURE(ObservedEngine, "two entries of one directory with one short name are never renamed" *
                                      doctest::test_suite("colliding aliases")) {
    TempDir tree, out;
    const std::vector<std::string> pair = CollidingPair(tree.Path(), "Report %04d long.txt");
    Save(tree.Path(), out / "colliding.bkp", true);
    REQUIRE(engine.GetFileCount() == 2);
    const auto intact = Snapshot(tree.Path());

    Renames spoil = RenamesOf(&NameBackup::Spoil);
    REQUIRE(spoil.outcomes.size() == 2);
    for (const std::string& name : pair) CHECK(OutcomeOf(spoil, name).reason == Reason::Ambiguous);
    CHECK(Snapshot(tree.Path()) == intact);

    // An intact tree shows no failures: each item already bears its name.
    Renames restore = RenamesOf(&NameBackup::Restore);
    for (const std::string& name : pair) CHECK(OutcomeOf(restore, name).kind == Kind::AlreadyInPlace);
}

TEST_CASE("a stale entry never renames the item that took over its alias" * doctest::test_suite("colliding aliases")) {
    TempDir tree, files;
    const std::vector<std::string> pair = CollidingPair(tree.Path(), "Quarterly %04d summary.txt");
    const std::string& gone = pair[0];
    const std::string& intact = pair[1];
    const std::string alias = AliasOf(tree / intact);
    REQUIRE(DeleteFileA((tree / gone).c_str()));
    struct Case {
        const char* what;
        std::string entry;
        Reason restoreReason, spoilReason;
    };
    const Case cases[] = {
        // Saved when only `gone` had the alias; it is gone, `intact` has it now.
        {"deleted item", "File\t" + gone + "\t" + alias + "\t" + tree.Path() + "\n", Reason::OtherItem,
         Reason::NotFound},
        {"an alias that is another file's", "File\tMade Up Long Name.txt\t" + alias + "\t" + tree.Path() + "\n",
         Reason::OtherItem, Reason::NotFound},
        {"a directory entry for a file", "Dir\t" + intact + "\tQUAR~1\t" + tree.Path() + "\n", Reason::None,
         Reason::OtherItem},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        const auto before = Snapshot(tree.Path());
        WriteFile(files / "stale.bkp", BackupBytes(tree.Path(), c.entry));
        ObservedEngine observed;
        observed.Load(files / "stale.bkp");
        Renames restore = observed.RenamesOf(&NameBackup::Restore);
        REQUIRE(restore.outcomes.size() == 1);
        if (c.restoreReason == Reason::None)
            CHECK(restore.outcomes[0].kind == Kind::AlreadyInPlace);
        else
            CHECK(restore.outcomes[0].reason == c.restoreReason);
        Renames spoil = observed.RenamesOf(&NameBackup::Spoil);
        REQUIRE(spoil.outcomes.size() == 1);
        CHECK(spoil.outcomes[0].reason == c.spoilReason);
        CHECK(Snapshot(tree.Path()) == before);
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "a case-only pair keeps both files and their bytes") {
    const std::string tree = LinuxTree("case-pair\\tree");
    TempDir out;
    const auto before = Snapshot(tree);
    REQUIRE(before.size() == 2);
    Save(tree, out / "pair.bkp", true);
    REQUIRE(engine.GetFileCount() == 2);
    Renames spoil = RenamesOf(&NameBackup::Spoil);
    REQUIRE(spoil.outcomes.size() == 2);
    for (const RenameOutcome& o : spoil.outcomes) CHECK(o.reason == Reason::Ambiguous);
    Renames restore = RenamesOf(&NameBackup::Restore);
    for (const RenameOutcome& o : restore.outcomes) CHECK(o.kind == Kind::AlreadyInPlace);
    CHECK(Snapshot(tree) == before);
}

TEST_CASE_FIXTURE(ObservedEngine, "folders whose names differ only in case: each item is found in its own, and every report is true") {
    const std::string tree = LinuxTree("case-folders\\tree");
    TempDir out;
    const auto before = Snapshot(tree);
    REQUIRE(before.size() == 8);
    Save(tree, out / "folders.bkp", true);
    REQUIRE(engine.GetEntryCount(false) == 4);
    REQUIRE(engine.GetEntryCount(true) == 4);

    // The folders share their aliases by pairs: refused. Their files are
    // renamed, each in its own folder.
    Renames spoil = RenamesOf(&NameBackup::Spoil);
    REQUIRE(spoil.outcomes.size() == 8);
    for (std::size_t i = 0; i < spoil.outcomes.size(); ++i) {
        CAPTURE(spoil.texts[i]);
        const bool isFile = spoil.texts[i].rfind("rename file ", 0) == 0;
        CHECK(spoil.outcomes[i].kind == (isFile ? Kind::Renamed : Kind::Failed));
        if (!isFile) CHECK(spoil.outcomes[i].reason == Reason::Ambiguous);
    }
    const auto spoiled = Snapshot(tree);
    CHECK(spoiled.size() == 8);
    for (const auto& [path, content] : spoiled)
        if (content != "<dir>") CHECK_MESSAGE(path.find("Inner Long Name.txt") == std::string::npos, path);

    // The check foresees the restore; the restore brings back every file;
    // afterwards both say that every name is in place.
    Renames check = RenamesOf(&NameBackup::Check);
    Renames restore = RenamesOf(&NameBackup::Restore);
    REQUIRE(check.outcomes.size() == restore.outcomes.size());
    for (std::size_t i = 0; i < restore.outcomes.size(); ++i) {
        CAPTURE(restore.texts[i]);
        CHECK(check.texts[i] == restore.texts[i]);
        const bool isFile = restore.texts[i].rfind("rename file ", 0) == 0;
        CHECK(restore.outcomes[i].kind == (isFile ? Kind::Renamed : Kind::AlreadyInPlace));
        CHECK(check.outcomes[i].kind == (isFile ? Kind::WouldRename : Kind::AlreadyInPlace));
    }
    CHECK(Snapshot(tree) == before);
    for (auto pass : {&NameBackup::Check, &NameBackup::Restore})
        for (const RenameOutcome& o : RenamesOf(pass).outcomes) CHECK(o.kind == Kind::AlreadyInPlace);
}

TEST_CASE("an entry whose directory names neither of two folders that differ only in case is refused") {
    const std::string tree = LinuxTree("case-folders\\tree");
    const auto before = Snapshot(tree);
    const std::string inner = "Inner Long Name.txt";
    const std::string alias = AliasOf(tree + "\\Case Folder Long\\" + inner);
    TempDir files;
    WriteFile(files / "neither.bkp", BackupBytes(tree, "File\t" + inner + "\t" + alias + "\t" + tree + "\\CASE FOLDER LONG\n"));
    ObservedEngine observed;
    observed.Load(files / "neither.bkp");
    for (auto pass : {&NameBackup::Spoil, &NameBackup::Check, &NameBackup::Restore}) {
        Renames renames = observed.RenamesOf(pass);
        REQUIRE(renames.outcomes.size() == 1);
        CHECK(renames.outcomes[0].reason == Reason::Ambiguous);
    }
    CHECK(Snapshot(tree) == before);
}

TEST_CASE_FIXTURE(ObservedEngine, "links are never renamed or followed: nothing outside the tree moves") {
    const std::string top = LinuxTree("links-1");
    const std::string tree = top + "\\tree";
    TempDir out;
    const auto before = Snapshot(top);
    Save(tree, out / "links.bkp", true);
    // Directory links say so in their attributes: neither recorded nor entered.
    std::vector<std::string> refused;
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        CHECK(engine.GetNotSaved(i).reason == Reason::Link);
        refused.push_back(engine.GetNotSaved(i).longName);
    }
    std::sort(refused.begin(), refused.end());
    CHECK(refused == std::vector<std::string>{"Inner Folder Link", "Linked Folder", "Looping Link"});
    CHECK(owner.TextsStartingWith("file Deep Outside").empty());
    // File links look like files here and are recorded; the passes refuse them.
    Renames spoil = RenamesOf(&NameBackup::Spoil);
    CHECK(OutcomeOf(spoil, "Linked File.txt").reason == Reason::Link);
    // A link to a sibling that was spoiled first no longer opens at all: it
    // is still a link.
    CHECK(OutcomeOf(spoil, "inner link name.txt").reason == Reason::Link);
    CHECK(OutcomeOf(spoil, "Real File Name.txt").kind == Kind::Renamed);
    CHECK(OutcomeOf(spoil, "Real Folder").kind == Kind::Renamed);
    // The link whose target is spoiled cannot be seen at all (Wine lists no
    // link whose target is missing): the check finds nothing under its name.
    // The restore brings the target back, and then finds the link for what
    // it is. Every other entry the check foresees as the restore does it.
    Renames check = RenamesOf(&NameBackup::Check);
    Renames restore = RenamesOf(&NameBackup::Restore);
    REQUIRE(check.outcomes.size() == restore.outcomes.size());
    for (std::size_t i = 0; i < restore.outcomes.size(); ++i) {
        CAPTURE(restore.texts[i]);
        if (restore.texts[i].find("inner link name.txt") != std::string::npos) {
            CHECK(check.outcomes[i].reason == Reason::NotFound);
            CHECK(restore.outcomes[i].reason == Reason::Link);
            continue;
        }
        CHECK(restore.outcomes[i].Succeeded());
        CHECK(check.outcomes[i].kind == (restore.outcomes[i].kind == Kind::Renamed ? Kind::WouldRename
                                                                                    : restore.outcomes[i].kind));
    }
    CHECK(OutcomeOf(restore, "Real Folder").kind == Kind::Renamed);
    CHECK(OutcomeOf(restore, "Linked File.txt").kind == Kind::AlreadyInPlace);
    CHECK(Snapshot(top) == before);
}

// A pass goes through its entries from the last to the first; whichever of
// a file link and its target comes first, the spoil reports the link as
// one, though the target's rename leaves it dangling, and Wine then lists
// it no more.
TEST_CASE("a file link stays a link in a spoil that renames its target, in either order of the entries") {
    const std::string tree = LinuxTree("links-3\\tree");
    const auto before = Snapshot(tree);
    const std::string target = "Real File Name.txt", link = "inner link name.txt";
    const std::string targetLine = "File\t" + target + "\t" + AliasOf(tree + "\\" + target) + "\t" + tree + "\n";
    const std::string linkLine = "File\t" + link + "\t" + AliasOf(tree + "\\" + link) + "\t" + tree + "\n";
    TempDir files;
    for (bool linkLast : {true, false}) {
        CAPTURE(linkLast);
        WriteFile(files / "pair.bkp", BackupBytes(tree, linkLast ? targetLine + linkLine : linkLine + targetLine));
        ObservedEngine observed;
        observed.Load(files / "pair.bkp");
        Renames spoil = observed.RenamesOf(&NameBackup::Spoil);
        CHECK(OutcomeOf(spoil, target).kind == Kind::Renamed);
        CHECK(OutcomeOf(spoil, link).reason == Reason::Link);
        Renames restore = observed.RenamesOf(&NameBackup::Restore);
        CHECK(OutcomeOf(restore, target).kind == Kind::Renamed);
        CHECK(OutcomeOf(restore, link).reason == Reason::Link);
        CHECK(Snapshot(tree) == before);
    }
}

TEST_CASE("entries that lead through or name a link are refused") {
    const std::string top = LinuxTree("links-2");
    const std::string tree = top + "\\tree";
    TempDir files;
    const std::string outsideFolder = top + "\\outside\\Outside Folder";
    const std::string deep = "Deep Outside File.txt";
    const std::string deepAlias = AliasOf(outsideFolder + "\\" + deep);
    struct Case {
        const char* what;
        std::string entry;
        bool everyPass;  // a restore and a check refuse it too, though its long name is there
    };
    const Case cases[] = {
        {"a file through a directory link", "File\t" + deep + "\t" + deepAlias + "\t" + tree + "\\Linked Folder\n", true},
        {"a directory link itself", "Dir\tLinked Folder\t" + AliasOf(tree + "\\Linked Folder") + "\t" + tree + "\n", true},
        {"a file link", "File\tLinked File.txt\t" + AliasOf(tree + "\\Linked File.txt") + "\t" + tree + "\n", false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        const auto before = Snapshot(top);
        WriteFile(files / "through.bkp", BackupBytes(tree, c.entry));
        ObservedEngine observed;
        observed.Load(files / "through.bkp");
        for (auto pass : {&NameBackup::Spoil, &NameBackup::Restore, &NameBackup::Check}) {
            if (pass != &NameBackup::Spoil && !c.everyPass) continue;
            Renames renames = observed.RenamesOf(pass);
            REQUIRE(renames.outcomes.size() == 1);
            CHECK(renames.outcomes[0].reason == Reason::Link);
        }
        CHECK(Snapshot(top) == before);
    }
    // The same file through a link, after it lost its name where it really is.
    SpoilByHand(outsideFolder, deep);
    const auto before = Snapshot(top);
    WriteFile(files / "through.bkp",
              BackupBytes(tree, "File\t" + deep + "\t" + deepAlias + "\t" + tree + "\\Linked Folder\n"));
    ObservedEngine observed;
    observed.Load(files / "through.bkp");
    Renames restore = observed.RenamesOf(&NameBackup::Restore);
    REQUIRE(restore.outcomes.size() == 1);
    CHECK(restore.outcomes[0].reason == Reason::Link);
    CHECK(Snapshot(top) == before);
    REQUIRE(MoveFileA((outsideFolder + "\\" + deepAlias).c_str(), (outsideFolder + "\\" + deep).c_str()));
}
