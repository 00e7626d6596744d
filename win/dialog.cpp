/*
 * Runs a dialog window on behalf of a C++ object, modal or modeless. The object's address travels
 * through the creation parameter to WM_INITDIALOG, where DialogProc stores it in DWLP_USER; later
 * messages find the object there. Route offers a message first to the control it concerns, then to
 * HandleMessage, and a command at last to OnOK or OnCancel. The hwnd and modal members decide how
 * the dialog ends, and a null hwnd means that no window is left to act on.
 */
#include "win/dialog.h"

#include "win/reflect.h"

namespace win {

namespace {

HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

// Messages whose result a dialog procedure returns itself instead of through
// DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

}  // namespace

// A modeless window still here was made by an object that is no Modeless:
// its derived members are gone already, so it at least stops reaching them.
Dialog::~Dialog() {
    if (!modal) DestroyModeless();
}

INT_PTR Dialog::DoModal() {
    modal = true;
    result = DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(templateId), parent, DialogProc,
                             reinterpret_cast<LPARAM>(this));
    // The system has destroyed the window by now, so the stale handle must not stay for later
    // calls.
    hwnd = nullptr;
    return result;
}

bool Dialog::Create() {
    modal = false;
    HWND created = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(templateId), parent, DialogProc,
                                      reinterpret_cast<LPARAM>(this));
    return created != nullptr;
}

void Dialog::EndDialog(INT_PTR code) {
    result = code;
    // The code is stored even without a window, so Result() gives it in either case.
    if (!hwnd) return;
    if (modal)
        ::EndDialog(hwnd, code);
    else
        DestroyModeless();
}

void Dialog::DestroyModeless() {
    if (!hwnd) return;
    HWND window = hwnd;
    hwnd = nullptr;
    // DestroyWindow sends more messages, WM_DESTROY among them. With the pointer cleared first,
    // DialogProc ignores them and no handler runs on an object that may be half destroyed.
    SetWindowLongPtrA(window, DWLP_USER, 0);
    DestroyWindow(window);
}

void Dialog::UpdateData(bool fromControls) {
    DataExchange exchange(hwnd, fromControls);
    DoDataExchange(exchange);
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    // The controls must be read before EndDialog, which destroys a modeless window at once.
    UpdateData(true);
    EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::HandleMessage(Message&) { return false; }

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        self->hwnd = window;
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    }
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG has stored the pointer, and
    // others after DestroyModeless has cleared it.
    if (!self) return FALSE;
    // No C++ exception may unwind through the system's code.
    try {
        return self->Route(message, wParam, lParam);
    } catch (...) {
        MessageBeep(MB_ICONHAND);
        return FALSE;
    }
}

INT_PTR Dialog::Route(UINT message, WPARAM wParam, LPARAM lParam) {
    // This message goes to OnInitDialog alone; HandleMessage does not see it.
    if (message == WM_INITDIALOG) return OnInitDialog() ? TRUE : FALSE;

    LRESULT reflected = 0;
    if (ReflectToControl(message, wParam, lParam, reflected)) {
        if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(reflected);
        // Other results must go through DWLP_MSGRESULT, because the TRUE returned here only says
        // that the message was handled.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, reflected);
        return TRUE;
    }

    Message m{message, wParam, lParam};
    bool handled = HandleMessage(m);
    // The message map comes first, so a derived class can take IDOK or IDCANCEL before the
    // defaults do.
    if (!handled && message == WM_COMMAND) handled = RouteCommand(wParam, lParam);
    if (!handled) return FALSE;
    if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(m.result);
    // A handler may have ended a modeless dialog, which leaves hwnd null.
    if (hwnd) SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, m.result);
    return TRUE;
}

bool Dialog::RouteCommand(WPARAM wParam, LPARAM lParam) {
    if (!IsCommand(wParam, lParam)) return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    default:
        return false;
    }
}

// Owner drawing and colours go to the control itself, found by the handle
// the message names; a control that does not answer leaves them to us.
bool Dialog::ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& reflected) {
    HWND control = nullptr;
    // A wParam of 0 means that a menu item is to be drawn, and hwndItem is then a menu's handle,
    // not a window's.
    if (message == WM_DRAWITEM && wParam != 0)
        control = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN)
        control = reinterpret_cast<HWND>(lParam);
    if (!control || control == hwnd) return false;
    reflected = SendMessageA(control, ReflectedMessage(message), wParam, lParam);
    // Zero counts as no answer, so a control must return something nonzero, such as a brush, to
    // keep the message from the dialog.
    return reflected != 0;
}

}  // namespace win
