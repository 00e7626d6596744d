/*
 * Asks the list view itself through window messages, so the answers come from the control and not
 * from the program's own data.
 */
#include "list_cells.h"

#include <commctrl.h>

#include <vector>

#include "win/code_page.h"

namespace support {

std::wstring ListCellText(HWND list, int item, int subItem) {
    // Room for 1023 characters and the terminator; longer text is cut.
    std::vector<wchar_t> buffer(1024, L'\0');
    LVITEMW request{};
    request.iSubItem = subItem;
    request.pszText = buffer.data();
    request.cchTextMax = static_cast<int>(buffer.size());
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
    // Follows the request's pointer instead of the buffer, in case the control has changed it.
    return request.pszText ? std::wstring(request.pszText) : std::wstring();
}

std::string ListCellAnsiText(HWND list, int item, int subItem) {
    return win::ToShownAnsi(ListCellText(list, item, subItem));
}

int ListRowImage(HWND list, int item) {
    LVITEMA request{};
    request.mask = LVIF_IMAGE;
    request.iItem = item;
    if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&request))) return -1;
    return request.iImage;
}

}  // namespace support
