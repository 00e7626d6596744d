/*
 * Loads both pointers from the executable's resources; LoadCursorA shares them, so they need no
 * destroying.
 */
#include "ui/link_cursors.h"

#include "res/icon_ids.h"

kit::LinkCursors ProgramLinkCursors() {
    HINSTANCE module = GetModuleHandleA(nullptr);
    return {LoadCursorA(module, MAKEINTRESOURCEA(IDC_LINK_HAND)), LoadCursorA(module, MAKEINTRESOURCEA(IDC_LINK_NO))};
}
