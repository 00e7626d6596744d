// Crafted and stale backup files against a real sandbox: a tree (the file's
// root) and a folder beside it. Whatever an entry says, nothing outside the
// root moves, nothing is lost, and every reported outcome is what the disk
// shows.
#include <doctest.h>

#include <cstdlib>

#include "fixture.h"

using namespace fixture;

namespace {

// Two sibling folders under one temporary directory: root is what a backup file names as its tree,
// and outside must never change. Members are initialised in the order they are declared, so top
// has to stay first: root and outside are built from it.
struct Sandbox {
    TempDir top;
    const std::string root = top / "Saved Tree";
    const std::string outside = top / "outside";
    const std::string inside = "Inside Long Name.txt";
    const std::string victim = "Outside Long Name.txt";
    std::string victimAlias;

    // The alias is read here, while the victim still bears its long name. Once an item has been
    // renamed to its alias it has no second name to read, so the tests keep this copy.
    Sandbox() {
        MakeDir(root);
        MakeDir(outside);
        WriteFile(root + "\\" + inside, "inside");
        WriteFile(outside + "\\" + victim, "outside");
        MakeDir(outside + "\\Outside Long Folder");
        victimAlias = AliasOf(outside + "\\" + victim);
    }
};

enum class Pass { Restore, Spoil, Check };

const char* NameOf(Pass pass) {
    switch (pass) {
    case Pass::Restore: return "restore";
    case Pass::Spoil: return "spoil";
    default: return "check";
    }
}

// Loads the bytes and runs the pass; the outcomes it reported.
std::vector<RenameOutcome> Run(const std::string& file, const std::string& bytes, Pass pass,
                               std::vector<std::string>* texts = nullptr) {
    // The file is written anew for each call and loaded by a fresh engine, so no model or outcome
    // carries over from one case to the next.
    WriteFile(file, bytes);
    ObservedEngine observed;
    observed.Load(file);
    // Drops what the load itself reported, so texts holds the pass's renames only. The outcomes
    // are not cleared: a test that expects exactly one also proves that loading renamed nothing.
    observed.owner.events.clear();
    if (pass == Pass::Restore) observed.engine.Restore();
    if (pass == Pass::Spoil) observed.engine.Spoil();
    if (pass == Pass::Check) observed.engine.Check();
    if (texts) *texts = observed.owner.TextsStartingWith("rename ");
    return observed.owner.outcomes;
}

// The same folder through Z:, the drive that maps the whole Linux file system.
std::string ThroughZ(const std::string& cPath) {
    const char* prefix = std::getenv("WINEPREFIX");
    REQUIRE(prefix != nullptr);
    // Swaps the drive letter for the Wine prefix: with the prefix /home/u/.wine, C:\tmp\outside
    // becomes Z:/home/u/.wine/drive_c\tmp\outside, and the loop below turns the slashes round. The
    // path must start with its drive letter and colon, as two characters are cut off.
    std::string z = std::string("Z:") + prefix + "/drive_c" + cPath.substr(2);
    for (char& c : z) c = c == '/' ? '\\' : c;
    return z;
}

}  // namespace

// Each case is one entry with the victim's real names and a directory that must be refused, so
// only the directory can be the cause. The expected reason is part of the test: it tells a path
// that leaves the root from one whose spelling is refused.
TEST_CASE("an entry outside its file's tree, or with an unsafe directory, is refused by every pass") {
    Sandbox box;
    const std::string root = box.root;
    const std::string outside = box.outside;
    std::string slashed = outside;
    for (char& c : slashed) c = c == '\\' ? '/' : c;
    const std::string zPath = ThroughZ(outside);
    // Proves that the Z: spelling really reaches the victim. Without this, its case would pass
    // just because nothing lies there.
    REQUIRE(Exists(zPath + "\\" + box.victim));
    struct Case {
        const char* what;
        std::string directory;
        Reason reason;
    };
    // The trailing space gives NotFound, not a refusal: the path lies below the root and is taken
    // literally, but no such folder exists. The NUL case passes a length of 4 because a plain
    // literal would end at the NUL and test only the folder a.
    const Case cases[] = {
        {"another folder", outside, Reason::OutsideRoot},
        {"the system folder", "C:\\windows", Reason::OutsideRoot},
        {"the drive root", "C:", Reason::OutsideRoot},
        {"the same folder through Z:", zPath, Reason::OutsideRoot},
        {"long-path prefix", "\\\\?\\" + outside, Reason::UnsafeName},
        {"device prefix", "\\\\.\\" + outside, Reason::UnsafeName},
        {"root, then up and over", root + "\\..\\outside", Reason::UnsafeName},
        {"through a device name and up", root + "\\CON.txt\\..\\..\\outside", Reason::UnsafeName},
        {"root with a dot component", root + "\\.", Reason::UnsafeName},
        {"forward slashes", slashed, Reason::OutsideRoot},
        {"forward slash below the root", root + "/../outside", Reason::UnsafeName},
        // Kept as they are: another folder than the one without them.
        {"a trailing dot", outside + ".", Reason::OutsideRoot},
        {"a trailing space", root + "\\sub ", Reason::NotFound},
        {"a trailing separator", root + "\\", Reason::UnsafeName},
        {"an empty component", root + "\\\\sub", Reason::UnsafeName},
        {"a control character", root + "\\bad\x01name", Reason::UnsafeName},
        {"a NUL byte", root + std::string("\\a\0b", 4), Reason::UnsafeName},
        {"a colon inside", root + "\\file.txt:stream", Reason::UnsafeName},
        {"a device component", root + "\\NUL", Reason::UnsafeName},
        {"relative: here", ".", Reason::OutsideRoot},
        {"relative: up", "..\\outside", Reason::OutsideRoot},
        {"drive-relative", "C:..\\outside", Reason::OutsideRoot},
        {"root-relative", outside.substr(2), Reason::OutsideRoot},
        {"empty", "", Reason::OutsideRoot},
    };
    TempDir files;
    for (const Case& c : cases) {
        for (Pass pass : {Pass::Restore, Pass::Spoil, Pass::Check}) {
            const std::string what = std::string(c.what) + ", " + NameOf(pass);
            CAPTURE(what);
            // The victim is where a wrong rename would find it.
            if (pass == Pass::Restore) SpoilByHand(outside, box.victim);
            // Taken after the victim was renamed by hand, so that rename does not count as a
            // change. The crafted file lies in another temporary directory, so writing it does not
            // show here either.
            const auto before = Snapshot(box.top.Path());
            const std::string entry = "File\t" + box.victim + "\t" + box.victimAlias + "\t" + c.directory + "\n";
            std::vector<RenameOutcome> outcomes = Run(files / "crafted.bkp", BackupBytes(root, entry), pass);
            REQUIRE(outcomes.size() == 1);
            CHECK(outcomes[0].kind == RenameOutcome::Kind::Failed);
            CHECK(static_cast<int>(outcomes[0].reason) == static_cast<int>(c.reason));
            CHECK(Snapshot(box.top.Path()) == before);
            // Gives the victim its long name back, because the spoil and check that follow, and
            // the next case, start from it. A failure stops the test, as later cases would then
            // prove nothing.
            if (pass == Pass::Restore) REQUIRE(MoveFileA((outside + "\\" + box.victimAlias).c_str(),
                                                         (outside + "\\" + box.victim).c_str()));
        }
    }
}

// In the first five cases the entry is sound and only the Root line is missing or unusable. In the
// last it is the other way round.
TEST_CASE("a file without a usable root renames nothing, and the root itself is never renamed") {
    Sandbox box;
    const std::string good = "File\t" + box.inside + "\t" + AliasOf(box.root + "\\" + box.inside) + "\t" + box.root + "\n";
    // The root's entry names the root's parent as its directory, and that lies outside the tree.
    // This is why a sound Root line still gives OutsideRoot.
    const std::string rootEntry = "Dir\tSaved Tree\t" + AliasOf(box.root) + "\t" + box.top.Path() + "\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no Root line", "Info\t\t\t\n" + good},
        {"an empty Root", BackupBytes("", good)},
        {"a relative Root", BackupBytes("Saved Tree", good)},
        {"a Root with a parent step", BackupBytes(box.root + "\\..\\Saved Tree", good)},
        {"a Root with a trailing separator", BackupBytes(box.root + "\\", good)},
        {"the root's own entry", BackupBytes(box.root, rootEntry)},
    };
    TempDir files;
    for (const Case& c : cases) {
        // The inside file bears its long name, so the spoil is the pass that would have something
        // to rename.
        for (Pass pass : {Pass::Spoil, Pass::Restore}) {
            const std::string what = std::string(c.what) + ", " + NameOf(pass);
            CAPTURE(what);
            const auto before = Snapshot(box.top.Path());
            std::vector<RenameOutcome> outcomes = Run(files / "rootless.bkp", c.bytes, pass);
            REQUIRE(outcomes.size() == 1);
            CHECK(outcomes[0].reason == Reason::OutsideRoot);
            CHECK(Snapshot(box.top.Path()) == before);
        }
    }
    // The same entry under a sound root is renamed: the table tests the root.
    const std::string alias = AliasOf(box.root + "\\" + box.inside);
    // Runs last because it really renames the file. The alias was read just before, as it cannot
    // be read afterwards.
    std::vector<RenameOutcome> outcomes = Run(files / "rooted.bkp", BackupBytes(box.root, good), Pass::Spoil);
    REQUIRE(outcomes.size() == 1);
    CHECK(outcomes[0].kind == RenameOutcome::Kind::Renamed);
    CHECK(ReadFile(box.root + "\\" + alias) == "inside");
}
