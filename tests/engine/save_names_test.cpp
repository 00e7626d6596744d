// Names on a real tree that the code page cannot hold, that hold control
// characters, or that would best-fit into path syntax: a save records a name
// exactly or not at all, says what it did not record, and never leaves its
// root.
#include <doctest.h>

#include <algorithm>

#include "fixture.h"
#include "names_tree.h"

using namespace fixture;

namespace {

std::vector<std::string> RecordedEntries(const NameBackup& engine) {
    std::vector<std::string> entries;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            entries.push_back((isFile ? "File|" : "Dir|") + std::string(e.utf8 ? "8|" : "|") + e.longName + "|" +
                              e.shortName + "|" + e.directory);
        }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// What a fresh engine loads back from the file.
std::vector<std::string> LoadedEntries(const std::string& file) {
    ObservedEngine observed;
    observed.Load(file);
    return RecordedEntries(observed.engine);
}

// The end mark's counts: ANSI directories, ANSI files, UTF-8 entries.
std::string EndMarkCounts(const std::vector<support::NamesTreeEntry>& entries) {
    std::size_t dirs = 0, files = 0, utf8 = 0;
    for (const support::NamesTreeEntry& e : entries) ++(e.utf8 ? utf8 : e.isFile ? files : dirs);
    return std::to_string(dirs) + " " + std::to_string(files) + " " + std::to_string(utf8);
}

}  // namespace

TEST_CASE_FIXTURE(ObservedEngine, "names the code page cannot hold are recorded exactly in UTF-8; control characters are listed") {
    const std::string top = LinuxTree("names");
    const std::string tree = top + "\\tree";
    TempDir out;
    Save(tree, out / "names.bkp", true);

    // Every name exactly, never a best fit into path syntax: "up＼..＼.." is a
    // folder of the tree, and what it holds is recorded in it.
    const std::vector<support::NamesTreeEntry> expected = support::NamesTreeEntries();
    std::string treeUtf8;
    REQUIRE(fs::FromWide(fs::kUtf8CodePage, Wide(tree), treeUtf8));
    std::vector<std::string> wanted;
    for (const support::NamesTreeEntry& r : expected)
        wanted.push_back(std::string(r.isFile ? "File|" : "Dir|") + (r.utf8 ? "8|" : "|") + r.longName + "|" +
                         (r.utf8 ? treeUtf8 : tree) + r.below);
    std::sort(wanted.begin(), wanted.end());
    std::vector<std::string> got;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            got.push_back(std::string(isFile ? "File|" : "Dir|") + (e.utf8 ? "8|" : "|") + e.longName + "|" +
                          e.directory);
        }
    std::sort(got.begin(), got.end());
    CHECK(got == wanted);

    // A name holding a control character could forge a line: it is listed.
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        const NotSavedItem& item = engine.GetNotSaved(i);
        CAPTURE(item.longName);
        CHECK(item.reason == Reason::ControlCharacter);
        CHECK(item.isFile);
        CHECK(item.directory == tree);
        listed.push_back(item.longName);
    }
    std::vector<std::string> controlNames = support::NamesTreeControlNames();
    std::sort(listed.begin(), listed.end());
    std::sort(controlNames.begin(), controlNames.end());
    CHECK(listed == controlNames);
    // Nothing outside the tree was walked.
    for (const std::string& text : owner.Texts()) CHECK(text.find("Escaped Target File") == std::string::npos);
    const std::string bytes = ReadFile(out / "names.bkp");
    CHECK(bytes.find("Forged") == std::string::npos);
    CheckWholeLines(bytes);
    CHECK(Lines(bytes).size() == 9 + expected.size() + 1);  // header, entries, end mark
    CHECK(Lines(bytes).back().rfind("Info\tEnd\t" + EndMarkCounts(expected) + "\t", 0) == 0);
    CHECK(LoadedEntries(out / "names.bkp") == RecordedEntries(engine));
}

TEST_CASE_FIXTURE(ObservedEngine, "a spoil and a restore of the same tree give every name back and leave the refused ones alone") {
    const std::string tree = LinuxTree("names") + "\\tree";
    TempDir out;
    const auto before = Snapshot(LinuxTree("names"));
    Save(tree, out / "names.bkp", true);
    owner.events.clear();
    engine.Spoil();
    engine.Restore();
    for (const RenameOutcome& o : owner.outcomes) CHECK(o.Succeeded());
    CHECK(owner.outcomes.size() == 2 * support::NamesTreeEntries().size());
    CHECK(Snapshot(LinuxTree("names")) == before);
}
