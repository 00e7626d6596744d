// "Файл → Сохранить список...": the rows as the list shows them, in a text
// file a user can keep.
#include <doctest.h>

#include "main_window_fixture.h"
#include "program_texts.h"
#include "ui/list_export.h"
#include "win/code_page.h"

namespace {

// The file starts with the UTF-8 byte order mark. Four column names follow, then a note on how
// control characters are written, which has no column of its own in the rows.
const std::string kHeader = u8"\xEF\xBB\xBF" u8"Короткое имя\tПолное имя\tПуть\tПричина\t"
                            u8"(управляющие символы записаны как \\t, \\n и \\xNN)\r\n";

std::wstring Wide(const std::string& ansi) { return win::FromCodePage(ansi, CP_ACP); }

// Opens by wide path, since some names in these tests do not fit a code page. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string ReadWide(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Keeps just the bytes really read, so a failed read gives an empty string and not a run of
    // zeros.
    return bytes.substr(0, read);
}

}  // namespace

TEST_CASE("control characters are written as \\t, \\n or \\xNN, everything else as it is") {
    struct Case {
        std::wstring text, escaped;
    } cases[] = {
        {L"plain name.txt", L"plain name.txt"},
        {L"Отчёт\u00e9\u4e2d", L"Отчёт\u00e9\u4e2d"},
        {L"a\tb", L"a\\tb"},
        {L"line\nbreak", L"line\\nbreak"},
        {L"\r\x01\x1f", L"\\x0D\\x01\\x1F"},
        {L"del\x7f and \x9f", L"del\\x7F and \\x9F"},
        {L"c:\\dir", L"c:\\dir"},
    };
    for (const Case& c : cases) {
        CAPTURE(win::ToShownAnsi(c.text));
        CHECK(EscapedForList(c.text) == c.escaped);
    }
}

TEST_CASE("the saved list holds every row in the list's order after a sort, in UTF-8 with its header") {
    TempFolder folder;
    // The file order is aaa, Ccc, bbb. Sorted by long name it is aaa, bbb, Ccc, which is neither
    // the loading order nor its reverse, so the saved file shows whether the sort was followed. By
    // plain byte values the capital C would come first.
    folder.MakeFile("list.bkp", "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\n"
                                "File\taaa\x01.txt\tAAA~1.TXT\tc:\\Data\n"
                                "Dir\tCcc Тест\tCCCT~1\tc:\\Data\\Вложенный\n"
                                "File\tbbb.txt\tBBB~1.TXT\tc:\\Data\n");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {folder / "list.bkp"};
    Command(dialog, IDC_LOAD);
    REQUIRE(ListRows(dialog).size() == 3);
    ClickHeader(dialog, 1);  // by long name: not the order of loading
    // The accented letter is missing from the Cyrillic code page, so this path has to stay wide
    // down to the file call.
    const std::wstring path = Wide(folder.Path()) + L"\\список caf\u00e9.txt";
    dialog.listFiles = {path};
    // Drops the load's message, so that the comparison below sees the save's alone.
    dialog.messages.clear();
    Command(dialog, IDM_SAVE_LIST);
    CHECK(dialog.listAsked == 1);
    // The reason column is empty here but its tab is still written, so every row has four fields.
    CHECK(ReadWide(path) == kHeader + "AAA~1.TXT\taaa\\x01.txt\tc:\\Data\t\r\n"
                                      "BBB~1.TXT\tbbb.txt\tc:\\Data\t\r\n" +
                                      u8"CCCT~1\tCcc Тест\tc:\\Data\\Вложенный\t\r\n");
    CHECK(dialog.MessageTexts() ==
          std::vector<std::string>{"Список сохранён в файл '" + win::ToShownAnsi(path) + "'"});
    // No temporary file may stay beside the finished list.
    CHECK(GetFileAttributesW((path + L".~new").c_str()) == INVALID_FILE_ATTRIBUTES);

    SUBCASE("the reasons of a restore's failures are the last column") {
        dialog.chosenDirectories = {folder.Path()};  // c:\Data is not there: restored where nothing of it is
        Command(dialog, IDC_RESTORE);
        // Each save uses up one prepared path, so the same one is given again and the earlier list
        // is overwritten.
        dialog.listFiles = {path};
        Command(dialog, IDM_SAVE_LIST);
        const std::string bytes = ReadWide(path);
        // A search from the end limited to position 0 asks whether the text starts with the
        // header.
        CHECK(bytes.rfind(kHeader, 0) == 0);
        CHECK(bytes.find(u8"\tc:\\Data\\Вложенный\tне найден\r\n") != std::string::npos);
    }
    SUBCASE("a file that cannot be written is said so, and one already there stays as it was") {
        folder.MakeFile("kept.txt", "kept");
        // Sharing mode 0 keeps others from opening the file while this handle is open, so the
        // first save fails; the second fails because its folder does not exist.
        HANDLE held = CreateFileA((folder / "kept.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        dialog.listFiles = {folder / "kept.txt", folder / "no such folder\\list.txt"};
        dialog.messages.clear();
        Command(dialog, IDM_SAVE_LIST);
        Command(dialog, IDM_SAVE_LIST);
        // The handle must be closed before the contents are read back below.
        CloseHandle(held);
        REQUIRE(dialog.messages.size() == 2);
        for (const ShownMessage& message : dialog.messages) {
            CHECK(message.text.rfind("Список не сохранён в файл '", 0) == 0);
            CHECK(message.type == MB_ICONWARNING);
        }
        // A failed save leaves the old contents whole and no temporary file behind.
        CHECK(folder.ReadFile("kept.txt") == "kept");
        CHECK_FALSE(folder.Exists("kept.txt.~new"));
    }
    SUBCASE("cancelled, nothing is written or said") {
        dialog.messages.clear();
        // The one prepared path went to the first save, so this request for a file is cancelled.
        Command(dialog, IDM_SAVE_LIST);
        CHECK(dialog.messages.empty());
    }
}

TEST_CASE("names kept in UTF-8 are saved in the list as they are, beside the code page's own") {
    TempFolder folder;
    // Apart: a narrow literal joined to a UTF-8 one would be UTF-8 too.
    const std::string utf8Line = u8"File8\tŁódź 中文 😀.txt\tLODZ~1.TXT\tc:\\Data\\ქართული\n";
    // The file mixes encodings on purpose: the File8 line is UTF-8, and the Dir line is in the
    // code page of the narrow literals.
    folder.MakeFile("list.bkp", "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\n" + utf8Line + "Dir\tОтчёты\tOTCH~1\tc:\\Data\n");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {folder / "list.bkp"};
    Command(dialog, IDC_LOAD);
    const std::wstring path = Wide(folder.Path()) + L"\\list.txt";
    dialog.listFiles = {path};
    Command(dialog, IDM_SAVE_LIST);
    // There is no sort here, so the Dir entry, read last, is the first row.
    const std::string rows = u8"OTCH~1\tОтчёты\tc:\\Data\t\r\n"
                             u8"LODZ~1.TXT\tŁódź 中文 😀.txt\tc:\\Data\\ქართული\t\r\n";
    CHECK(ReadWide(path) == kHeader + rows);
}

TEST_CASE("the list is not saved while a command runs") {
    TempFolder folder;
    MakeSampleTree(folder);
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, folder / "tree");
    dialog.filesToSave = {folder / "names.bkp"};
    dialog.listFiles = {folder / "list.txt"};
    // The dialog sends this command to itself while a message box of the running save is open.
    dialog.commandDuringMessages = IDM_SAVE_LIST;  // while the save's boxes are open
    Command(dialog, IDC_SAVE);
    // The refusal comes before a file name is even asked for.
    CHECK(dialog.listAsked == 0);
    CHECK_FALSE(folder.Exists("list.txt"));
    dialog.commandDuringMessages = 0;
    // Once the save is over the same command works, so the block lasts no longer than the command
    // that caused it.
    Command(dialog, IDM_SAVE_LIST);
    CHECK(dialog.listAsked == 1);
    CHECK(folder.Exists("list.txt"));
}
