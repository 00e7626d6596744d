#include "ui/tolvaan_app.h"

#include "ui/main_dialog.h"

bool TolvaanApp::InitInstance() {
    MainDialog dialog;
    dialog.DoModal();
    return false;
}
