#pragma once
// The About box opened in-process with a shell and a help command that only
// record what they are asked, and small readers of what the box shows.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/about_dialog.h"

class RecordingShell : public kit::LinkShell {
public:
    INT_PTR Open(HWND, const std::string& target, int showCommand) override {
        opened.push_back(target);
        showCommands.push_back(showCommand);
        return result;
    }
    void Beep() override { ++beeps; }
    void ShowError(HWND, const std::string& text) override { errors.push_back(text); }

    INT_PTR result = 42;  // above 32: the shell opened it
    std::vector<std::string> opened;
    std::vector<int> showCommands;
    int beeps = 0;
    std::vector<std::string> errors;
};

struct AboutBox {
    explicit AboutBox(HWND owner = nullptr) : box(owner) {
        box.UseShell(shell);
        box.showHelp = [this](HWND helpOwner) { helpRequests.push_back(helpOwner); };
    }
    HWND Item(int id) const { return GetDlgItem(box.Handle(), id); }

    RecordingShell shell;
    AboutDialog box;
    std::vector<HWND> helpRequests;
};

std::string TextOf(HWND window);
std::string ClassOf(HWND window);
// The text colour the box gives a static control, as drawing asks for it.
COLORREF TextColourOf(HWND box, HWND control);
void Click(HWND window);
// The tooltip text shown for a tool window, from any tooltip of this thread.
std::string ToolTipTextFor(HWND owner, HWND tool);
