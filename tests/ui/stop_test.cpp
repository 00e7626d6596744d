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

TEST_CASE("Escape during a save asks, and Yes stops it with a file of whole lines; the window stays") {
    ManyFilesWindow window(60);
    TestMainDialog& dialog = window.dialog;
    const TempFolder& folder = window.folder;
    PostMessageA(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Command(dialog, IDC_SAVE);
    CHECK(Shown(dialog, kAskStop));
    CHECK(Shown(dialog, "Сохранение прервано"));
    CHECK_FALSE(Shown(dialog, kSaved));
    CHECK(dialog.Engine().WasStopped());
    const int saved = dialog.Engine().GetFileCount();
    CHECK(saved < 60);
    const std::string bytes = folder.ReadFile("many.bkp");
    CHECK(std::count(bytes.begin(), bytes.end(), '\n') == 8 + saved);
    CHECK(bytes.back() == '\n');
    CHECK(IsWindow(dialog.Handle()));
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
        CHECK(Shown(dialog, "Сохранение прервано"));
        CHECK(dialog.Engine().GetFileCount() < 60);
    }
}
