// The bottom label's text about one item, made from its parts only when
// the label is shown.
#include <doctest.h>

#include <string>

#include "engine/name_backup.h"
#include "temp_tree.h"
#include "ui/item_status.h"

// ItemStatus is told which item to name by Set or SetEntry and builds the text when Take is
// called, which also ends the pending state. Set works from the strings it is given, while
// SetEntry refers to an entry of the engine's model, so what Take returns depends on the model at
// that moment. One status object goes through all the steps, so that traces of an earlier item
// would show in a later text.
TEST_CASE("the bottom label's item text: a path, a directory and name, or a loaded entry read when shown") {
    support::TempFolder folder("tolvaan-status-");
    folder.MakeFile("one.bkp", "Info\t\t\t\nDir\tLong Folder\tLONGFO~1\tc:\\a\nFile\tLong File.txt\tLONGFI~1.TXT\tc:\\a\n");
    NameBackup engine;
    engine.SetBackupPath(folder / "one.bkp");
    engine.Load();

    ItemStatus status;
    CHECK_FALSE(status.IsPending());
    status.Set(true, "c:\\a\\Long File.txt");
    CHECK(status.IsPending());
    CHECK(status.Take() == L"Файл: 'c:\\a\\Long File.txt'");
    CHECK_FALSE(status.IsPending());
    status.Set(false, "c:\\a", "Long Folder");
    CHECK(status.Take() == L"Каталог: 'c:\\a\\Long Folder'");
    // Files and directories are numbered apart: index 0 is the File entry here and the Dir entry
    // when the flag is false.
    status.SetEntry(true, engine, 0);
    CHECK(status.Take() == L"Файл: 'Long File.txt'");
    status.SetEntry(false, engine, 0);
    CHECK(status.Take() == L"Каталог: 'Long Folder'");
    status.Set(true, "c:\\b");  // a path after an entry: no name of the entry left in it
    CHECK(status.Take() == L"Файл: 'c:\\b'");

    // doctest runs the whole case again for each subcase, so each starts with one.bkp loaded and
    // nothing pending.
    SUBCASE("names the code page lacks show exactly, from an entry kept in UTF-8 or a path in UTF-8") {
        folder.MakeFile("utf8.bkp", u8"Info\t\t\t\nFile8\tŁódź 中文 😀.txt\tLODZ~1.TXT\tc:\\Қала\n");
        engine.SetBackupPath(folder / "utf8.bkp");
        // Loading again replaces the entries, so index 0 now means the file from utf8.bkp.
        engine.Load();
        const std::wstring entryText = L"Файл: 'Łódź 中文 😀.txt'";
        const std::wstring joinedText = L"Каталог: 'c:\\Қала\\ქართული'";
        status.SetEntry(true, engine, 0);
        CHECK(status.Take() == entryText);
        status.Set(false, u8"c:\\Қала", u8"ქართული", fs::kUtf8CodePage);
        CHECK(status.Take() == joinedText);
        // The UTF-8 setting of the previous call must not carry over to one without a code page.
        status.Set(false, "c:\\Отчёты");  // the code page's bytes again
        CHECK(status.Take() == L"Каталог: 'c:\\Отчёты'");
    }
    SUBCASE("an entry that has left the model names nothing") {
        status.SetEntry(true, engine, 0);
        engine.Reset();
        // The entry was there at SetEntry but is gone at Take, which gives an empty name and not
        // the old one.
        CHECK(status.Take() == L"Файл: ''");
    }
    SUBCASE("dropped, nothing is pending") {
        status.SetEntry(true, engine, 0);
        status.Drop();
        CHECK_FALSE(status.IsPending());
    }
}
