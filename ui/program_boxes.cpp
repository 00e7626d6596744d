#include "ui/program_boxes.h"

#include "win/message_box.h"

namespace {

const char kCaption[] = "Внимание";

}  // namespace

int ShowProgramBox(HWND owner, const std::string& text, UINT type) {
    return win::ShowMessageBox(owner, text, kCaption, type);
}
