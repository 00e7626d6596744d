// A long command can be stopped with Escape, the close box, Alt+F4 or Close,
// after a question; the window can be moved and minimised meanwhile.
#include <doctest.h>

#include <algorithm>

#include "main_window_fixture.h"
#include "program_texts.h"

namespace {

const char kAskStop[] = "Прервать операцию?";

// A window whose directory field names a folder of `count` long-named files,
// and whose save dialog will answer with many.bkp beside it.
struct ManyFilesWindow {
    TempFolder folder;
    TestMainDialog dialog;

    explicit ManyFilesWindow(int count) {
        folder.MakeDirectory("many");
        for (int i = 0; i < count; ++i) folder.MakeFile("many\\A rather long file name " + std::to_string(i) + ".txt");
        REQUIRE(dialog.Create());
        SetDirectory(dialog, folder / "many");
        dialog.filesToSave = {folder / "many.bkp"};
    }
};

// Presses Escape as the save begins, where the keyboard sends it: to the
// control that has the focus, or, with none, to the active window as a
// system key. The save's first look at its queue finds it.
class EscapeAsSaveBegins : public RecordingMainDialog {
public:
    bool dropFocus = false;  // as a window that lost it does
    HWND focusWhileSaving = nullptr;

    void OnScanStarted() override {
        focusWhileSaving = GetFocus();
        if (dropFocus) SetFocus(nullptr);
        if (HWND focus = GetFocus())
            PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 1);
        else
            PostMessageA(GetActiveWindow(), WM_SYSKEYDOWN, VK_ESCAPE, 1);
        RecordingMainDialog::OnScanStarted();
    }
};

bool Shown(const RecordingMainDialog& dialog, const std::string& text) {
    std::vector<std::string> texts = dialog.MessageTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_CASE("Escape during a first save asks, and Yes stops it: no file, and the window as after New but for the folder") {
    ManyFilesWindow window(60);
    TestMainDialog& dialog = window.dialog;
    const TempFolder& folder = window.folder;
    SendDlgItemMessageA(dialog.Handle(), IDC_SUBDIRECTORIES, BM_CLICK, 0, 0);
    PostMessageA(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Command(dialog, IDC_SAVE);
    const std::string backup = folder / "many.bkp";
    CHECK(dialog.MessageTexts() ==
          std::vector<std::string>{kConfirmSave, kAskStop, "Сохранение прервано. Файл '" + backup + "' не изменён"});
    // The engine is as after New too: nothing of the stopped save is left in it.
    CHECK_FALSE(dialog.Engine().WasStopped());
    for (const char* name : {"many.bkp", "many.bkp.~new", "many.bkp.~bak", "many.bkp.bak"})
        CHECK_FALSE(folder.Exists(name));
    CHECK(dialog.Engine().GetFileCount() == 0);
    CHECK(dialog.Engine().GetEntryCount(true) == 0);
    CHECK(ListRows(dialog).empty());
    CHECK(ItemText(dialog, IDC_STATUS_TEXT).empty());
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
    CHECK_FALSE(dialog.IsBackupFileOpen());
    for (int id : {IDC_DIRECTORY, IDC_SUBDIRECTORIES, IDC_BROWSE, IDC_LOAD}) CHECK(IsItemEnabled(dialog, id));
    CHECK(ItemText(dialog, IDC_DIRECTORY) == folder / "many");
    CHECK_FALSE(IsChecked(dialog, IDC_SUBDIRECTORIES));
    // Another try, with the folder as it stands, asks for a file again.
    dialog.filesToSave = {backup};
    dialog.messages.clear();
    Command(dialog, IDC_SAVE);
    CHECK(dialog.saveAsked == 2);
    CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave, kSaved});
    CHECK(dialog.Engine().GetFileCount() == 60);
}

TEST_CASE("a stopped save over an open file leaves the file, and the window shows what it holds") {
    ManyFilesWindow window(60);
    const TempFolder& folder = window.folder;
    const std::string backup = folder / "many.bkp";
    Command(window.dialog, IDC_SAVE);
    REQUIRE(window.dialog.Engine().GetSaveInPlace());
    const std::string saved = folder.ReadFile("many.bkp");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    dialog.filesToOpen = {backup};
    Command(dialog, IDC_LOAD);
    const std::vector<ListRow> loadedRows = ListRows(dialog);
    const std::string loadedCounters = ItemText(dialog, IDC_STATUS_TEXT);
    REQUIRE(loadedRows.size() == 60);
    folder.MakeFile("many\\One more rather long file name.txt");
    dialog.messages.clear();
    PostMessageA(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Command(dialog, IDC_SAVE);
    CHECK(dialog.MessageTexts() ==
          std::vector<std::string>{kConfirmSave, kAskStop, "Сохранение прервано. Файл '" + backup + "' не изменён"});
    CHECK(folder.ReadFile("many.bkp") == saved);
    CHECK_FALSE(folder.Exists("many.bkp.bak"));
    CHECK_FALSE(folder.Exists("many.bkp.~new"));
    CHECK(dialog.Engine().GetFileCount() == 60);
    CHECK(ListRows(dialog) == loadedRows);
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == loadedCounters);
    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + backup + "'");
    CHECK(dialog.IsBackupFileOpen());
    CHECK_FALSE(IsItemEnabled(dialog, IDC_DIRECTORY));
}

TEST_CASE("No to the question lets the command run to its end") {
    ManyFilesWindow window(30);
    TestMainDialog& dialog = window.dialog;
    dialog.answers = {IDYES, IDNO};  // the save's question, then the stop's
    PostMessageA(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Command(dialog, IDC_SAVE);
    CHECK(Shown(dialog, kAskStop));
    CHECK(Shown(dialog, kSaved));
    CHECK(dialog.Engine().GetFileCount() == 30);
}

TEST_CASE("the close box, Alt+F4 or Close during a restore stops it and then closes the window") {
    ManyFilesWindow saving(30);
    const TempFolder& folder = saving.folder;
    Command(saving.dialog, IDC_SAVE);
    REQUIRE(saving.dialog.Engine().GetFileCount() == 30);

    struct Way {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // The close box and the system menu's Close send SC_CLOSE; Alt+F4 is a
    // system key the window turns into it.
    const Way ways[] = {
        {"the close box or Close", WM_SYSCOMMAND, SC_CLOSE, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(KF_ALTDOWN) << 16 | 1},
    };
    for (const Way& way : ways) {
        CAPTURE(std::string(way.what));
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {folder / "many.bkp"};
        Command(dialog, IDC_LOAD);
        PostMessageA(dialog.Handle(), way.message, way.wParam, way.lParam);
        HWND window = dialog.Handle();
        Command(dialog, IDC_RESTORE);
        CHECK(Shown(dialog, kAskStop));
        CHECK_FALSE(Shown(dialog, kRestored));
        CHECK_FALSE(Shown(dialog, "Восстановление прервано"));
        CHECK_FALSE(IsWindow(window));
    }
}

TEST_CASE("the window can be minimised during a command, and other commands stay refused") {
    ManyFilesWindow window(30);
    TestMainDialog& dialog = window.dialog;
    const TempFolder& folder = window.folder;
    PostMessageA(dialog.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PostMessageA(dialog.Handle(), WM_COMMAND, IDM_NEW, 0);
    Command(dialog, IDC_SAVE);
    CHECK(IsIconic(dialog.Handle()));
    CHECK(Shown(dialog, kSaved));
    CHECK(TextOf(dialog.Handle()) == "Tolvaan - '" + (folder / "many.bkp") + "'");  // New did not run
    ShowWindow(dialog.Handle(), SW_RESTORE);
}

TEST_CASE("Escape stops a save started with Ctrl+S from the directory field, with the focus on a control that shows it") {
    for (bool dropFocus : {false, true}) {
        CAPTURE(dropFocus);
        TempFolder folder;
        folder.MakeDirectory("many");
        for (int i = 0; i < 60; ++i) folder.MakeFile("many\\A rather long file name " + std::to_string(i) + ".txt");
        win::Modeless<EscapeAsSaveBegins> dialog;
        REQUIRE(dialog.Create());
        SetForegroundWindow(dialog.Handle());
        SetDirectory(dialog, folder / "many");
        dialog.filesToSave = {folder / "many.bkp"};
        dialog.dropFocus = dropFocus;
        HWND field = GetDlgItem(dialog.Handle(), IDC_DIRECTORY);
        SendMessageA(dialog.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
        REQUIRE(GetFocus() == field);
        SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDC_SAVE, 1), 0);  // as the accelerator sends it
        // The field went disabled with the save; the focus went on to the list.
        CHECK(dialog.focusWhileSaving == GetDlgItem(dialog.Handle(), IDC_RESULT_LIST));
        CHECK(Shown(dialog, kAskStop));
        CHECK(Shown(dialog, "Сохранение прервано. Файл '" + (folder / "many.bkp") + "' не изменён"));
        CHECK(dialog.Engine().GetFileCount() == 0);
    }
}
