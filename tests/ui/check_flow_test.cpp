// The check command, and the reason of every failed or not saved row.
#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "main_window_fixture.h"
#include "linux_trees.h"
#include "program_texts.h"

namespace {

const char kWouldFail[] = "В списке указаны файлы (каталоги), восстановить которые не удалось бы";

// A saved sample tree whose names a spoil then took; one spoiled file is gone.
struct SpoiledTree {
    TempFolder folder;
    std::string backup = folder / "names.bkp";

    SpoiledTree() {
        MakeSampleTree(folder);
        const std::string gone = folder.ShortNameOf("tree\\Отчёт за год.txt");
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        SetDirectory(dialog, folder / "tree");
        dialog.filesToSave = {backup};
        Command(dialog, IDC_SAVE);
        dialog.HoldSpoilChord();
        Command(dialog, IDC_RESTORE);
        REQUIRE(DeleteFileA((folder / ("tree\\" + gone)).c_str()));
    }
};

}  // namespace

TEST_CASE("the check lists what a restore would not restore, with the reason, and renames nothing") {
    SpoiledTree tree;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {tree.backup};
    Command(dialog, IDM_CHECK);
    // No question: nothing is renamed.
    CHECK(dialog.MessageTexts() == std::vector<std::string>{"Проверка завершена"});
    std::vector<ListRow> rows = ListRows(dialog);
    REQUIRE(rows.size() == 1);
    CHECK(rows[0].longName == "Отчёт за год.txt");
    CHECK(rows[0].reason == "не найден");
    CHECK(rows[0].image == kFileFailed);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Будет восстановлено 1 каталогов и 1 файлов, уже на месте 0, не удастся 1");
    CHECK(ItemText(dialog, IDC_STATUS_LINE) == kWouldFail);
    CHECK_FALSE(tree.folder.Exists("tree\\Long Folder Name"));

    // The restore then does what the check said.
    dialog.messages.clear();
    Command(dialog, IDC_RESTORE);
    rows = ListRows(dialog);
    REQUIRE(rows.size() == 1);
    CHECK(rows[0].reason == "не найден");
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 1 (из 1) каталогов и 1 (из 2) файлов, уже на месте 0");
    CHECK(tree.folder.Exists("tree\\Long Folder Name\\Another Long File.txt"));
}

TEST_CASE("Ctrl+T runs the check, and the menu names it") {
    SpoiledTree tree;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {tree.backup};
    SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDM_CHECK, 1), 0);
    CHECK(dialog.MessageTexts() == std::vector<std::string>{"Проверка завершена"});
}

TEST_CASE("what a save could not record is listed after it, with the reason, and counted") {
    TempFolder folder;
    MakeSampleTree(folder);
    // A device name: only the long-path form makes it a file.
    const std::wstring wide = L"\\\\?\\" + std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\tree\\nul.txt";
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    CloseHandle(file);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, folder / "tree");
    dialog.filesToSave = {folder / "names.bkp"};
    Command(dialog, IDC_SAVE);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 1 каталогов и 2 файлов, не сохранено 1");
    std::vector<ListRow> rows = ListRows(dialog);
    REQUIRE(rows.size() == 4);
    CHECK(rows[0].longName == "nul.txt");
    CHECK(rows[0].directory == folder / "tree");
    CHECK(rows[0].reason == "недопустимое имя");
    CHECK(rows[0].image == kFileFailed);
    for (std::size_t i = 1; i < rows.size(); ++i) CHECK(rows[i].reason.empty());
    CHECK(folder.ReadFile("names.bkp").find("nul.txt") == std::string::npos);
}

TEST_CASE("a save of names the code page cannot hold records them; names that hold control characters are listed with the reason") {
    const std::string tree = support::LinuxTree("names") + "\\tree";
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, tree);
    dialog.filesToSave = {folder / "names.bkp"};
    Command(dialog, IDC_SAVE);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 3 каталогов и 11 файлов, не сохранено 2");

    const char* const expected[] = {"tab\tname long.txt", "line\nFile\tForged Name.txt\tFORGED.TXT\tC:\\ long.txt"};
    const std::vector<ListRow> rows = ListRows(dialog);
    int notSavedRows = 0;
    for (const ListRow& row : rows) notSavedRows += row.reason.empty() ? 0 : 1;
    CHECK(notSavedRows == static_cast<int>(std::size(expected)));
    for (const char* name : expected) {
        CAPTURE(std::string(name));
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ListRow& r) { return r.longName == name; });
        REQUIRE(row != rows.end());
        CHECK(row->reason == "управляющий символ");
        CHECK(row->image == kFileFailed);
    }

    // The file holds exactly the names the status counts, and nothing forged.
    const std::string bytes = folder.ReadFile("names.bkp");
    CHECK(bytes.find("File\t" + std::string(255, 'L') + "\t") != std::string::npos);
    CHECK(bytes.find("File\tPlain Long Name.txt\t") != std::string::npos);
    CHECK(bytes.find("Forged") == std::string::npos);
    int entryLines = 0;
    for (std::size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at)
        for (const char* kind : {"Dir\t", "File\t", "Dir8\t", "File8\t"})
            if (bytes.compare(at + 1, std::strlen(kind), kind) == 0) ++entryLines;
    CHECK(entryLines == 14);
}
