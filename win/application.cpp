#include "win/application.h"

#include <commctrl.h>

namespace win {

int Application::Run() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    InitInstance();
    return 0;
}

}  // namespace win
