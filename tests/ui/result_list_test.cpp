// The result list's rows without a window: which entry each shows, order,
// images, and the sort keys that order texts as lstrcmpA does.
#include <doctest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "engine/name_backup.h"
#include "temp_tree.h"
#include "ui/result_list.h"
#include "ui/row_sort.h"

namespace {

// An engine whose model holds the entries of a small backup file.
class LoadedModel {
public:
    // The text starts with an Info line, then one line per entry: kind, long name, short name and
    // directory, parted by tabs. The file has to be on disk and its path set before Load reads it.
    explicit LoadedModel(const std::string& lines) : folder("tolvaan-rows-") {
        folder.MakeFile("rows.bkp", "Info\t\t\t\n" + lines);
        engine.SetBackupPath(folder / "rows.bkp");
        engine.Load();
    }

    // Declared before the engine, so the folder outlives it.
    support::TempFolder folder;
    NameBackup engine;
};

// Comparisons promise just the sign of their result, so it is reduced to -1, 0 or 1 before two of
// them are matched.
int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

TEST_CASE("rows go to the top with the image of their kind and the texts of their entry") {
    // Files and folders are numbered apart: "second file" is the third entry but file 1, and
    // "second dir" is folder 1.
    LoadedModel model("File\tfirst file\tFIRST~1\tc:\\a\nDir\tfirst dir\tFIRST~2\tc:\\b\n"
                      "File\tsecond file\tSECO~1\tc:\\c\nDir\tsecond dir\tSECO~2\tc:\\d\n");
    struct Case {
        bool isFile;
        std::size_t index;
        bool failed;
        int image;
        const char* longName;
    };
    const Case cases[] = {
        {true, 0, false, kFileHandled, "first file"},
        {false, 0, false, kDirectoryHandled, "first dir"},
        {true, 1, true, kFileFailed, "second file"},
        {false, 1, true, kDirectoryFailed, "second dir"},
    };
    ResultList list;  // no window: only the rows
    list.ShowEntriesOf(model.engine);
    for (const Case& c : cases) list.AddRow(c.isFile, c.index, c.failed);
    REQUIRE(list.RowCount() == 4);
    for (int i = 0; i < 4; ++i) {
        // An added row goes on top of the earlier ones, so the first case ends at row 3 and the
        // last at row 0.
        const ResultRow& row = list.Row(3 - i);
        CHECK(row.image == cases[i].image);
        CHECK(list.ColumnText(row, 1) == cases[i].longName);
    }
    const ResultRow& top = list.Row(0);
    CHECK(list.ColumnText(top, 0) == "SECO~2");
    CHECK(list.ColumnText(top, 2) == "c:\\d");
    // This row was added as failed but with no reason given, so column 3 stays empty.
    CHECK(list.ColumnText(top, 3).empty());
    list.Clear();
    CHECK(list.RowCount() == 0);
}

TEST_CASE("a row whose entry has left the model shows nothing, and no request reads past the rows") {
    LoadedModel model("File\tLong Name.txt\tLONG~1.TXT\tc:\\x\n");
    ResultList list;
    list.ShowEntriesOf(model.engine);
    list.AddRow(true, 0, false);
    list.AddRow(true, 1, false);  // no such entry
    CHECK(list.ColumnText(list.Row(1), 1) == "Long Name.txt");
    CHECK(list.ColumnText(list.Row(0), 1).empty());

    // Both the text and the image start with values an answer wouldn't give, so a request past the
    // two rows, 0 and 1, can be seen to write nothing.
    wchar_t text[64] = L"untouched";
    NMLVDISPINFOW request{};
    request.item.mask = LVIF_TEXT | LVIF_IMAGE;
    request.item.pszText = text;
    request.item.cchTextMax = static_cast<int>(std::size(text));
    request.item.iItem = 2;  // past the rows
    request.item.iImage = -7;
    list.AnswerDisplayInfo(request);
    CHECK(std::wstring(text) == L"untouched");
    CHECK(request.item.iImage == -7);

    // The row keeps its own image but takes its text from the model, so after Reset the text is
    // empty and the image is still there.
    model.engine.Reset();
    request.item.iItem = 1;
    request.item.iSubItem = 1;
    list.AnswerDisplayInfo(request);
    CHECK(std::wstring(text).empty());
    CHECK(request.item.iImage == kFileHandled);
}

TEST_CASE("a cell shows its entry's own text: UTF-8 entries exactly, ANSI ones as the code page has them, cut to the room asked for") {
    // Apart: a narrow literal joined to a UTF-8 one would be UTF-8 too.
    const std::string utf8Line = u8"File8\tŁódź 😀.txt\tŁÓDŹ~1.TXT\tc:\\中文\n";
    LoadedModel model(utf8Line + "File\tОтчёт.txt\tOTCH~1.TXT\tc:\\Данные\n");
    ResultList list;
    list.ShowEntriesOf(model.engine);
    list.AddRow(true, 0, false);
    list.AddRow(true, 1, false);
    struct Case {
        // room counts the closing NUL: 5 leaves four characters, 3 leaves two, and 1 leaves an
        // empty text.
        int row, column, room;
        const wchar_t* shown;
    } cases[] = {
        {1, 1, 64, L"Łódź 😀.txt"}, {1, 0, 64, L"ŁÓDŹ~1.TXT"}, {1, 2, 64, L"c:\\中文"},
        {0, 1, 64, L"Отчёт.txt"},   {0, 2, 64, L"c:\\Данные"},
        {1, 1, 5, L"Łódź"},          // cut to the room, ended by its NUL
        {0, 1, 3, L"От"},            {1, 1, 1, L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.row);
        CAPTURE(c.column);
        CAPTURE(c.room);
        wchar_t text[64];
        // Filled with a visible mark, so the NUL that ends the text must come from the answer and
        // isn't left there by chance.
        std::fill(std::begin(text), std::end(text), L'#');
        NMLVDISPINFOW request{};
        request.item.mask = LVIF_TEXT;
        request.item.pszText = text;
        request.item.cchTextMax = c.room;
        request.item.iItem = c.row;
        request.item.iSubItem = c.column;
        list.AnswerDisplayInfo(request);
        CHECK(std::wstring(text) == c.shown);
        // A cut text has to be the beginning of the full one, so just that many characters are
        // compared.
        CHECK(list.WideColumnText(list.Row(c.row), c.column).compare(0, std::wcslen(c.shown), c.shown) == 0);
    }
}

TEST_CASE("sort keys of UTF-8 and ANSI texts order them as lstrcmpW orders what they show") {
    // The same bytes read as UTF-8 and as the code page are other texts:
    // D0 B0 is "а" in UTF-8 and "Р°" in Windows-1251.
    struct Text {
        std::string bytes;
        unsigned codePage;
        std::wstring shown;
    };
    const std::vector<Text> texts = {
        {u8"а", CP_UTF8, L"а"},         {"\xD0\xB0", CP_ACP, L"Р°"},    {u8"Łódź", CP_UTF8, L"Łódź"},
        {"Lodz", CP_ACP, L"Lodz"},       {u8"Қала", CP_UTF8, L"Қала"},  {"Кала", CP_ACP, L"Кала"},
        {u8"ქართული", CP_UTF8, L"ქართული"}, {u8"中文", CP_UTF8, L"中文"}, {u8"😀", CP_UTF8, L"😀"},
        {"Ёлка", CP_ACP, L"Ёлка"},       {u8"ёлка", CP_UTF8, L"ёлка"},  {"", CP_ACP, L""},
    };
    SortKeys keys(texts.size(), 64);
    for (const Text& text : texts) keys.Add(text.bytes, text.codePage);
    // All pairs are taken both ways and with themselves, so equality and the reversed sign are
    // tested too.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            CAPTURE(i);
            CAPTURE(j);
            CHECK(Sign(keys.Compare(i, j)) == Sign(lstrcmpW(texts[i].shown.c_str(), texts[j].shown.c_str())));
        }
}

TEST_CASE("sort keys order texts exactly as lstrcmpA does") {
    // Case, Cyrillic (ё beside е), digits compared as text, and the
    // punctuation the locale's comparison treats specially: hyphens and
    // apostrophes weigh less than letters; repeated texts share one key.
    const std::vector<std::string> texts = {
        "Отчёт.txt", "отчет.txt", "Отчет.txt", "ОТЧЁТ.TXT", "Ёлка", "елка", "Яблоко", "ящик", "Жук",
        "co-op", "coop", "co op", "Co-Op", "co'op", "o'brien", "obrien", "O'Brien", "-lead", "'quote",
        "_under", "~tilde", "10", "9", "1", "01", "a10", "a9", "a-10", "A", "a", "", " ", "Zeta", "zeta",
        "файл (2).doc", "файл (10).doc", "файл-2.doc", "файл_2.doc", "same", "same", "same", "Same",
        "c:\\Data\\Б", "c:\\Data\\а", "c:\\Data-1\\а", "c:\\Data 1\\а",
    };
    SortKeys keys(1, 0);  // fewer than it gets: it makes room as they come
    for (const std::string& text : texts) keys.Add(text);
    // Repeated texts may share a key but still count one by one: the index of a text is its place
    // in the list.
    REQUIRE(keys.Count() == texts.size());
    int differences = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int expected = Sign(lstrcmpA(texts[i].c_str(), texts[j].c_str()));
            // Pairs that agree are passed over, so the captures and the check below report just
            // the ones that differ.
            if (Sign(keys.Compare(i, j)) == expected) continue;
            ++differences;
            CAPTURE(texts[i]);
            CAPTURE(texts[j]);
            CHECK(Sign(keys.Compare(i, j)) == expected);
        }
    CHECK(differences == 0);

    // And the order made of them is a stable sort by lstrcmpA.
    std::vector<std::uint32_t> expected(texts.size());
    // Starts as 0, 1, 2 and so on; the stable sort leaves the three "same" texts in that order,
    // and SortedOrder must do so as well.
    for (std::uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        return lstrcmpA(texts[a].c_str(), texts[b].c_str()) < 0;
    });
    CHECK(SortedOrder(keys, true) == expected);
}

TEST_CASE("a column sort compares like lstrcmpA, ascending and stable") {
    LoadedModel model("File\tbeta\tB~1\tc:\\x\nFile\tAlpha\tA~1\tc:\\x\n"
                      "File\tfirst\tS1\tsame\nFile\tsecond\tS2\tsame\nFile\tZeta\tS0\tother\n");
    ResultList list;
    list.ShowEntriesOf(model.engine);
    list.AddRow(true, 0, false);  // beta
    list.AddRow(true, 1, false);  // Alpha
    for (int column : {0, 1, 2}) {
        SortKeys keys(2, 16);
        keys.Add(list.ColumnText(list.Row(1), column));
        keys.Add(list.ColumnText(list.Row(0), column));
        // One result per column: "B~1" follows "A~1", the long names are left to lstrcmpA, and the
        // directories are equal.
        const int expected[] = {1, Sign(lstrcmpA("beta", "Alpha")), 0};
        CHECK(Sign(keys.Compare(0, 1)) == expected[column]);
    }

    list.Clear();
    for (int index : {2, 3, 4}) list.AddRow(true, static_cast<std::size_t>(index), false);  // first, second, Zeta
    // The rows stand as Zeta, second, first. "other" comes before "same", and the two rows in
    // "same" keep second above first.
    list.OnColumnClick(2);
    CHECK(list.ColumnText(list.Row(0), 2) == "other");
    CHECK(list.ColumnText(list.Row(1), 1) == "second");  // equal keys keep their order
    CHECK(list.ColumnText(list.Row(2), 1) == "first");
    // The new column takes over from the old: S0, S1, S2 follow, though S2 stood above S1 before.
    list.OnColumnClick(0);
    CHECK(list.ColumnText(list.Row(0), 0) == "S0");
    CHECK(list.ColumnText(list.Row(2), 0) == "S2");
}

TEST_CASE("a sorted order keeps equal texts in their order, ascending and descending") {
    const std::vector<std::string> texts = {"b", "a", "B", "a", "b"};
    SortKeys keys(texts.size(), 5);
    for (const std::string& text : texts) keys.Add(text);
    CHECK(lstrcmpA("b", "B") < 0);  // the locale puts lower case first
    CHECK(SortedOrder(keys, true) == std::vector<std::uint32_t>{1, 3, 0, 4, 2});
    // Descending isn't the ascending order read backwards, which would be 2, 4, 0, 3, 1: the
    // groups change places while 0 stays before 4 and 1 before 3.
    CHECK(SortedOrder(keys, false) == std::vector<std::uint32_t>{2, 0, 4, 1, 3});
}
