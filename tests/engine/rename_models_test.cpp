// Models that a backup file can hold though no save writes them: directories
// named by aliases, names that a planned rename takes or frees, short names
// that differ from the long name only in case. What a check says must be
// what the restore after it does, and what a restore says must be on disk.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

// Every report of a pass: its text, the outcome's kind (a planned rename
// counted as a rename) and its reason.
std::vector<std::string> Decisions(RecordingOwner& owner) {
    std::vector<std::string> texts = owner.TextsStartingWith("rename ");
    REQUIRE(texts.size() == owner.outcomes.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        RenameOutcome::Kind kind = owner.outcomes[i].kind;
        if (kind == RenameOutcome::Kind::WouldRename) kind = RenameOutcome::Kind::Renamed;
        texts[i] += " kind " + std::to_string(static_cast<int>(kind)) + " reason " +
                    std::to_string(static_cast<int>(owner.outcomes[i].reason));
    }
    owner.events.clear();
    owner.outcomes.clear();
    return texts;
}

struct LoadedModel : ObservedEngine {
    TempDir tree, files;

    void Load(const std::string& entryLines) {
        WriteFile(files / "model.bkp", BackupBytes(tree.Path(), entryLines));
        ObservedEngine::Load(files / "model.bkp");
        owner.events.clear();
    }
    std::string Line(const char* kind, const std::string& longName, const std::string& shortName,
                     const std::string& directory) const {
        return std::string(kind) + "\t" + longName + "\t" + shortName + "\t" + directory + "\n";
    }
    // The check's decisions must be the restore's; returns the restore's.
    std::vector<std::string> CheckThenRestore() {
        const auto before = Snapshot(tree.Path());
        engine.Check();
        const std::vector<std::string> checked = Decisions(owner);
        CHECK(Snapshot(tree.Path()) == before);
        engine.Restore();
        const std::vector<std::string> restored = Decisions(owner);
        CHECK(checked == restored);
        return restored;
    }
};

// The name an item bears on disk, found by its path in any spelling.
std::string NameOnDisk(const std::string& path) {
    WIN32_FIND_DATAA data;
    if (!support::FindItem(path, data)) return "<missing>";
    return data.cFileName;
}

bool Succeeded(const std::string& decision) { return decision.find("|1 kind") != std::string::npos; }

}  // namespace

TEST_CASE("a directory named by its alias is not in place, whether or not its item bears the long name") {
    LoadedModel m;
    MakeDir(m.tree / "Program Files");
    WriteFile(m.tree / "Program Files\\Annual Report.doc", "annual");
    const std::string folderAlias = AliasOf(m.tree / "Program Files");
    const std::string fileAlias = AliasOf(m.tree / "Program Files\\Annual Report.doc");
    m.Load(m.Line("File", "Annual Report.doc", fileAlias, m.tree / folderAlias));
    SUBCASE("bearing its long name") {}
    SUBCASE("bearing its short name") {
        // Through another name: a rename to its own alias changes nothing.
        const std::string folder = m.tree / "Program Files\\";
        REQUIRE(MoveFileA((folder + "Annual Report.doc").c_str(), (folder + "moving.tmp").c_str()));
        REQUIRE(MoveFileA((folder + "moving.tmp").c_str(), (folder + fileAlias).c_str()));
    }
    const auto before = Snapshot(m.tree.Path());
    const std::vector<std::string> restored = m.CheckThenRestore();
    REQUIRE(restored.size() == 1);
    CHECK_FALSE(Succeeded(restored[0]));
    CHECK(Snapshot(m.tree.Path()) == before);
}

TEST_CASE("a check decides as the restore where its own plans change the names") {
    LoadedModel m;
    const std::string root = m.tree.Path();

    SUBCASE("a directory's old name is gone once it is restored") {
        MakeDir(m.tree / "G");
        WriteFile(m.tree / "G\\Annual Report.doc", "annual");
        m.Load(m.Line("Dir", "Program Files", "G", root) +
               m.Line("File", "Annual Report.doc", "ANNU~1.DOC", m.tree / "G"));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 2);
        CHECK(Succeeded(restored[0]));        // the directory
        CHECK_FALSE(Succeeded(restored[1]));  // nothing under its old name
        CHECK(ReadFile(m.tree / "Program Files\\Annual Report.doc") == "annual");
    }
    SUBCASE("an item is renamed twice: the check opens it by the name it bears on disk") {
        WriteFile(m.tree / "x", "twice");
        // Backwards: x becomes readme.txt, then readme.txt becomes Final Name.txt.
        m.Load(m.Line("File", "Final Name.txt", "readme.txt", root) + m.Line("File", "readme.txt", "x", root));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 2);
        CHECK(Succeeded(restored[0]));
        CHECK(Succeeded(restored[1]));
        CHECK(ReadFile(m.tree / "Final Name.txt") == "twice");
    }
    SUBCASE("a file's old name holds nothing, and its new name holds a file") {
        WriteFile(m.tree / "x", "file");
        m.Load(m.Line("File", "Inside Old.txt", "INSI~1.TXT", m.tree / "x") +
               m.Line("File", "Inside New.txt", "INSI~2.TXT", m.tree / "readme.txt") +
               m.Line("File", "readme.txt", "x", root));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 3);
        CHECK(Succeeded(restored[0]));
        CHECK(ReadFile(m.tree / "readme.txt") == "file");
    }
    SUBCASE("a path that listed nothing is read again once a file takes its name") {
        WriteFile(m.tree / "readme.txt", "file");
        // Backwards: the path t lists nothing, then readme.txt becomes t.
        m.Load(m.Line("File", "t", "readme.txt", root) + m.Line("File", "Inside.txt", "INSI~1.TXT", m.tree / "t"));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 2);
        CHECK(ReadFile(m.tree / "t") == "file");
    }
    SUBCASE("what is planned below a directory moves along when the directory is planned a new name") {
        MakeDir(m.tree / "Program Files");
        MakeDir(m.tree / "Program Files\\D");
        WriteFile(m.tree / "Program Files\\D\\Inside.txt", "inside");
        const std::string folder = m.tree / "Program Files";
        // Backwards: D becomes Deeper Still, Program Files (its short name
        // in capitals) becomes t; after that nothing is left under the
        // name Program Files, and Deeper Still lies in t.
        m.Load(m.Line("File", "Renamed Inside.txt", "Inside.txt", m.tree / "t\\Deeper Still") +
               m.Line("File", "Inside.txt", "INSI~1.TXT", folder + "\\Deeper Still") +
               m.Line("File", "t", "PROGRAM FILES", root) + m.Line("Dir", "Deeper Still", "D", folder));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 4);
        CHECK(ReadFile(m.tree / "t\\Deeper Still\\Renamed Inside.txt") == "inside");
    }
    SUBCASE("a directory's alias goes with its old name") {
        MakeDir(m.tree / "Program Files");
        WriteFile(m.tree / "Program Files\\U", "inside");
        const std::string alias = AliasOf(m.tree / "Program Files");
        // Backwards: Program Files (its short name in capitals) becomes t,
        // which has no alias; then its old alias names nothing.
        m.Load(m.Line("File", "Inside.txt", "U", m.tree / alias) + m.Line("File", "t", "PROGRAM FILES", root));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 2);
        CHECK(ReadFile(m.tree / "t\\U") == "inside");
    }
    SUBCASE("a name that an item outside the code page has as alias is taken") {
        const std::wstring wideRoot(root.begin(), root.end());
        HANDLE file = CreateFileW((wideRoot + L"\\Caf\u00e9 Menu.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
        REQUIRE(file != INVALID_HANDLE_VALUE);
        CloseHandle(file);
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((wideRoot + L"\\Caf*").c_str(), &data);
        REQUIRE(find != INVALID_HANDLE_VALUE);
        FindClose(find);
        const std::wstring wideAlias = data.cAlternateFileName;
        REQUIRE_FALSE(wideAlias.empty());
        const std::string alias(wideAlias.begin(), wideAlias.end());  // an alias is ASCII
        WriteFile(m.tree / "readme.txt", "readme");
        m.Load(m.Line("File", alias, "readme.txt", root));
        const std::vector<std::string> restored = m.CheckThenRestore();
        REQUIRE(restored.size() == 1);
        CHECK_FALSE(Succeeded(restored[0]));
        CHECK(ReadFile(m.tree / "readme.txt") == "readme");
    }
}

TEST_CASE("a short name that is the long name in another case is restored to the long name's case") {
    LoadedModel m;
    WriteFile(m.tree / "readme.txt", "readme");
    m.Load(m.Line("File", "README.TXT", "readme.txt", m.tree.Path()));
    const std::vector<std::string> restored = m.CheckThenRestore();
    REQUIRE(restored.size() == 1);
    CHECK(Succeeded(restored[0]));
    CHECK(NameOnDisk(m.tree / "readme.txt") == "README.TXT");
    CHECK(ReadFile(m.tree / "README.TXT") == "readme");

    // Bearing it already: reported in place, renamed no more.
    m.engine.Restore();
    const std::vector<std::string> again = Decisions(m.owner);
    REQUIRE(again.size() == 1);
    CHECK(again[0].find("|1 kind 1 ") != std::string::npos);
}

TEST_CASE("an item that can be neither renamed nor put back is reported under the temporary name it bears") {
    LoadedModel m;
    // The alias "Long Lost Name.txt" will get, borne by another file first.
    WriteFile(m.tree / "Long Lost Name.txt", "");
    const std::string alias = AliasOf(m.tree / "Long Lost Name.txt");
    REQUIRE(DeleteFileA((m.tree / "Long Lost Name.txt").c_str()));
    WriteFile(m.tree / "LOST.TXT", "lost");
    WriteFile(m.tree / alias, "blocked");
    // Backwards: LOST.TXT becomes Long Lost Name.txt and takes the alias;
    // then the file bearing it can take its name in small letters (through
    // a temporary name) no more than its old name back.
    std::string lower = alias;
    CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
    m.Load(m.Line("File", lower, alias, m.tree.Path()) +
           m.Line("File", "Long Lost Name.txt", "LOST.TXT", m.tree.Path()));
    m.engine.Restore();
    REQUIRE(m.owner.outcomes.size() == 2);
    const RenameOutcome& stranded = m.owner.outcomes[1];
    CHECK_FALSE(stranded.Succeeded());
    REQUIRE_FALSE(stranded.temporaryName.empty());
    CHECK(ReadFile(m.tree / stranded.temporaryName) == "blocked");
    CHECK(ReadFile(m.tree / "Long Lost Name.txt") == "lost");
}
