// Trees on drives of their own: S: and T: of the test prefix, each a folder
// on the Linux side. Where an item really is includes its drive: a link to
// the same path on another drive is a link, and a tree reached through Z:
// inside another drive's folder is the same tree.
#include <doctest.h>

#include <algorithm>

#include "fixture.h"

using namespace fixture;

namespace {

using Kind = RenameOutcome::Kind;

// A path on one of the test's drives; the test fails when the drive is missing.
std::string OnDrive(const std::string& path) {
    REQUIRE_MESSAGE(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, path, ": run under ctest");
    return path;
}

RenameOutcome OutcomeOf(const Renames& renames, const std::string& longName) {
    for (std::size_t i = 0; i < renames.texts.size(); ++i)
        if (renames.texts[i].find(" " + longName + "|") != std::string::npos) return renames.outcomes[i];
    FAIL("no outcome for ", longName);
    return {};
}

}  // namespace

TEST_CASE("a link to the same path on another drive is a link, by whichever drive the tree is reached") {
    const std::string sTree = OnDrive("S:\\rp\\Tree");
    const std::string tTree = OnDrive("T:\\rp\\Tree");
    struct Case {
        const char* what;
        std::string root;
    };
    const Case cases[] = {
        {"the tree's own drive", sTree},
        {"Z:, which holds the other drives' folders", LinuxTree("drives\\s-drive\\rp\\Tree")},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        const auto sBefore = Snapshot(sTree), tBefore = Snapshot(tTree);
        TempDir out;
        ObservedEngine observed;
        observed.Save(c.root, out / "drives.bkp", true);
        // A file link looks like a file here: it is recorded, and refused.
        REQUIRE(observed.engine.GetEntryCount(true) == 2);
        const Renames spoil = observed.RenamesOf(&NameBackup::Spoil);
        CHECK(OutcomeOf(spoil, "Plain Long File.txt").kind == Kind::Renamed);
        CHECK(OutcomeOf(spoil, "Twin Long File.txt").reason == Reason::Link);
        CHECK(Snapshot(tTree) == tBefore);
        const Renames restore = observed.RenamesOf(&NameBackup::Restore);
        CHECK(OutcomeOf(restore, "Plain Long File.txt").kind == Kind::Renamed);
        CHECK(Snapshot(sTree) == sBefore);
        CHECK(Snapshot(tTree) == tBefore);
    }
}

TEST_CASE("a save of a drive's root, given as X: or X:\\, writes only directories its renames take") {
    const std::string tDrive = OnDrive("T:");
    for (const std::string root : {"T:", "T:\\"}) {
        CAPTURE(root);
        const auto before = Snapshot(tDrive);
        TempDir out;
        ObservedEngine observed;
        observed.Save(root, out / "drive.bkp", true);
        std::vector<std::string> directories;
        for (bool isFile : {false, true})
            for (std::size_t i = 0; i < observed.engine.GetEntryCount(isFile); ++i)
                directories.push_back(observed.engine.GetEntry(isFile, i).directory);
        std::sort(directories.begin(), directories.end());
        CHECK(directories == std::vector<std::string>{"T:", "T:\\Elsewhere", "T:\\rp\\Tree"});
        // Loaded back, every entry is renamed.
        ObservedEngine loaded;
        loaded.Load(out / "drive.bkp");
        const Renames spoil = loaded.RenamesOf(&NameBackup::Spoil);
        REQUIRE(spoil.outcomes.size() == 3);
        for (std::size_t i = 0; i < spoil.outcomes.size(); ++i) {
            CAPTURE(spoil.texts[i]);
            CHECK(spoil.outcomes[i].kind == Kind::Renamed);
        }
        loaded.engine.Restore();
        CHECK(Snapshot(tDrive) == before);
    }
}
