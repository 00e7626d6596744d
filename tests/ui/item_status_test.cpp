// The bottom label's text about one item, made from its parts only when
// the label is shown.
#include <doctest.h>

#include <string>

#include "engine/name_backup.h"
#include "temp_tree.h"
#include "ui/item_status.h"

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
    CHECK(status.Take() == "Файл: 'c:\\a\\Long File.txt'");
    CHECK_FALSE(status.IsPending());
    status.Set(false, "c:\\a", "Long Folder");
    CHECK(status.Take() == "Каталог: 'c:\\a\\Long Folder'");
    status.SetEntry(true, engine, 0);
    CHECK(status.Take() == "Файл: 'Long File.txt'");
    status.SetEntry(false, engine, 0);
    CHECK(status.Take() == "Каталог: 'Long Folder'");
    status.Set(true, "c:\\b");  // a path after an entry: no name of the entry left in it
    CHECK(status.Take() == "Файл: 'c:\\b'");

    SUBCASE("an entry that has left the model names nothing") {
        status.SetEntry(true, engine, 0);
        engine.Reset();
        CHECK(status.Take() == "Файл: ''");
    }
    SUBCASE("dropped, nothing is pending") {
        status.SetEntry(true, engine, 0);
        status.Drop();
        CHECK_FALSE(status.IsPending());
    }
}
