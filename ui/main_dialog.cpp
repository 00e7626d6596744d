#include "ui/main_dialog.h"

#include <initializer_list>
#include <utility>

#include "folder/folder_dialog.h"
#include "res/resource.h"
#include "ui/about_dialog.h"
#include "ui/help.h"
#include "win/menu.h"

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

bool IsHeld(SHORT state) { return (state & 0x8000) != 0; }

}  // namespace

POINT MinimisedIconPosition(const RECT& client, int iconWidth, int iconHeight) {
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    return {(width - iconWidth + 1) / 2, (height - iconHeight + 1) / 2};
}

const win::MessageHandler<MainDialog> MainDialog::messageMap[] = {
    win::OnMessage(WM_SYSCOMMAND, &MainDialog::OnSysCommand),
    win::OnMessage(WM_QUERYDRAGICON, &MainDialog::OnQueryDragIcon),
    win::OnNotify(IDC_RESULT_LIST, LVN_COLUMNCLICK, &MainDialog::OnColumnClick),
    win::OnMessage(WM_PAINT, &MainDialog::OnPaint),
    win::OnCommand(IDM_EXIT, &MainDialog::OnExit),
    win::OnCommand(IDM_ABOUTBOX, &MainDialog::OnAbout),
    win::OnCommand(IDC_SAVE, &MainDialog::OnSave),
    win::OnCommand(IDC_LOAD, &MainDialog::OnLoad),
    win::OnCommand(IDC_RESTORE, &MainDialog::OnRestore),
    win::OnCommand(IDM_NEW, &MainDialog::OnNew),
    win::OnCommand(IDC_BROWSE, &MainDialog::OnBrowse),
    win::OnCommand(IDC_SUBDIRECTORIES, &MainDialog::OnSubdirectoriesClicked),
    win::OnCommand(IDM_HELP, &MainDialog::OnShowHelp),
    // Accelerator keys arrive with the notification code 1.
    win::OnCommand(IDM_NEW, &MainDialog::OnNew, 1),
    win::OnCommand(IDC_SAVE, &MainDialog::OnSave, 1),
    win::OnCommand(IDC_LOAD, &MainDialog::OnLoad, 1),
    win::OnCommand(IDC_RESTORE, &MainDialog::OnRestore, 1),
    win::OnMessage(WM_HELP, &MainDialog::OnHelpInfo),
    win::OnNotify(IDC_RESULT_LIST, LVN_GETDISPINFOA, &MainDialog::OnGetDisplayInfo),
    win::OnMessage(WM_SETCURSOR, &MainDialog::OnSetCursor),
};

MainDialog::MainDialog() : win::Dialog(IDD_MAIN) {
    appIcon = LoadIconA(Module(), MAKEINTRESOURCEA(IDI_TOLVAAN));
}

// The window goes before the image list its result list shows.
MainDialog::~MainDialog() {
    if (Handle() && !IsModal()) EndDialog(IDCANCEL);
}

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
    CreateImageLists();
    resultList.ShowEntriesOf(engine);
    resultList.CreateColumns(rowImages->Handle());
    SetUpIconButtons();
    shortcuts.Attach(Handle(), IDR_MAIN_ACCELERATORS);
    return true;
}

void MainDialog::AddSystemMenuItem() {
    win::Menu systemMenu = win::Menu::SystemMenuOf(Handle());
    if (!systemMenu.Handle()) return;
    char text[256] = "";
    if (LoadStringA(Module(), IDS_ABOUTBOX, text, sizeof(text)) <= 0 || text[0] == '\0') return;
    systemMenu.AppendSeparator();
    systemMenu.AppendString(IDM_ABOUTBOX, text);
}

void MainDialog::CreateImageLists() {
    rowImages = std::make_unique<win::ImageList>(16, 16, ILC_MASK, 4, 4);
    for (int icon : {IDI_LOAD, IDI_SAVE, IDI_FILE_FAILED, IDI_DIR_FAILED})
        rowImages->AddIcon(LoadIconA(Module(), MAKEINTRESOURCEA(icon)));
}

void MainDialog::SetUpIconButtons() {
    using Look = kit::IconButton::Look;
    saveButton.SetUp(IDI_SAVE, "Сохранить каталог", Look::Link);
    restoreButton.SetUp(IDI_RESTORE, "Восстановить каталог", Look::Link);
    browseButton.SetUp(IDI_BROWSE, "Выбрать каталог", Look::Flat);
    loadButton.SetUp(IDI_LOAD, "Выбрать файл", Look::Flat);
}

// While a command runs, the window takes no other command: the engine's
// work dispatches pending messages, and a box it shows runs a message loop.
bool MainDialog::HandleMessage(win::Message& message) {
    bool isCommand = message.id == WM_COMMAND || message.id == WM_SYSCOMMAND || message.id == WM_HELP;
    if (commandRunning && isCommand) return true;
    // Exit closes the window through IDCANCEL, which must get through.
    if (message.id != WM_COMMAND || LOWORD(message.wParam) == IDM_EXIT)
        return win::Dispatch(*this, messageMap, message);
    commandRunning = true;
    bool handled = win::Dispatch(*this, messageMap, message);
    commandRunning = false;
    return handled;
}

bool MainDialog::OnSysCommand(win::Message& message) {
    if ((message.wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
    OnAbout();
    return true;
}

bool MainDialog::OnQueryDragIcon(win::Message& message) {
    message.result = reinterpret_cast<LRESULT>(appIcon);
    return true;
}

bool MainDialog::OnPaint(win::Message&) {
    if (!IsIconic()) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc));
    POINT at = MinimisedIconPosition(ClientRect(), GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    DrawIcon(dc, at.x, at.y, appIcon);
    EndPaint(Handle(), &paint);
    return true;
}

// F1 alone asks for help; with Shift, Control or Alt it does nothing.
bool MainDialog::OnHelpInfo(win::Message& message) {
    message.result = TRUE;
    if (IsHeld(KeyState(VK_SHIFT)) || IsHeld(KeyState(VK_CONTROL)) || IsHeld(KeyState(VK_MENU))) return true;
    Send(WM_COMMAND, IDM_HELP);
    return true;
}

bool MainDialog::OnSetCursor(win::Message& message) {
    if (!progress.IsRunning()) return false;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    message.result = TRUE;
    return true;
}

LRESULT MainDialog::OnColumnClick(NMHDR* header) {
    resultList.OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    return 0;
}

LRESULT MainDialog::OnGetDisplayInfo(NMHDR* header) {
    resultList.AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOA*>(header));
    return 0;
}

void MainDialog::OnSubdirectoriesClicked() {
    includeSubdirectories = subdirectoriesCheck.GetCheck();
    subdirectoriesCheck.SetCheck(includeSubdirectories);
}

void MainDialog::OnOK() {}

void MainDialog::OnCancel() { win::Dialog::OnCancel(); }

void MainDialog::OnExit() { Send(WM_CLOSE); }

void MainDialog::OnAbout() { OpenAboutBox(); }

void MainDialog::OnShowHelp() { OpenHelp(); }

// The chooser always opens on drive C:; only OK changes the directory, in the
// member and the field alike.
void MainDialog::OnBrowse() {
    std::string chosen;
    if (!ChooseDirectory(chosen)) return;
    ShowDirectory(std::move(chosen));
}

// Built anew at each opening, so both of its links start blue.
void MainDialog::OpenAboutBox() { AboutDialog(Handle()).DoModal(); }

void MainDialog::OpenHelp() { ShowHelp(Handle()); }

bool MainDialog::ChooseDirectory(std::string& chosen) {
    FolderDialog chooser("c:\\", "");
    chooser.showHelp = ShowHelp;
    if (chooser.DoModal() != IDOK) return false;
    chosen = chooser.GetPath();
    return true;
}

SHORT MainDialog::KeyState(int virtualKey) const { return GetKeyState(virtualKey); }
