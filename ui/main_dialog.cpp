/*
 * Connects the main window's controls, menus and keys to its commands, and guards the window while
 * a command runs. HandleMessage is the entrance: WM_COMMAND messages other than Exit go through
 * RunCommand, other messages straight to the message map. While commandRunning is set,
 * HandleDuringCommand takes over, refusing commands and turning attempts to close into a question.
 * A yes makes AskToStop pass the request to the engine and, if the window was to close, set
 * closeAfterCommand, which HandleMessage acts on once RunCommand has returned.
 */
#include "ui/main_dialog.h"

#include <initializer_list>
#include <utility>

#include "engine/path_rules.h"
#include "res/resource.h"
#include "ui/about_dialog.h"
#include "ui/directory_chooser.h"
#include "ui/help.h"
#include "ui/link_cursors.h"
#include "win/menu.h"

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

}  // namespace

// Centres the icon, rounding an odd remainder up: a 35 pixel client width and a 32 pixel icon give
// (35 - 32 + 1) / 2 = 2.
POINT MinimisedIconPosition(const RECT& client, int iconWidth, int iconHeight) {
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    return {(width - iconWidth + 1) / 2, (height - iconHeight + 1) / 2};
}

// Gives the folder chooser an existing directory to start from. An empty field, a path that cannot
// be resolved, a missing one and a plain file all lead to the root of drive C; a relative path is
// resolved against the current directory.
std::wstring ChooserStartPath(std::wstring field) {
    const wchar_t kDriveC[] = L"c:\\";
    // "c:" stands for the drive's root in this program, not for its current directory.
    if (paths::IsDriveRoot(field)) field = field.substr(0, 2) + L'\\';
    if (field.empty()) return kDriveC;
    wchar_t full[MAX_PATH] = L"";
    DWORD length = GetFullPathNameW(field.c_str(), MAX_PATH, full, nullptr);
    // When the buffer is too small, GetFullPathNameW returns the size it needs instead of filling
    // it, so a length of MAX_PATH or more means there is no usable path.
    if (length == 0 || length >= MAX_PATH) return kDriveC;
    DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return kDriveC;
    return full;
}

const win::MessageHandler<MainDialog> MainDialog::messageMap[] = {
    win::OnMessage<WM_SYSCOMMAND>(&MainDialog::OnSysCommand),
    win::OnMessage<WM_QUERYDRAGICON>(&MainDialog::OnQueryDragIcon),
    win::OnNotify(IDC_RESULT_LIST, LVN_COLUMNCLICK, &MainDialog::OnColumnClick),
    win::OnMessage<WM_PAINT>(&MainDialog::OnPaint),
    win::OnCommand(IDM_EXIT, &MainDialog::OnExit),
    win::OnCommand(IDM_ABOUTBOX, &MainDialog::OnAbout),
    win::OnCommand(IDC_SAVE, &MainDialog::OnSave),
    win::OnCommand(IDC_LOAD, &MainDialog::OnLoad),
    win::OnCommand(IDC_RESTORE, &MainDialog::OnRestore),
    win::OnCommand(IDM_CHECK, &MainDialog::OnCheck),
    win::OnCommand(IDM_RESTORE_INTO, &MainDialog::OnRestoreInto),
    win::OnCommand(IDM_NEW, &MainDialog::OnNew),
    win::OnCommand(IDM_SAVE_LIST, &MainDialog::OnSaveList),
    win::OnCommand(IDC_BROWSE, &MainDialog::OnBrowse),
    win::OnCommand(IDC_SUBDIRECTORIES, &MainDialog::OnSubdirectoriesClicked),
    win::OnCommand(IDM_HELP, &MainDialog::OnShowHelp),
    win::OnHelpKey(&MainDialog::OnHelpKey),
    win::OnNotify(IDC_RESULT_LIST, LVN_GETDISPINFOW, &MainDialog::OnGetDisplayInfo),
    win::OnNotify(IDC_RESULT_LIST, NM_CUSTOMDRAW, &MainDialog::OnListCustomDraw),
    win::OnNotify(IDC_RESULT_LIST, NM_SETFOCUS, &MainDialog::OnListFocusChanged),
    win::OnNotify(IDC_RESULT_LIST, NM_KILLFOCUS, &MainDialog::OnListFocusChanged),
    win::OnMessage<WM_SETCURSOR>(&MainDialog::OnSetCursor),
};

MainDialog::MainDialog() : win::Dialog(IDD_MAIN) {
    // LoadIconA returns a shared icon, which must not be destroyed.
    appIcon = LoadIconA(Module(), MAKEINTRESOURCEA(IDI_TOLVAAN));
}

// The directory field, the check box and both labels are named twice: once for the member that
// stands for the control, once for the member that holds its value.
void MainDialog::DoDataExchange(win::DataExchange& exchange) {
    exchange.Control(IDC_LOAD, loadButton);
    exchange.Control(IDC_RESTORE, restoreButton);
    exchange.Control(IDC_SAVE, saveButton);
    exchange.Control(IDC_BROWSE, browseButton);
    exchange.Control(IDC_RESULT_LIST, resultList);
    exchange.Control(IDC_STATUS_TEXT, statusTextLabel);
    exchange.Control(IDC_SUBDIRECTORIES, subdirectoriesCheck);
    exchange.Control(IDC_STATUS_LINE, statusLineLabel);
    exchange.Control(IDC_DIRECTORY, directoryEdit);
    exchange.Text(IDC_DIRECTORY, directoryPath);
    exchange.Text(IDC_STATUS_LINE, statusLine);
    exchange.Check(IDC_SUBDIRECTORIES, includeSubdirectories);
    exchange.Text(IDC_STATUS_TEXT, statusText);
}

bool MainDialog::OnInitDialog() {
    win::Dialog::OnInitDialog();
    AddSystemMenuItem();
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon));
    engine.SetOwner(this);
    // Must come before CreateColumns, which takes the handle of rowImages; until here that pointer
    // is not set.
    CreateImageLists();
    resultList.ShowEntriesOf(engine);
    resultList.CreateColumns(rowImages->Handle());
    resultList.PaintRowsOnly();
    SetUpIconButtons();
    shortcuts.Attach(Handle(), IDR_MAIN_ACCELERATORS);
    return true;
}

void MainDialog::AddSystemMenuItem() {
    win::Menu systemMenu = win::Menu::SystemMenuOf(Handle());
    if (!systemMenu.Handle()) return;
    char text[256] = "";
    // Checked before anything is appended, so that a missing text does not leave a lone separator
    // at the end of the menu.
    if (LoadStringA(Module(), IDS_ABOUTBOX, text, sizeof(text)) <= 0 || text[0] == '\0') return;
    systemMenu.AppendSeparator();
    // A choice from the system menu arrives as WM_SYSCOMMAND, not WM_COMMAND, so OnSysCommand
    // answers it.
    systemMenu.AppendString(IDM_ABOUTBOX, text);
}

// Rows are as tall as the system's small icons, which grow with the DPI;
// each icon gives its own image of that size.
void MainDialog::CreateImageLists() {
    const int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
    rowImages = std::make_unique<win::ImageList>(width, height, ILC_COLOR32 | ILC_MASK, 4, 4);
    // The images are added in this order, so it decides their indexes: IDI_LOAD comes first,
    // IDI_DIR_FAILED last.
    for (int id : {IDI_LOAD, IDI_SAVE, IDI_FILE_FAILED, IDI_DIR_FAILED}) {
        auto icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_ICON, width, height, 0));
        rowImages->AddIcon(icon);
        // Loaded without LR_SHARED, the icon belongs to this method, which frees it once the list
        // has taken its image.
        if (icon) DestroyIcon(icon);
    }
}

void MainDialog::SetUpIconButtons() {
    using Look = kit::IconButton::Look;
    const kit::LinkCursors pointers = ProgramLinkCursors();
    saveButton.SetUp(IDI_SAVE, "Сохранить каталог", Look::Link, pointers);
    restoreButton.SetUp(IDI_RESTORE, "Восстановить каталог", Look::Link, pointers);
    browseButton.SetUp(IDI_BROWSE, "Выбрать каталог", Look::Flat);
    loadButton.SetUp(IDI_LOAD, "Выбрать файл", Look::Flat);
}

// While a command runs, the window takes no other command: the engine's
// work dispatches pending messages, and a box it shows runs a message loop.
bool MainDialog::HandleMessage(win::Message& message) {
    if (commandRunning) return HandleDuringCommand(message);
    // Exit closes the window through IDCANCEL, which must get through.
    if (message.id != WM_COMMAND || LOWORD(message.wParam) == IDM_EXIT)
        return win::Dispatch(*this, messageMap, message);
    bool handled = RunCommand(message);
    // A stop asked for with the close box, Alt+F4 or Close ends the program
    // once the command has returned.
    if (closeAfterCommand) {
        // Cleared before closing, so that one request closes the window once.
        closeAfterCommand = false;
        OnCancel();
    }
    return handled;
}

bool MainDialog::DispatchCommand(win::Message& message) { return win::Dispatch(*this, messageMap, message); }

// The window can be moved and minimised meanwhile; Escape, the close box,
// Alt+F4 and Close ask whether to stop. Every other command is refused.
bool MainDialog::HandleDuringCommand(win::Message& message) {
    switch (message.id) {
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself: a move begun with the mouse
        // arrives as 0xF012 and matches SC_MOVE, 0xF010, only after masking.
        switch (message.wParam & 0xFFF0) {
        case SC_CLOSE:
            AskToStop(true);
            return true;
        case SC_MOVE:
        case SC_SIZE:
        case SC_MINIMIZE:
        case SC_RESTORE:
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            return false;
        // Swallows the rest, maximising and the About item of the system menu among them.
        default:
            return true;
        }
    case WM_CLOSE:
        AskToStop(true);
        return true;
    case WM_COMMAND:
        // Escape arrives as IDCANCEL. It offers to stop the command but leaves the window open
        // afterwards, unlike the close requests above.
        if (LOWORD(message.wParam) == IDCANCEL) AskToStop(false);
        return true;
    // F1 is swallowed here, so it opens no help during a command.
    case WM_HELP:
        return true;
    default:
        // Painting, the pointer and the list's notifications still reach their handlers, so the
        // window stays readable while the engine works.
        return win::Dispatch(*this, messageMap, message);
    }
}

void MainDialog::AskToStop(bool thenClose) {
    // The question box runs its own message loop, so another request can arrive while it is open;
    // the flag keeps a second question from appearing over the first.
    if (!stoppable || askingToStop) return;
    askingToStop = true;
    if (Tell("Прервать операцию?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // This is a request: the command is still running when the call returns, so closing has to
        // wait for HandleMessage.
        engine.RequestStop();
        // An earlier wish to close is kept: if Close was confirmed and Escape is confirmed after
        // it, the window still closes.
        closeAfterCommand = closeAfterCommand || thenClose;
    }
    askingToStop = false;
}

bool MainDialog::OnSysCommand(win::Message& message) {
    // The mask clears the low four bits, so IDM_ABOUTBOX must have them clear as well or the item
    // would not be recognised.
    if ((message.wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
    OnAbout();
    return true;
}

bool MainDialog::OnQueryDragIcon(win::Message& message) {
    message.result = reinterpret_cast<LRESULT>(appIcon);
    return true;
}

bool MainDialog::OnPaint(win::Message&) {
    // Leaves before BeginPaint, so that an ordinary window still has its update region for the
    // default painting.
    if (!IsIconic()) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    // The background goes into the same device context before the icon, which would otherwise be
    // drawn over old pixels.
    Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc));
    POINT at = MinimisedIconPosition(ClientRect(), GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    DrawIcon(dc, at.x, at.y, appIcon);
    EndPaint(Handle(), &paint);
    return true;
}

// F1 runs the help command, as its menu item does.
void MainDialog::OnHelpKey() { Send(WM_COMMAND, IDM_HELP); }

bool MainDialog::OnSetCursor(win::Message& message) {
    // A paused command still counts as running, so the wait pointer stays through a pause.
    if (!progress.IsRunning()) return false;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // TRUE tells Windows that the pointer is set; without it, later handling of the message could
    // replace the hourglass.
    message.result = TRUE;
    return true;
}

LRESULT MainDialog::OnColumnClick(NMHDR* header) {
    // For this notification iSubItem holds the index of the clicked column.
    resultList.OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    return 0;
}

LRESULT MainDialog::OnGetDisplayInfo(NMHDR* header) {
    // The list asks for a cell when it needs it, and the answer is written into the structure it
    // sent.
    resultList.AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
    return 0;
}

LRESULT MainDialog::OnListCustomDraw(NMHDR* header) {
    // The result must be passed on, since it tells the list which further drawing stages to
    // report.
    return resultList.OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
}

LRESULT MainDialog::OnListFocusChanged(NMHDR*) {
    resultList.OnFocusChanged();
    return 0;
}

// Brings the member up to date at the click itself, so a command started next sees the new choice
// without a data exchange.
void MainDialog::OnSubdirectoriesClicked() {
    includeSubdirectories = subdirectoriesCheck.GetCheck();
    subdirectoriesCheck.SetCheck(includeSubdirectories);
}

// Enter (IDOK, in the directory field say) leaves the window open and runs no
// data exchange: the window closes only through IDCANCEL.
void MainDialog::OnOK() {}

// Without a data exchange.
void MainDialog::OnCancel() { win::Dialog::OnCancel(); }

void MainDialog::OnExit() { Send(WM_CLOSE); }

void MainDialog::OnAbout() { OpenAboutBox(); }

void MainDialog::OnShowHelp() { OpenHelp(); }

// Only OK changes the directory, in the member and the field alike.
void MainDialog::OnBrowse() {
    std::wstring chosen;
    // Starts from what the field shows now, which may have been typed since the member was last
    // set. On Cancel both stay as they were.
    if (!ChooseDirectory(ChooserStartPath(directoryEdit.GetWideText()), chosen)) return;
    ShowDirectory(std::move(chosen));
}

// Built anew at each opening, so both of its links start blue.
void MainDialog::OpenAboutBox() { AboutDialog(Handle()).DoModal(); }

void MainDialog::OpenHelp() { ShowHelp(Handle()); }

// Writes to chosen only after OK; on any other end it is left untouched.
bool MainDialog::ChooseDirectory(const std::wstring& start, std::wstring& chosen) {
    DirectoryChooser chooser(start, L"");
    if (chooser.DoModal() != IDOK) return false;
    chosen = chooser.GetPath();
    return true;
}

// GetKeyState gives the key's state as of the last message taken from the queue, not at this very
// moment, so it fits the message being handled.
SHORT MainDialog::KeyState(int virtualKey) const { return GetKeyState(virtualKey); }
