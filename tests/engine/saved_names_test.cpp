// A save of a tree of names the code page cannot hold (Kazakh, Georgian, an
// emoji, Polish, a Chinese folder of Cyrillic items, names that end in a
// dot or a space): every item is recorded or listed with its reason, a
// restore from the file gives every name back, and a reader of the ANSI
// lines alone finds exactly the ANSI entries.
#include <doctest.h>

#include <algorithm>
#include <set>

#include "fixture.h"

using namespace fixture;

namespace {

// The text of an entry or a row in UTF-16, by its own encoding.
std::wstring Decoded(const std::string& bytes, bool utf8) {
    std::wstring wide;
    CHECK_MESSAGE(fs::ToWide(utf8 ? fs::kUtf8CodePage : fs::kAnsiCodePage, bytes, wide), bytes);
    return wide;
}

std::wstring PathOf(const std::string& directory, const std::string& name, bool utf8) {
    return Decoded(directory, utf8) + L"\\" + Decoded(name, utf8);
}

// Every item below `dir` by its full path, with its alias; links are not
// entered.
struct FoundItem {
    std::wstring alias;
    bool isDirectory;
};
void ListTree(const std::wstring& dir, std::map<std::wstring, FoundItem>& found) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + dir + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;  // a folder Wine cannot open
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        found[dir + L"\\" + name] = FoundItem{data.cAlternateFileName, isDirectory};
        if (isDirectory && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ListTree(dir + L"\\" + name, found);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// What a reader that knows only the Info, Dir and File lines finds in the
// file: its root and its entries, as "Dir|long|short|directory".
struct AnsiReading {
    std::string root;
    std::vector<std::string> entries;
};
AnsiReading ReadAsAnsiReader(const std::string& bytes) {
    AnsiReading reading;
    const std::vector<std::string> lines = Lines(bytes);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string line = lines[i].substr(0, lines[i].size() - 1);  // without its LF
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            start = tab == std::string::npos ? line.size() : tab + 1;
        }
        fields.push_back(line.substr(start));
        if (fields[0] == "Info" && fields[1] == "Root") reading.root = fields[2];
        if (fields[0] == "Dir" || fields[0] == "File")
            reading.entries.push_back(fields[0] + "|" + fields[1] + "|" + fields[2] + "|" + fields[3]);
    }
    std::sort(reading.entries.begin(), reading.entries.end());
    return reading;
}

std::vector<std::string> AnsiEntriesOf(const NameBackup& engine) {
    std::vector<std::string> entries;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            if (!e.utf8)
                entries.push_back((isFile ? "File|" : "Dir|") + e.longName + "|" + e.shortName + "|" + e.directory);
        }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// One fresh engine loads the file and restores from it; every rename must
// succeed.
void RestoreFrom(const std::string& backup) {
    ObservedEngine restorer;
    restorer.Load(backup);
    REQUIRE(restorer.engine.GetLoadStatus() == LoadStatus::CompleteBackup);
    const Renames restore = restorer.RenamesOf(&NameBackup::Restore);
    for (std::size_t i = 0; i < restore.outcomes.size(); ++i) {
        CAPTURE(restore.texts[i]);
        CHECK(restore.outcomes[i].Succeeded());
    }
}

}  // namespace

TEST_CASE_FIXTURE(ObservedEngine, "a tree of names outside the code page: every item saved or listed, every name given back") {
    const std::string top = LinuxTree("saved-names");
    const std::string tree = top + "\\tree";
    const std::wstring treeWide = Wide(tree);
    const auto before = Snapshot(top);
    TempDir out;
    Save(tree, out / "names.bkp", true);
    REQUIRE(engine.GetSaveInPlace());

    // What the save could not record, each with its reason; below the folder
    // named as a device, everything is listed. The folder whose name holds a
    // control character cannot be opened: it is one row.
    const std::wstring device = treeWide + L"\\aux";
    struct Row {
        std::wstring path;
        bool isFile;
        Reason reason;
    };
    const Row rows[] = {
        {device, false, Reason::UnsafeName},
        {device + L"\\Inside Device Folder.txt", true, Reason::InUnsavedDirectory},
        {device + L"\\Deeper Long Folder", false, Reason::InUnsavedDirectory},
        {device + L"\\Deeper Long Folder\\Deep Inside File.txt", true, Reason::InUnsavedDirectory},
        {device + L"\\Link Below Device", false, Reason::Link},
        {treeWide + L"\\Bell\a long folder", false, Reason::ControlCharacter},
        {treeWide + L"\\Linked Long Folder", false, Reason::Link},
        {treeWide + L"\\nul.txt", true, Reason::UnsafeName},
    };
    std::map<std::wstring, const NotSavedItem*> listed;
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        const NotSavedItem& item = engine.GetNotSaved(i);
        CHECK(listed.emplace(PathOf(item.directory, item.longName, item.utf8), &item).second);
    }
    CHECK(listed.size() == std::size(rows));
    for (const Row& row : rows) {
        CAPTURE(Utf8(row.path));
        REQUIRE(listed.count(row.path));
        CHECK(listed[row.path]->reason == row.reason);
        CHECK(listed[row.path]->isFile == row.isFile);
    }

    // Every other item with a short name of its own is an entry, by its exact
    // names; an entry in an ANSI line is one whose names and directory the
    // code page holds and none of which ends in a dot or a space.
    std::map<std::wstring, const NameEntry*> recorded;
    for (bool isFile : {false, true})
        for (std::size_t i = 0; i < engine.GetEntryCount(isFile); ++i) {
            const NameEntry& e = engine.GetEntry(isFile, i);
            CHECK(recorded.emplace(PathOf(e.directory, e.longName, e.utf8), &e).second);
        }
    std::map<std::wstring, FoundItem> found;
    ListTree(treeWide, found);
    std::size_t needLines = 0;
    for (const auto& [path, item] : found) {
        CAPTURE(Utf8(path));
        if (path.rfind(device, 0) == 0 || listed.count(path)) {
            CHECK(listed.count(path));
            continue;
        }
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        if (item.alias.empty() || CompareStringOrdinal(item.alias.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) {
            CHECK(!recorded.count(path));
            continue;
        }
        ++needLines;
        REQUIRE(recorded.count(path));
        const NameEntry& entry = *recorded[path];
        CHECK(Decoded(entry.shortName, entry.utf8) == item.alias);
        std::string ansi;
        const bool fitsAnsi = fs::FromWide(fs::kAnsiCodePage, path, ansi) && path.find(L" \\") == std::wstring::npos &&
                              path.find(L".\\") == std::wstring::npos && name.back() != L'.' && name.back() != L' ';
        CHECK(entry.utf8 == !fitsAnsi);
    }
    CHECK(recorded.size() == needLines);
    // The two ANSI names among them, and the rest in UTF-8 lines.
    CHECK(AnsiEntriesOf(engine).size() == 2);

    const std::string bytes = ReadFile(out / "names.bkp");
    CheckWholeLines(bytes);
    const AnsiReading old = ReadAsAnsiReader(bytes);
    CHECK(old.root == tree);
    CHECK(old.entries == AnsiEntriesOf(engine));
    CHECK(bytes.find("\nInfo\tRoot8\t") == std::string::npos);

    engine.Spoil();
    for (const RenameOutcome& o : owner.outcomes) CHECK(o.Succeeded());
    CHECK(Snapshot(top) != before);
    RestoreFrom(out / "names.bkp");
    CHECK(Snapshot(top) == before);
}

TEST_CASE("a root the ANSI lines cannot name: a Root8 line beside the Root line, and every entry in UTF-8") {
    const std::string top = LinuxTree("saved-names");
    const std::string tree = top + "\\tree";
    struct Case {
        const char* what;
        std::wstring root;
        std::string rootLine;  // what an older reader reads as the root
        std::size_t entries;
    };
    const Case cases[] = {
        {"a Chinese folder: ? for each character", Wide(tree) + L"\\\u4e2d\u6587\u76ee\u5f55", tree + "\\????", 3},
        {"a folder that ends in a dot, which ANSI functions would trim", Wide(tree) + L"\\Folder with a dot.",
         tree + "\\Folder with a dot.", 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        const auto before = Snapshot(top);
        TempDir out;
        const std::string backup = out / "root.bkp";
        {
            ObservedEngine observed;
            observed.engine.SetRootDir(c.root);
            observed.engine.SetBackupPath(backup);
            observed.engine.Save(true);
            REQUIRE(observed.engine.GetSaveInPlace());
            CHECK(observed.engine.GetNotSavedCount() == 0);
            CHECK(observed.engine.GetDirCount() + observed.engine.GetFileCount() == static_cast<int>(c.entries));
            observed.engine.Spoil();
            CHECK(observed.owner.outcomes.size() == c.entries);
            for (const RenameOutcome& o : observed.owner.outcomes) CHECK(o.kind == RenameOutcome::Kind::Renamed);
        }
        CHECK(Snapshot(top) != before);

        const std::string bytes = ReadFile(backup);
        const std::vector<std::string> lines = Lines(bytes);
        REQUIRE(lines.size() == 9 + 1 + c.entries + 1);
        CHECK(lines[1] == "Info\tRoot\t" + c.rootLine + "\t\n");
        CHECK(lines[9] == "Info\tRoot8\t" + Utf8(c.root) + "\t\n");
        for (std::size_t i = 10; i < 10 + c.entries; ++i) {
            CAPTURE(lines[i]);
            CHECK((lines[i].rfind("Dir8\t", 0) == 0 || lines[i].rfind("File8\t", 0) == 0));
            CHECK(lines[i].find("\t" + Utf8(c.root)) != std::string::npos);
        }
        CHECK(lines.back().rfind("Info\tEnd\t0 0 " + std::to_string(c.entries) + "\t", 0) == 0);
        // An older reader finds no entry it could rename.
        CHECK(ReadAsAnsiReader(bytes).entries.empty());

        NameBackup loaded;
        loaded.SetBackupPath(backup);
        loaded.Load();
        CHECK(loaded.GetRootDirWide() == c.root);
        CHECK(loaded.GetRootDir() == c.rootLine);
        RestoreFrom(backup);
        CHECK(Snapshot(top) == before);
    }
}
