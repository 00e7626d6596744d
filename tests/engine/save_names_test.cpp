// Names on a real tree that the code page cannot hold, that hold control
// characters, or that would best-fit into path syntax: a save records a name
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
            entries.push_back((isFile ? "File|" : "Dir|") + std::string(e.utf8 ? "8|" : "|") + e.longName + "|" +
                              e.shortName + "|" + e.directory);
        }
    std::sort(entries.begin(), entries.end());
    return entries;
}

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

}  // namespace

TEST_CASE_FIXTURE(ObservedEngine, "names the code page cannot hold are recorded exactly in UTF-8; control characters are listed") {
    const std::string top = LinuxTree("names");
    const std::string tree = top + "\\tree";
    TempDir out;
    Save(tree, out / "names.bkp", true);

    // Every name exactly, never a best fit into path syntax: "up＼..＼.." is a
    // folder of the tree, and what it holds is recorded in it.
    const std::string longest(255, 'L');
    struct Recorded {
        const char* longName;  // in UTF-8 where the entry is
        bool isFile;
        bool utf8;
        const char* below;  // the folder below the tree that holds it
    };
    const Recorded expected[] = {
        {"Plain Long Name.txt", true, false, ""},
        {u8"café au lait.txt", true, true, ""},
        {u8"Łódź city.txt", true, true, ""},
        {u8"＂quoted＂ long.txt", true, true, ""},
        {u8"slash／name long.txt", true, true, ""},
        {u8"colon：name long.txt", true, true, ""},
        {u8"文件 long name.txt", true, true, ""},
        {u8"😀 smile long.txt", true, true, ""},
        {u8"Ünïcödé dir long", false, true, ""},
        {u8"up＼..＼..＼outside long folder", false, true, ""},
        {u8"up＼..＼..", false, true, ""},
        {"Inside Unicode Dir.txt", true, true, u8"\\Ünïcödé dir long"},
        {"Inside Escaping Folder.txt", true, true, u8"\\up＼..＼..＼outside long folder"},
    };
    std::string treeUtf8;
    REQUIRE(fs::FromWide(fs::kUtf8CodePage, Wide(tree), treeUtf8));
    std::vector<std::string> wanted;
    for (const Recorded& r : expected)
        wanted.push_back(std::string(r.isFile ? "File|" : "Dir|") + (r.utf8 ? "8|" : "|") + r.longName + "|" +
                         (r.utf8 ? treeUtf8 : tree) + r.below);
    wanted.push_back("File||" + longest + "|" + tree);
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
    REQUIRE(engine.GetNotSavedCount() == 2);
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        const NotSavedItem& item = engine.GetNotSaved(i);
        CAPTURE(item.longName);
        CHECK(item.reason == Reason::ControlCharacter);
        CHECK(item.isFile);
        CHECK(item.directory == tree);
        CHECK((item.longName == "tab\tname long.txt" || item.longName.rfind("line\nFile\t", 0) == 0));
    }
    // Nothing outside the tree was walked.
    for (const std::string& text : owner.Texts()) CHECK(text.find("Escaped Target File") == std::string::npos);
    const std::string bytes = ReadFile(out / "names.bkp");
    CHECK(bytes.find("Forged") == std::string::npos);
    CheckWholeLines(bytes);
    CHECK(Lines(bytes).size() == 9 + std::size(expected) + 1 + 1);  // header, entries, end mark
    CHECK(Lines(bytes).back().rfind("Info\tEnd\t0 2 12\t", 0) == 0);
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
    CHECK(owner.outcomes.size() == 2 * 14);
    CHECK(Snapshot(LinuxTree("names")) == before);
}
