#include "ui/tolvaan_app.h"

#include "ui/main_dialog.h"

// The main window runs modally, and the program ends with it: nothing is
// left for the application's message loop.
bool TolvaanApp::InitInstance() {
    MainDialog dialog;
    dialog.DoModal();
    return false;
}
