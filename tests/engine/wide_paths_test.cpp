// The root and the backup file given in UTF-16: any folder and any file,
// whatever the ANSI code page holds, while the std::string forms keep
// meaning ANSI.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

// A file's bytes at a path of any characters; "<missing>" when there is none.
std::string ReadWide(const std::wstring& path) {
    // Open's result is truthy on failure, so a file that exists but cannot be opened also reads as
    // "<missing>".
    fs::ReadOnlyFile file;
    if (file.Open(path)) return "<missing>";
    std::string bytes(static_cast<std::size_t>(file.Length()), '\0');
    // An empty file skips the read and gives "". Otherwise the string shrinks to the count ReadAt
    // returns, so a short read leaves no padding zeros to upset a comparison.
    if (!bytes.empty()) bytes.resize(file.ReadAt(0, &bytes[0], bytes.size()));
    return bytes;
}

// Loads with a fresh engine, so the entries must come from the file and not from the engine that
// saved it. Sorting makes the result comparable whatever order they were loaded in.
std::vector<std::string> LoadedEntries(const std::wstring& backup) {
    NameBackup engine;
    engine.SetBackupPath(backup);
    engine.Load();
    CHECK(engine.GetLoadStatus() == LoadStatus::CompleteBackup);
    return SortedEntries(engine);
}

}  // namespace

TEST_CASE("paths set in UTF-16 read back exactly there and with ? in ANSI; ANSI ones read back both ways") {
    struct Case {
        const char* what;
        std::wstring wide;
        std::string ansi;
    };
    const Case cases[] = {
        {"plain ASCII", L"C:\\Tree\\Save.bkp", "C:\\Tree\\Save.bkp"},
        {"Cyrillic, which the code page holds", L"C:\\\u041e\u0442\u0447\u0451\u0442", "C:\\Отчёт"},
        {"a letter the code page lacks, never its best fit", L"C:\\caf\u00e9", "C:\\caf?"},
        {"Polish", L"C:\\\u0141\u00f3d\u017a", "C:\\??d?"},
        {"a relative path", L"\u10e5\u10d0\u10e0.bkp", "???.bkp"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        NameBackup engine;
        engine.SetRootDir(c.wide);
        engine.SetBackupPath(c.wide);
        CHECK(engine.GetRootDirWide() == c.wide);
        CHECK(engine.GetBackupPathWide() == c.wide);
        CHECK(engine.GetRootDir() == c.ansi);
        CHECK(engine.GetBackupPath() == c.ansi);
    }
    NameBackup engine;
    engine.SetRootDir(std::string("C:\\Отчёт"));
    engine.SetBackupPath(std::string("Отчёт.bkp"));
    CHECK(engine.GetRootDirWide() == L"C:\\\u041e\u0442\u0447\u0451\u0442");
    CHECK(engine.GetBackupPathWide() == L"\u041e\u0442\u0447\u0451\u0442.bkp");
    CHECK(engine.GetRootDir() == "C:\\Отчёт");
    // Gives the root a value with no ANSI form before Reset, so the checks show that the wide root
    // goes back to its default as well.
    engine.SetRootDir(std::wstring(L"C:\\caf\u00e9"));
    engine.Reset();
    CHECK(engine.GetRootDirWide() == L"c:\\");
    CHECK(engine.GetBackupPathWide() == L"Save.bkp");
}

TEST_CASE("a backup file at a path outside the code page is written, kept as .bak, and loaded") {
    TempDir tree, out;
    MakeLongNamedFiles(tree.Path(), 3);
    // Both the folder and the file name hold letters outside the code page, so a narrow conversion
    // at either level would miss the path.
    const std::wstring folder = Wide(out.Path()) + L"\\\u10e5\u10d0\u10e0\u10d7\u10e3\u10da\u10d8 caf\u00e9";
    REQUIRE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring file = folder + L"\\\u0141\u00f3d\u017a.bkp";

    NameBackup engine;
    engine.SetRootDir(tree.Path());
    engine.SetBackupPath(file);
    engine.Save(true);
    REQUIRE(engine.GetSaveInPlace());
    CHECK(engine.GetFileCount() == 3);
    const std::string first = ReadWide(file);
    CHECK(first.find("Info\tRoot\t" + tree.Path() + "\t\n") != std::string::npos);
    // Nothing stood at the path before the first save, so there was no earlier file to keep.
    CHECK(engine.GetKeptCopyPathWide().empty());
    const std::vector<std::string> saved = SortedEntries(engine);

    // Saving again over the first file must turn it into the .bak, byte for byte. The checks below
    // also want nothing left under the .~new and .~bak names.
    engine.Save(true);
    REQUIRE(engine.GetSaveInPlace());
    CHECK(engine.GetKeptCopyPathWide() == file + L".bak");
    std::string shown;
    fs::FromWide(fs::kAnsiCodePage, file + L".bak", shown);
    CHECK(engine.GetKeptCopyPath() == shown);
    CHECK(ReadWide(file + L".bak") == first);
    CHECK(ReadWide(file + L".~new") == "<missing>");
    CHECK(ReadWide(file + L".~bak") == "<missing>");

    CHECK(LoadedEntries(file) == saved);
}

TEST_CASE("a load's root in UTF-16 comes from its Root8 line; the ANSI one stays the Root line's") {
    struct Case {
        const char* what;
        std::string header;
        std::string ansi;
        std::wstring wide;
    };
    // C3 A9 is the UTF-8 form of U+00E9. In the last case E9 is followed by a tab, which is no
    // valid sequence, so the wide root falls back to the Root line's text, question mark included.
    const Case cases[] = {
        {"Root and Root8", "Info\tRoot\tC:\\caf?\t\nInfo\tRoot8\tC:\\caf\xC3\xA9\t\n", "C:\\caf?", L"C:\\caf\u00e9"},
        {"Root8 alone", "Info\tRoot8\tC:\\caf\xC3\xA9\t\n", "C:\\caf?", L"C:\\caf\u00e9"},
        {"Root alone", "Info\tRoot\tC:\\Отчёт\t\n", "C:\\Отчёт", L"C:\\\u041e\u0442\u0447\u0451\u0442"},
        {"a Root8 that is no UTF-8", "Info\tRoot\tC:\\caf?\t\nInfo\tRoot8\tC:\\caf\xE9\t\n", "C:\\caf?",
         L"C:\\caf?"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        TempDir dir;
        WriteFile(dir / "in.bkp", "Info\t\t\t\n" + c.header);
        NameBackup engine;
        // A root that no case expects, so a load that left the old one in place would fail the
        // checks.
        engine.SetRootDir(std::string("before"));
        engine.SetBackupPath(Wide(dir / "in.bkp"));
        engine.Load();
        CHECK(engine.GetRootDir() == c.ansi);
        CHECK(engine.GetRootDirWide() == c.wide);
    }
}
