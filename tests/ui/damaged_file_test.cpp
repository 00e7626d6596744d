// Damaged and odd backup files in the window: it loads them without harm and
// shows exactly what was read.
#include <doctest.h>

#include "main_window_fixture.h"
#include "noise.h"
#include "program_texts.h"

// Each case writes chosen bytes to a backup file in a temporary folder, names that file in
// filesToOpen, sends the load command and then reads back the message boxes, the status text and
// the list rows. The dialog must be created before a command is sent, since commands go to its
// window. The first test gives every table row a new folder and dialog; the second puts a block of
// noise between valid lines and then checks that the same window still obeys a further command.
TEST_CASE("damaged backup files show what was read") {
    const std::string header = "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\nInfo\tSubDir\t0\t\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* counters;
        // In the cut-off case the file has the Dir line before the File line, yet the File row is
        // expected on top: the entry read last is listed first.
        std::vector<std::string> longNames;  // top row first
        bool hasHeader;  // or the load ends with a warning and leaves nothing open
    };
    const Case cases[] = {
        {"empty", "", "Загружено 0 каталогов и 0 файлов", {}, false},
        {"only a header", header, "Загружено 0 каталогов и 0 файлов", {}, true},
        {"ends in the middle of a line", header + "Dir\tLong Folder\tLONG~1\tc:\\Data\nFile\tHalf a li",
         "Загружено 1 каталогов и 1 файлов", {"Half a li", "Long Folder"}, true},
        // Not a backup file: nothing stays open or listed.
        {"CR LF line ends, no header line read", "Info\r\nFile\tLong File\tLONG~1.TXT\tc:\\Data\r\n",
         "Загружено 0 каталогов и 1 файлов", {}, false},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        TempFolder folder;
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        folder.MakeFile("odd.bkp", c.bytes);
        dialog.filesToOpen = {folder / "odd.bkp"};
        Command(dialog, IDC_LOAD);
        // Comparing the whole vector also fails on a second, unexpected box.
        CHECK(dialog.MessageTexts() ==
              std::vector<std::string>{c.hasHeader ? std::string(kLoaded) : NotBackupWarning(folder / "odd.bkp")});
        // The counters tell what was read, not what stayed listed: the CR LF case expects 1 file
        // here and no rows below.
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) == c.counters);
        std::vector<std::string> shown;
        for (const ListRow& row : ListRows(dialog)) shown.push_back(row.longName);
        CHECK(shown == c.longNames);
    }
}

TEST_CASE("binary noise loads without harm and the window keeps working") {
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    // The line feed after the noise ends whatever line the noise left open, so the last entry
    // starts on a line of its own.
    folder.MakeFile("noise.bkp", "Info\t\t\t\nInfo\tRoot\tc:\\x\t\n" + support::BinaryNoise(1 << 16, 777) +
                                     "\nFile\tAfter The Noise\tAFTE~1\tc:\\x\n");
    dialog.filesToOpen = {folder / "noise.bkp"};
    Command(dialog, IDC_LOAD);
    std::vector<ListRow> rows = ListRows(dialog);
    REQUIRE_FALSE(rows.empty());
    // The top row is the entry read last, so this shows that reading went through the noise to the
    // end of the file.
    CHECK(rows.front().longName == "After The Noise");
    Command(dialog, IDM_NEW);
    CHECK(ListRows(dialog).empty());
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
}
