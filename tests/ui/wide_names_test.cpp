// Names the code page cannot hold, kept in a backup file's UTF-8 lines,
// through the real window: the list, the labels and the counters show them
// exactly, a header click orders them by what the list shows, and a save
// of a tree of such names lists every item as it is.
#include <doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "linux_trees.h"
#include "main_window_fixture.h"
#include "texts/reason_texts.h"
#include "win/code_page.h"

namespace {

std::wstring Wide(const std::string& bytes, UINT codePage) { return win::FromCodePage(bytes, codePage); }

// One entry of the file, its fields in UTF-8 (a Dir8 or File8 line) or in
// the code page (a Dir or File line).
struct Entry {
    // The fields are raw bytes, and utf8 alone says how to read them. It picks both the line's
    // kind and the code page of the expected row, so the two cannot drift apart.
    bool isFile, utf8;
    std::string longName, shortName, directory;

    // Both flags together choose the kind: a file in UTF-8 gives "File8", a directory in the code
    // page gives "Dir".
    std::string Line() const {
        const char* kind = isFile ? (utf8 ? "File8" : "File") : (utf8 ? "Dir8" : "Dir");
        return std::string(kind) + "\t" + longName + "\t" + shortName + "\t" + directory + "\n";
    }
    // A row starts with the short name, while a line of the file starts with the long one. The
    // reason stays empty for a loaded entry, and a check's rows pass theirs in.
    WideRow Shown(const std::wstring& reason = {}) const {
        // CP_ACP is the system's own code page. The bytes D0 B0 turn into "Р°" where that is
        // Windows-1251, so the expected texts rest on that setting.
        const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
        return {Wide(shortName, codePage), Wide(longName, codePage), Wide(directory, codePage), reason};
    }
};

// Kazakh, Georgian, an emoji, Polish and Chinese beside the code page's own
// names; and the same two bytes D0 B0 as UTF-8 ("а") and as Windows-1251
// ("Р°"), which are other texts.
const std::vector<Entry> kEntries = {
    {false, true, u8"Қазақ тілі", u8"ҚАЗАҚ~1", "c:\\Data"},
    {true, true, u8"ქართული ენა.txt", "KART~1.TXT", u8"c:\\Data\\Қазақ тілі"},
    {true, true, u8"😀 smile.txt", "SMILE~1.TXT", "c:\\Data"},
    {false, true, u8"中文", "ZHONG~1", "c:\\Data"},
    {true, false, "Отчёт.txt", "OTCH~1.TXT", "c:\\Data"},
    {true, true, u8"а.txt", "A~1.TXT", u8"c:\\Data\\中文"},
    {true, false, "\xD0\xB0.txt", "RA~1.TXT", "c:\\Data\\Б"},
    {true, true, u8"Łódź.txt", u8"ŁÓDŹ~1.TXT", u8"c:\\Data\\中文"},
};

// The entries follow the root and subdirectory lines in the order of kEntries, so "Łódź.txt" is
// the last one read. The expected list order and the bottom label both depend on this.
std::string BackupFile() {
    std::string bytes = "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\nInfo\tSubDir\t1\t\n";
    for (const Entry& entry : kEntries) bytes += entry.Line();
    return bytes;
}

// The list puts the entry read last on top, so kEntries is walked backwards and row 0 is
// "Łódź.txt".
std::vector<WideRow> NewestFirst() {
    std::vector<WideRow> rows;
    for (auto entry = kEntries.rbegin(); entry != kEntries.rend(); ++entry) rows.push_back(entry->Shown());
    return rows;
}

// Sorted as lstrcmpW orders the column's texts; equal texts keep their order.
std::vector<WideRow> SortedByColumn(std::vector<WideRow> rows, int column, bool ascending) {
    // Columns 0, 1 and 2 are the short name, the long name and the directory. Any other number
    // would fall through to the directory.
    auto text = [column](const WideRow& row) -> const std::wstring& {
        return column == 0 ? row.shortName : column == 1 ? row.longName : row.directory;
    };
    // Four entries share the directory c:\Data, so ties are common, and a plain sort could order
    // them differently from the window. Descending order tests for order > 0 instead of reversing
    // the ascending result, since a reversal would turn the ties round as well.
    std::stable_sort(rows.begin(), rows.end(), [&](const WideRow& a, const WideRow& b) {
        // lstrcmpW compares by the user's locale, which differs from the code unit order that
        // comparing the strings with < would give.
        const int order = lstrcmpW(text(a).c_str(), text(b).c_str());
        return ascending ? order < 0 : order > 0;
    });
    return rows;
}

void Load(TestMainDialog& dialog, const TempFolder& folder) {
    folder.MakeFile("wide.bkp", BackupFile());
    dialog.filesToOpen = {folder / "wide.bkp"};
    Command(dialog, IDC_LOAD);
}

}  // namespace

TEST_CASE("entries kept in UTF-8 show exactly in the list, the bottom label and the counters") {
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    Load(dialog, folder);
    CHECK(WideListRows(dialog) == NewestFirst());
    // kEntries holds 2 directories and 6 files, of both encodings, and all 8 are counted.
    CHECK(WideItemText(dialog, IDC_STATUS_TEXT) == L"Загружено 2 каталогов и 6 файлов");
    const std::wstring lastLoaded = L"Файл: 'Łódź.txt'";
    CHECK(WideItemText(dialog, IDC_STATUS_LINE) == lastLoaded);
    // The ANSI read of the same list has "?" where the code page lacks a
    // character, never another letter.
    CHECK(ListRows(dialog)[0].longName == "??d?.txt");

    SUBCASE("a check lists every one of them with its reason") {
        // c:\Data is not there: the check asks where the tree is now, and
        // the answer is an empty folder.
        dialog.chosenDirectories = {folder.Path()};
        Command(dialog, IDM_CHECK);
        CHECK(dialog.chooserOpened == 1);
        std::vector<WideRow> rows = WideListRows(dialog);
        REQUIRE(rows.size() == kEntries.size());
        // The wording of the reason is borrowed from one code page entry. The test then demands
        // the same reason for all eight entries, without fixing which reason that is.
        const auto ansiRow = std::find_if(rows.begin(), rows.end(),
                                          [](const WideRow& row) { return row.longName == L"Отчёт.txt"; });
        REQUIRE(ansiRow != rows.end());
        const std::wstring reason = ansiRow->reason;
        CHECK_FALSE(reason.empty());
        std::vector<WideRow> expected;
        for (const Entry& entry : kEntries) expected.push_back(entry.Shown(reason));
        // The order of a check's rows is not at issue here, so both sides are sorted alike.
        // Directory and long name together are unique in kEntries, which makes the sorted order
        // definite.
        auto byNames = [](const WideRow& a, const WideRow& b) {
            return a.directory + L"\\" + a.longName < b.directory + L"\\" + b.longName;
        };
        std::sort(rows.begin(), rows.end(), byNames);
        std::sort(expected.begin(), expected.end(), byNames);
        CHECK(rows == expected);
    }
}

TEST_CASE("a header click orders entries kept in UTF-8 and in the code page by the texts the list shows") {
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    Load(dialog, folder);
    // The first click on a column sorts it ascending and a second click on the same column turns
    // it round, so the clicks must run in this order on one dialog.
    const struct Click {
        int column;
        bool ascending;
    } clicks[] = {{0, true}, {0, false}, {1, true}, {1, false}, {2, true}, {2, false}};
    for (const Click& click : clicks) {
        CAPTURE(click.column);
        CAPTURE(click.ascending);
        // Worked out before the click, from the rows as they stand: rows with equal texts keep the
        // order the previous click left, so the expected order depends on that one too.
        const std::vector<WideRow> expected = SortedByColumn(WideListRows(dialog), click.column, click.ascending);
        ClickHeader(dialog, click.column);
        CHECK(WideListRows(dialog) == expected);
    }
}

TEST_CASE("a save of a tree of names outside the code page shows every item exactly, saved or listed with its reason, and a load shows the same") {
    const std::string tree = support::LinuxTree("saved-names") + "\\tree";
    const std::wstring top = Wide(tree, CP_ACP);
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, tree, folder / "names.bkp");
    CHECK(WideItemText(dialog, IDC_STATUS_TEXT) == L"Сохранено 3 каталогов и 11 файлов, не сохранено 8");

    // The reason texts are read as Windows-1251 whatever the system's code page is. The code 0 is
    // never shown, because no reason used here is SystemError.
    auto reason = [](Reason why) { return Wide(ReasonText(why, 0), 1251); };
    const std::wstring china = L"\\中文目录", device = L"\\aux";
    struct Row {
        std::wstring path;  // below the tree
        std::wstring reason;
    };
    // These are the 3 directories and 11 files of the status text. Names that end in a dot or a
    // space belong here although ordinary Win32 paths drop such endings, so they must come through
    // with the ending intact.
    const std::vector<std::wstring> saved = {
        L"\\Plain Long Name.txt",      L"\\Обычное длинное имя.txt", L"\\Қазақ тілі.txt",
        L"\\ქართული ფაილი.txt",        L"\\😀 smile long.txt",       L"\\Łódź city.txt",
        L"\\Ends in a dot.",           L"\\Ends in a space ",        china,
        china + L"\\Отчёт за год.txt", china + L"\\Вложенная папка",
        china + L"\\Вложенная папка\\Годовой отчёт.txt",
        L"\\Folder with a dot.",       L"\\Folder with a dot.\\Inside Dot Folder.txt",
    };
    // The 8 items counted as not saved. What lies below the refused "aux" is still listed item by
    // item, with the parent as its reason, but a link there keeps its own reason. The linked
    // folder has one row and nothing below it.
    const std::vector<Row> listed = {
        {device, reason(Reason::UnsafeName)},
        {device + L"\\Inside Device Folder.txt", reason(Reason::InUnsavedDirectory)},
        {device + L"\\Deeper Long Folder", reason(Reason::InUnsavedDirectory)},
        {device + L"\\Deeper Long Folder\\Deep Inside File.txt", reason(Reason::InUnsavedDirectory)},
        {device + L"\\Link Below Device", reason(Reason::Link)},
        {L"\\Bell\a long folder", reason(Reason::ControlCharacter)},
        {L"\\Linked Long Folder", reason(Reason::Link)},
        {L"\\nul.txt", reason(Reason::UnsafeName)},
    };
    // A key is the full path, a bar and the reason, so a saved item ends in a bare bar. The backup
    // file holds saved items alone, which is why the load is compared without the listed ones.
    auto expected = [&](bool withListed) {
        std::vector<std::wstring> keys;
        for (const std::wstring& path : saved) keys.push_back(top + path + L"|");
        if (withListed)
            for (const Row& row : listed) keys.push_back(top + row.path + L"|" + row.reason);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // Builds keys of the same form from the window's rows. A sorted vector, unlike a set, would
    // still show an item listed twice.
    auto shown = [](const MainDialog& window) {
        std::vector<std::wstring> keys;
        for (const WideRow& row : WideListRows(window))
            keys.push_back(row.directory + L"\\" + row.longName + L"|" + row.reason);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    CHECK(shown(dialog) == expected(true));

    TestMainDialog loader;
    REQUIRE(loader.Create());
    loader.filesToOpen = {folder / "names.bkp"};
    Command(loader, IDC_LOAD);
    CHECK(shown(loader) == expected(false));
    CHECK(WideItemText(loader, IDC_STATUS_TEXT) == L"Загружено 3 каталогов и 11 файлов");
}

TEST_CASE("a spoil and a restore of a file kept in UTF-8 name it exactly in the bottom label and give its name back") {
    TempFolder folder;
    const std::wstring top = Wide(folder.Path(), CP_ACP);
    const std::wstring longName = L"Łódź 中文 😀 report.txt";
    const std::wstring path = top + L"\\" + longName;
    REQUIRE(MakeWideFile(path));
    // The file system chooses the short name, so it has to be read back from the disk before the
    // backup file can be written.
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    REQUIRE(find != INVALID_HANDLE_VALUE);
    FindClose(find);
    const std::wstring alias = found.cAlternateFileName;
    // The alias is empty on a volume that makes no short names, and without one there is nothing
    // for the spoil to rename the file to.
    REQUIRE_FALSE(alias.empty());
    folder.MakeFile("one.bkp", "Info\t\t\t\nInfo\tRoot\t" + folder.Path() + "\t\nInfo\tSubDir\t1\t\n" + "File8\t" +
                                   win::ToUtf8(longName) + "\t" + win::ToUtf8(alias) + "\t" + win::ToUtf8(top) + "\n");
    const std::wstring itemText = L"Файл: '" + path + L"'";

    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {folder / "one.bkp"};
    // With these keys held, the restore command does the opposite and gives files their short
    // names. Clearing the keys further down makes the same command a plain restore.
    dialog.HoldSpoilChord();
    Command(dialog, IDC_RESTORE);
    CHECK(GetFileAttributesW((top + L"\\" + alias).c_str()) != INVALID_FILE_ATTRIBUTES);
    CHECK(WideItemText(dialog, IDC_STATUS_LINE) == itemText);

    dialog.keys.clear();
    Command(dialog, IDC_RESTORE);
    CHECK(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
    WIN32_FIND_DATAW back{};
    // The search returns the name as the directory stores it, so the comparison covers the exact
    // spelling, which a successful lookup by path would not show.
    find = FindFirstFileW(path.c_str(), &back);
    REQUIRE(find != INVALID_HANDLE_VALUE);
    FindClose(find);
    CHECK(std::wstring(back.cFileName) == longName);
    CHECK(WideListRows(dialog).empty());
    // The file counts as renamed and not as already in place, which also shows that the spoil
    // before it really took the long name away.
    CHECK(WideItemText(dialog, IDC_STATUS_TEXT) == L"Восстановлено 0 (из 0) каталогов и 1 (из 1) файлов, уже на месте 0");
}
