// Names on a real tree that the code page cannot hold, that hold control
// characters, or that best-fit into path syntax: a save records a name
// exactly or not at all, says what it did not record, and never leaves its
// root.
#include <doctest.h>

#include <algorithm>

#include "fixture.h"

using namespace fixture;

namespace {

// What a fresh engine loads back from the file.
std::vector<std::string> LoadedEntries(const std::string& file) {
    ObservedEngine observed;
    observed.Load(file);
    std::vector<std::string> entries;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < observed.engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = observed.engine.GetEntry(isFile, i);
            entries.push_back((isFile ? "File|" : "Dir|") + e.longName + "|" + e.shortName + "|" + e.directory);
        }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> RecordedEntries(const NameBackup& engine) {
    std::vector<std::string> entries;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            entries.push_back((isFile ? "File|" : "Dir|") + e.longName + "|" + e.shortName + "|" + e.directory);
        }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

TEST_CASE_FIXTURE(ObservedEngine, "names the code page cannot hold, or that hold control characters, are not recorded but listed") {
    const std::string top = LinuxTree("names");
    const std::string tree = top + "\\tree";
    TempDir out;
    Save(tree, out / "names.bkp", true);

    const std::string longest(255, 'L');
    std::vector<std::string> recorded;
    for (std::size_t i = 0; i < engine.GetEntryCount(true); ++i) recorded.push_back(engine.GetEntry(true, i).longName);
    std::sort(recorded.begin(), recorded.end());
    CHECK(recorded == std::vector<std::string>{longest, "Plain Long Name.txt"});
    CHECK(engine.GetEntryCount(false) == 0);

    struct Refused {
        const char* shownAs;  // how the code page shows it
        bool isFile;
        Reason reason;
    };
    const Refused refused[] = {
        {"caf? au lait.txt", true, Reason::OutsideCodePage},
        {"??d? city.txt", true, Reason::OutsideCodePage},
        {"?quoted? long.txt", true, Reason::OutsideCodePage},
        {"slash?name long.txt", true, Reason::OutsideCodePage},
        {"colon?name long.txt", true, Reason::OutsideCodePage},
        {"?? long name.txt", true, Reason::OutsideCodePage},
        {"?? smile long.txt", true, Reason::OutsideCodePage},
        {"tab\tname long.txt", true, Reason::ControlCharacter},
        {"line\nFile\tForged Name.txt\tFORGED.TXT\tC:\\ long.txt", true, Reason::ControlCharacter},
        {"?n?c?d? dir long", false, Reason::OutsideCodePage},
        {"up?..?..?outside long folder", false, Reason::OutsideCodePage},
        {"up?..?..", false, Reason::OutsideCodePage},
    };
    REQUIRE(engine.GetNotSavedCount() == std::size(refused));
    for (const Refused& r : refused) {
        CAPTURE(std::string(r.shownAs));
        bool found = false;
        for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
            const NotSavedItem& item = engine.GetNotSaved(i);
            if (item.longName != r.shownAs) continue;
            found = true;
            CHECK(item.isFile == r.isFile);
            CHECK(item.reason == r.reason);
            CHECK(item.directory == tree);
        }
        CHECK(found);
    }
    // Nothing of what the best-fitted names would have reached was walked.
    for (const std::string& text : owner.Texts()) {
        CHECK(text.find("Escaped Target File") == std::string::npos);
        CHECK(text.find("Inside Unicode Dir") == std::string::npos);
        CHECK(text.find("Inside Escaping Folder") == std::string::npos);
    }
    const std::string bytes = ReadFile(out / "names.bkp");
    CHECK(bytes.find("Forged") == std::string::npos);
    CHECK(Lines(bytes).size() == 9 + 2 + 1);  // header, entries, end mark
    CHECK(LoadedEntries(out / "names.bkp") == RecordedEntries(engine));
}

TEST_CASE_FIXTURE(ObservedEngine, "a spoil and a restore of the same tree leave the refused names alone") {
    const std::string tree = LinuxTree("names") + "\\tree";
    TempDir out;
    const auto before = Snapshot(LinuxTree("names"));
    Save(tree, out / "names.bkp", true);
    owner.events.clear();
    engine.Spoil();
    engine.Restore();
    for (const RenameOutcome& o : owner.outcomes) CHECK(o.Succeeded());
    CHECK(owner.outcomes.size() == 4);
    CHECK(Snapshot(LinuxTree("names")) == before);
}
