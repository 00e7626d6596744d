// The main window as it opens, its fixed parts and how it closes.
#include <doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "main_window_fixture.h"

// Nearly every test here creates its own TestMainDialog and asks Windows directly about the
// controls, menus, accelerators and images it finds; the icon position test needs no window and
// calls a plain function. Expected values stand in tables that a loop walks, with CAPTURE naming
// the entry that failed. Create has to succeed before any handle is used, so it is a REQUIRE.
// Commands go in through Command or as window messages, and the recorded messages show whether the
// user was asked anything.
TEST_CASE("the window opens with the defaults and the focus in the directory field") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    HWND window = dialog.Handle();
    CHECK(TextOf(window) == "Tolvaan");
    CHECK(ItemText(dialog, IDC_DIRECTORY) == "c:\\");
    CHECK(IsChecked(dialog, IDC_SUBDIRECTORIES));
    CHECK(ItemText(dialog, IDC_STATUS_LINE).empty());
    CHECK(ItemText(dialog, IDC_STATUS_TEXT).empty());
    CHECK(ListRows(dialog).empty());
    for (int id : {IDC_DIRECTORY, IDC_SUBDIRECTORIES, IDC_BROWSE, IDC_LOAD, IDC_SAVE, IDC_RESTORE})
        CHECK(IsItemEnabled(dialog, id));
    CHECK(GetFocus() == GetDlgItem(window, IDC_DIRECTORY));
    CHECK(dialog.Engine().GetRootDir() == "c:\\");
}

TEST_CASE("controls stand in tab order with their kinds and styles") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    struct Expected {
        int id;
        const char* className;
        LONG_PTR style;
    };
    // The entries follow the order of the child windows, which is also the order Tab takes in a
    // dialog. An id of -1 marks a group box that no code addresses by number.
    const Expected order[] = {
        {IDC_DIRECTORY, "Edit", WS_TABSTOP | ES_AUTOHSCROLL},
        {IDC_SUBDIRECTORIES, "Button", WS_TABSTOP | BS_AUTOCHECKBOX},
        {-1, "Button", BS_GROUPBOX},
        {IDC_BROWSE, "Button", WS_TABSTOP | BS_OWNERDRAW},
        {IDC_STATUS_LINE, "Static", WS_GROUP | SS_SUNKEN},
        {-1, "Button", BS_GROUPBOX | BS_CENTER},
        {IDC_STATUS_TEXT, "Static", WS_GROUP | SS_CENTER},
        {IDC_RESULT_LIST, "SysListView32", WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA},
        {IDC_SAVE, "Button", WS_TABSTOP | BS_OWNERDRAW},
        {IDC_RESTORE, "Button", WS_TABSTOP | BS_OWNERDRAW},
        {IDC_LOAD, "Button", WS_TABSTOP | BS_OWNERDRAW},
    };
    HWND child = GetWindow(dialog.Handle(), GW_CHILD);
    for (const Expected& expected : order) {
        REQUIRE(child != nullptr);
        char className[64] = "";
        GetClassNameA(child, className, sizeof(className));
        CAPTURE(expected.id);
        CHECK(GetDlgCtrlID(child) == expected.id);
        // Window class names are not case-sensitive, so "Edit" and "EDIT" count as the same.
        CHECK(lstrcmpiA(className, expected.className) == 0);
        // Only the listed bits have to be set; further style bits on the control do not fail the
        // check.
        CHECK((GetWindowLongPtrA(child, GWL_STYLE) & expected.style) == expected.style);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    CHECK((GetWindowLongPtrA(dialog.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0);
    CHECK((GetWindowLongPtrA(dialog.Handle(), GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0);
}

TEST_CASE("menu, system menu and accelerators carry the commands") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    HMENU menu = GetMenu(dialog.Handle());
    REQUIRE(menu != nullptr);
    struct Item {
        int popup, position;
        UINT id;
        const char* text;
    };
    // Positions count every line of a popup, separators included. The first popup's table goes
    // from 2 to 4, so position 3 is not checked.
    const Item items[] = {
        {0, 0, IDC_LOAD, "&Загрузить...\tCtrl+L"},
        {0, 1, IDM_NEW, "&Новый\tCtrl+N"},
        {0, 2, IDM_SAVE_LIST, "Сохранить &список..."},
        {0, 4, IDM_EXIT, "&Выход"},
        {1, 0, IDC_SAVE, "&Сохранить\tCtrl+S"},
        {1, 1, IDC_RESTORE, "&Востановить\tCtrl+O"},
        {1, 2, IDM_RESTORE_INTO, "Восстановить в &каталог..."},
        {1, 3, IDM_CHECK, "&Проверить\tCtrl+T"},
        {2, 0, IDM_HELP, "&Помощь"},
        {2, 1, IDM_ABOUTBOX, "&О программе"},
    };
    for (const Item& item : items) {
        HMENU popup = GetSubMenu(menu, item.popup);
        char text[64] = "";
        GetMenuStringA(popup, item.position, text, sizeof(text), MF_BYPOSITION);
        CAPTURE(item.text);
        CHECK(GetMenuItemID(popup, item.position) == item.id);
        CHECK(std::string(text) == item.text);
    }

    // FALSE returns the window's own copy of the system menu, where additions are found; TRUE
    // would reset it.
    HMENU system = GetSystemMenu(dialog.Handle(), FALSE);
    int count = GetMenuItemCount(system);
    char text[64] = "";
    // Counted from the end, so the standard items above do not matter: the last is the About item
    // and the one before it a separator.
    GetMenuStringA(system, count - 1, text, sizeof(text), MF_BYPOSITION);
    CHECK(std::string(text) == "&About Tolvaan...");
    CHECK(GetMenuItemID(system, count - 1) == IDM_ABOUTBOX);
    CHECK((GetMenuState(system, count - 2, MF_BYPOSITION) & MF_SEPARATOR) != 0);

    std::vector<ACCEL> keys(8);
    // The call returns how many entries it copied, and the vector shrinks to that. Room for eight
    // lets up to three keys beyond the expected five show up in the comparison below.
    keys.resize(static_cast<size_t>(CopyAcceleratorTableA(dialog.Accelerators(), keys.data(), 8)));
    std::vector<std::pair<WORD, WORD>> pairs;
    for (const ACCEL& key : keys) {
        // With FVIRTKEY the key is a virtual key code, and for letters that equals the capital
        // letter. The cast to char further down relies on it.
        CHECK((key.fVirt & (FVIRTKEY | FCONTROL)) == (FVIRTKEY | FCONTROL));
        pairs.push_back({key.key, key.cmd});
        // The menu item of the command names its key.
        char itemText[64] = "";
        GetMenuStringA(menu, key.cmd, itemText, sizeof(itemText), MF_BYCOMMAND);
        std::string shown = itemText;
        CAPTURE(shown);
        // For "&Новый\tCtrl+N" this leaves "Ctrl+N". Without a tab, find gives npos, adding 1
        // wraps to 0, and the whole text is compared and fails.
        CHECK(shown.substr(shown.find('\t') + 1) == std::string("Ctrl+") + static_cast<char>(key.key));
    }
    CHECK(pairs == std::vector<std::pair<WORD, WORD>>{
                       {'L', IDC_LOAD}, {'N', IDM_NEW}, {'O', IDC_RESTORE}, {'S', IDC_SAVE}, {'T', IDM_CHECK}});
}

TEST_CASE("the icon buttons keep caption and tooltip text and take their looks") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    struct Expected {
        int id;
        const char* text;
        bool link;
    };
    // The part before the line feed is the caption and the part after it the tooltip, so the last
    // two buttons have no caption.
    const Expected buttons[] = {
        {IDC_SAVE, "Сохранить каталог\nСохранить каталог", true},
        {IDC_RESTORE, "Восстановить каталог\nВосстановить каталог", true},
        {IDC_BROWSE, "\nВыбрать каталог", false},
        {IDC_LOAD, "\nВыбрать файл", false},
    };
    const HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_HAND));
    // A null handle would equal the cursor cleared in the loop, and the flat buttons would then
    // seem to show the hand.
    REQUIRE(hand != nullptr);
    for (const Expected& button : buttons) {
        CAPTURE(button.id);
        CHECK(ItemText(dialog, button.id) == button.text);
        // The link look shows the pointing hand; the flat look leaves the pointer to the window.
        HWND control = GetDlgItem(dialog.Handle(), button.id);
        // Cleared for each button, so a hand left by the one before cannot count for this one.
        SetCursor(nullptr);
        SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CHECK((GetCursor() == hand) == button.link);
    }
    // The tooltip of the load button is the text after the line feed.
    HWND tooltip = nullptr;
    // A tooltip is a top-level window, not a child of the dialog, so the search goes through the
    // desktop's children for one that the dialog owns.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char className[64] = "";
        GetClassNameA(w, className, sizeof(className));
        if (GetWindow(w, GW_OWNER) == dialog.Handle() && lstrcmpiA(className, TOOLTIPS_CLASSA) == 0) {
            tooltip = w;
            break;
        }
    }
    REQUIRE(tooltip != nullptr);
    CHECK(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0) == 1);
}

TEST_CASE("Enter changes nothing; the check box is read at once") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    SetDirectory(dialog, "d:\\typed");
    // IDOK is the command a dialog gets for Enter. The typed directory is there so that accepting
    // it would have something to act on.
    Command(dialog, IDOK);
    CHECK(IsWindow(dialog.Handle()));
    CHECK(TextOf(dialog.Handle()) == "Tolvaan");
    CHECK(dialog.messages.empty());

    // BM_CLICK acts like a real click and notifies the parent, so the dialog's value must follow
    // without any other command.
    SendDlgItemMessageA(dialog.Handle(), IDC_SUBDIRECTORIES, BM_CLICK, 0, 0);
    CHECK(dialog.IncludeSubdirectories() == 0);
    CHECK_FALSE(IsChecked(dialog, IDC_SUBDIRECTORIES));
    SendDlgItemMessageA(dialog.Handle(), IDC_SUBDIRECTORIES, BM_CLICK, 0, 0);
    CHECK(dialog.IncludeSubdirectories() == 1);
}

TEST_CASE("Escape, the close box and Exit close the window without a question") {
    const char* ways[] = {"escape", "close", "exit"};
    for (const char* way : ways) {
        CAPTURE(way);
        TestMainDialog dialog;
        REQUIRE(dialog.Create());
        // Kept in a variable because it is needed once the window is gone.
        HWND window = dialog.Handle();
        if (std::string(way) == "escape")
            Command(dialog, IDCANCEL);
        else if (std::string(way) == "close")
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            Command(dialog, IDM_EXIT);
        // The dialog's own close handling posts its cancel command.
        MSG pending;
        while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
        // Checked only after the queue is empty, since the close completes through a posted
        // command.
        CHECK_FALSE(IsWindow(window));
        CHECK(dialog.Result() == IDCANCEL);
        CHECK(dialog.messages.empty());
    }
}

TEST_CASE("the minimised icon is centred, truncating toward zero") {
    struct Case {
        RECT client;
        POINT expected;
    };
    // The expected numbers fit (size - 32 + 1) / 2 in integer division: 37 gives 6 / 2 = 3, 30
    // gives -1 / 2 = 0 and 20 gives -11 / 2 = -5. Rounding down would give -1 and -6 for the last
    // two.
    const Case cases[] = {
        {{0, 0, 36, 36}, {2, 2}},
        {{0, 0, 30, 36}, {0, 2}},
        {{0, 0, 32, 32}, {0, 0}},
        {{0, 0, 37, 20}, {3, -5}},
    };
    for (const Case& c : cases) {
        POINT at = MinimisedIconPosition(c.client, 32, 32);
        CHECK(at.x == c.expected.x);
        CHECK(at.y == c.expected.y);
    }
}

TEST_CASE("the result list has its three columns and row images of the small-icon size") {
    TestMainDialog dialog;
    REQUIRE(dialog.Create());
    HWND list = GetDlgItem(dialog.Handle(), IDC_RESULT_LIST);
    const char* titles[] = {"Короткое имя", "Полное имя", "Путь"};
    for (int i = 0; i < 3; ++i) {
        char title[64] = "";
        LVCOLUMNA column{};
        // The mask tells the list view which members to fill in; without LVCF_TEXT the title would
        // stay empty.
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = title;
        column.cchTextMax = sizeof(title);
        REQUIRE(SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
        CHECK(std::string(title) == titles[i]);
        // The format can hold other flags, such as a sort arrow, so only the alignment bits are
        // compared.
        CHECK((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_LEFT);
    }
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    REQUIRE(images != nullptr);
    CHECK(ImageList_GetImageCount(images) == 4);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    // Compared with the system's metrics instead of fixed numbers, because the small-icon size
    // depends on the display's scaling.
    CHECK(width == GetSystemMetrics(SM_CXSMICON));
    CHECK(height == GetSystemMetrics(SM_CYSMICON));
}
