// "Файл → Сохранить список...": the result list as a text file, in the
// list's current order. Like every command it is refused while another runs.
#include "engine/file_system.h"
#include "ui/list_export.h"
#include "ui/main_dialog.h"
#include "win/code_page.h"
#include "win/file_dialog.h"

namespace {

const wchar_t kListFilter[] = L"Текстовые файлы (*.txt)|*.txt||";
const wchar_t kListExtension[] = L"*.txt";

}  // namespace

// The path is the wide one as chosen: the list is written with it as it is.
std::wstring MainDialog::AskListFile() {
    return win::AskFileName(Handle(), {false, kListFilter, kListExtension,
                                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR});
}

void MainDialog::OnSaveList() {
    const std::wstring path = AskListFile();
    if (path.empty()) return;
    const std::string shown = "'" + win::ToShownAnsi(path) + "'";
    if (DWORD error = WriteListFile(path, ListExportText(resultList))) {
        Tell("Список не сохранён в файл " + shown + ":\n" + fs::DescribeError(error), MB_ICONWARNING);
        return;
    }
    Tell("Список сохранён в файл " + shown, MB_ICONINFORMATION);
}
