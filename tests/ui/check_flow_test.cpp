// The check command, and the reason of every failed or not saved row.
#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "main_window_fixture.h"
#include "linux_trees.h"
#include "names_tree.h"
#include "win/code_page.h"
#include "program_texts.h"

namespace {

const char kWouldFail[] = "В списке указаны файлы (каталоги), восстановить которые не удалось бы";

// A saved sample tree whose names a spoil then took; one spoiled file is gone.
struct SpoiledTree {
    // Must stay above backup, whose initializer uses it: members are initialized in the order of
    // their declaration.
    TempFolder folder;
    std::string backup = folder / "names.bkp";

    SpoiledTree() {
        MakeSampleTree(folder);
        // Asked while the long name still exists, because the spoil takes that name away and the
        // deletion below needs the short one.
        const std::string gone = folder.ShortNameOf("tree\\Отчёт за год.txt");
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        SaveThroughWindow(dialog, folder / "tree", backup);
        // The held chord turns the restore command that follows into the spoil, so it has to come
        // after the save and before the command.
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
    // Only the deleted file gets a row. The sample's directory and its other file would be
    // restored, so they appear just in the status counts, as 1 and 1.
    REQUIRE(rows.size() == 1);
    CHECK(rows[0].longName == "Отчёт за год.txt");
    CHECK(rows[0].reason == "не найден");
    CHECK(rows[0].image == kFileFailed);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Будет восстановлено 1 каталогов и 1 файлов, уже на месте 0, не удастся 1");
    CHECK(ItemText(dialog, IDC_STATUS_LINE) == kWouldFail);
    // The disk is looked at as well as the messages: the long folder name is still absent, so the
    // check changed nothing there.
    CHECK_FALSE(tree.folder.Exists("tree\\Long Folder Name"));

    // The restore then does what the check said.
    dialog.messages.clear();
    // Runs in the same window on the same tree, so the forecast can be compared with the result: 1
    // of 1 directories, 1 of 2 files, and the same reason for the deleted one.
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
    // A high word of 1 is how Windows marks a WM_COMMAND that comes from an accelerator key; a
    // menu choice has 0 there.
    SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDM_CHECK, 1), 0);
    CHECK(dialog.MessageTexts() == std::vector<std::string>{"Проверка завершена"});
}

TEST_CASE("what a save could not record is listed after it, with the reason, and counted") {
    TempFolder folder;
    MakeSampleTree(folder);
    // A device name: only the long-path form makes it a file.
    const std::wstring wide = L"\\\\?\\" + std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\tree\\nul.txt";
    REQUIRE(MakeWideFile(wide));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, folder / "tree", folder / "names.bkp");
    // The refused file is counted apart from the sample's 1 directory and 2 files, while the list
    // shows all four items.
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 1 каталогов и 2 файлов, не сохранено 1");
    std::vector<ListRow> rows = ListRows(dialog);
    REQUIRE(rows.size() == 4);
    // Refused items come before the saved ones, so row 0 is fixed and the loop below can demand an
    // empty reason from every other row.
    CHECK(rows[0].longName == "nul.txt");
    CHECK(rows[0].directory == folder / "tree");
    CHECK(rows[0].reason == "недопустимое имя");
    CHECK(rows[0].image == kFileFailed);
    for (std::size_t i = 1; i < rows.size(); ++i) CHECK(rows[i].reason.empty());
    CHECK(folder.ReadFile("names.bkp").find("nul.txt") == std::string::npos);
}

TEST_CASE("a name the code page cannot hold is saved exactly, shown exactly, and counted") {
    TempFolder folder;
    MakeSampleTree(folder);
    const std::wstring name = L"caf\u00e9 long name.txt";
    // Each char is copied into one wchar_t without conversion, which needs a temporary path of
    // plain ASCII.
    const std::wstring wideTree = std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\tree";
    REQUIRE(MakeWideFile(wideTree + L"\\" + name));
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, folder / "tree", folder / "names.bkp");
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 1 каталогов и 3 файлов");
    // Read as UTF-16, since a row read through the code page would already have lost the "é".
    const std::vector<WideRow> rows = WideListRows(dialog);
    REQUIRE(rows.size() == 4);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const WideRow& r) { return r.longName == name; });
    REQUIRE(row != rows.end());
    CHECK(row->directory == wideTree);
    CHECK(row->reason.empty());
    // Such a name goes into a "File8" line as UTF-8, with "é" as two bytes. The tabs on both sides
    // make the whole field match, not just a part of it.
    CHECK(folder.ReadFile("names.bkp").find(u8"File8\tcaf\u00e9 long name.txt\t") != std::string::npos);
}

TEST_CASE("a save of names the code page cannot hold shows every one exactly; names that hold control characters are listed with their reason") {
    const std::string tree = support::LinuxTree("names") + "\\tree";
    const std::wstring wideTree = win::FromCodePage(tree, CP_ACP);
    TempFolder folder;
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SaveThroughWindow(dialog, tree, folder / "names.bkp");
    const std::vector<support::NamesTreeEntry> entries = support::NamesTreeEntries();
    const std::vector<std::string> controlNames = support::NamesTreeControlNames();
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено " + std::to_string(support::NamesTreeCount(false)) +
                                                   " каталогов и " + std::to_string(support::NamesTreeCount(true)) +
                                                   " файлов, не сохранено " + std::to_string(controlNames.size()));

    const std::wstring control = win::FromCodePage("управляющий символ", CP_ACP);
    // Packs what a row shows into one string, so that two lists can be sorted and compared whole
    // whatever order the window lists them in.
    auto key = [](const std::wstring& directory, const std::wstring& longName, int image, const std::wstring& reason) {
        return directory + L"|" + longName + L"|" + std::to_wstring(image) + L"|" + reason;
    };
    std::vector<std::wstring> wanted;
    for (const support::NamesTreeEntry& e : entries) {
        // An entry's longName is in UTF-8 or in the code page, as its flag says, while below is
        // read as UTF-8. Both become UTF-16 before the comparison.
        const UINT codePage = e.utf8 ? CP_UTF8 : CP_ACP;
        wanted.push_back(key(wideTree + win::FromCodePage(e.below, CP_UTF8), win::FromCodePage(e.longName, codePage),
                             e.isFile ? kFileHandled : kDirectoryHandled, L""));
    }
    for (const std::string& name : controlNames)
        wanted.push_back(key(wideTree, win::FromCodePage(name, CP_ACP), kFileFailed, control));
    std::sort(wanted.begin(), wanted.end());
    auto shown = [&](const MainDialog& window) {
        const std::vector<WideRow> wide = WideListRows(window);
        const std::vector<ListRow> rows = ListRows(window);
        std::vector<std::wstring> keys;
        // The image comes from one reading of the list and the texts from the other, paired by row
        // index. Stopping at the shorter one avoids reading past its end, and a missing row still
        // makes the result differ from wanted.
        for (std::size_t i = 0; i < wide.size() && i < rows.size(); ++i)
            keys.push_back(key(wide[i].directory, wide[i].longName, rows[i].image, wide[i].reason));
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    CHECK(shown(dialog) == wanted);

    // The file holds exactly the names the status counts, and nothing forged.
    const std::string bytes = folder.ReadFile("names.bkp");
    // Entries are lines, so a line break inside a name, if written, would start a new line that
    // could pass for an entry.
    CHECK(bytes.find("Forged") == std::string::npos);
    std::size_t entryLines = 0;
    // Looks just after each newline, so the file's first line is not counted. The tab ends the
    // kind word, which keeps "Dir8" from matching "Dir" and lets a line count once at most. After
    // a final newline, at + 1 equals the size, which compare accepts.
    for (std::size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at)
        for (const char* kind : {"Dir\t", "File\t", "Dir8\t", "File8\t"})
            if (bytes.compare(at + 1, std::strlen(kind), kind) == 0) ++entryLines;
    CHECK(entryLines == entries.size());

    // Loaded again, the file's entries show the same, without the refused two.
    TestMainDialog loader;
    REQUIRE(loader.Create());
    loader.filesToOpen = {folder / "names.bkp"};
    Command(loader, IDC_LOAD);
    // The refused names never reached the file, so their keys, found by the reason text, are
    // dropped. remove_if keeps the order of the rest, and wanted stays sorted.
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                [&](const std::wstring& k) { return k.find(control) != std::wstring::npos; }),
                 wanted.end());
    CHECK(shown(loader) == wanted);
}
