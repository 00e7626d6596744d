// A long command keeps the window answering, yet takes no other command.
#include <doctest.h>

#include "main_window_fixture.h"
#include "program_texts.h"

namespace {

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        auto* seen = reinterpret_cast<std::string*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // The main window's caption when the probe got through.
        *seen = TextOf(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window that notes when its message is dispatched.
class Probe {
public:
    explicit Probe(std::string& seen) {
        WNDCLASSA type{};
        type.lpfnWndProc = ProbeProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "TolvaanTestProbe";
        RegisterClassA(&type);
        window = CreateWindowA("TolvaanTestProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
    }
    ~Probe() { DestroyWindow(window); }
    HWND Handle() const { return window; }

private:
    HWND window;
};

}  // namespace

TEST_CASE("during a long save pending messages are dispatched and commands refused") {
    TempFolder folder;
    folder.MakeDirectory("many");
    for (int i = 0; i < 40; ++i) folder.MakeFile("many\\A rather long file name " + std::to_string(i) + ".txt");
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, folder / "many");
    dialog.filesToSave = {folder / "many.bkp"};

    std::string seen;
    Probe probe(seen);
    PostMessageA(probe.Handle(), WM_APP, reinterpret_cast<WPARAM>(dialog.Handle()), 0);
    // A click that arrives meanwhile must not start a restore, now or later.
    PostMessageA(GetDlgItem(dialog.Handle(), IDC_RESTORE), BM_CLICK, 0, 0);
    Command(dialog, IDC_SAVE);

    // The probe got through while the save ran: this thread has not looked
    // at its queue since it posted it.
    CHECK(seen == "Tolvaan - '" + (folder / "many.bkp") + "'");
    MSG pending;
    while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
    CHECK(dialog.openAsked == 0);
    CHECK(dialog.MessageTexts() ==
          std::vector<std::string>{kConfirmSave, kSaved});
    CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Сохранено 0 каталогов и 40 файлов");
    CHECK(ListRows(dialog).size() == 40);
}
