#pragma once
// A real main dialog, created modeless by the test, whose file dialogs,
// message boxes and key state are answered by the test; and a real folder
// tree in the temporary folder.
#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "temp_tree.h"
#include "ui/main_dialog.h"
#include "win/list_view.h"

struct ShownMessage {
    std::string text;
    UINT type;
    std::string statusText;  // the "Статус" label while the box was open
};

// A path a file dialog or the folder chooser answers with: in the code
// page, or any wide path.
struct FileAnswer {
    std::wstring path;
    FileAnswer(const std::string& ansi);  // NOLINT: a path in the code page
    FileAnswer(std::wstring wide) : path(std::move(wide)) {}
};

class RecordingMainDialog : public MainDialog {
public:
    std::deque<FileAnswer> filesToOpen, filesToSave, listFiles;  // answers; empty: cancelled
    int openAsked = 0, saveAsked = 0, listAsked = 0;
    std::vector<ShownMessage> messages;
    std::deque<int> answers;  // for questions; IDYES once they run out
    std::map<int, SHORT> keys;
    int commandDuringMessages = 0;  // sent to the window while a box is open
    int aboutOpened = 0, helpOpened = 0, chooserOpened = 0;
    std::deque<FileAnswer> chosenDirectories;  // answers of the chooser; empty: cancelled
    std::vector<std::wstring> chooserStarts;   // where each opening of the chooser began

    // The spoil chord: Ctrl, Shift and Alt down (0xFF81, as GetKeyState
    // reports a held key), Caps Lock toggled on.
    void HoldSpoilChord() {
        const SHORT held = -127;
        keys = {{VK_CONTROL, held}, {VK_SHIFT, held}, {VK_MENU, held}, {VK_CAPITAL, 0x0001}};
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& m : messages) texts.push_back(m.text);
        return texts;
    }

protected:
    std::wstring AskFileToOpen() override { return Next(filesToOpen, openAsked); }
    std::wstring AskFileToSave() override { return Next(filesToSave, saveAsked); }
    std::wstring AskListFile() override { return Next(listFiles, listAsked); }
    int ShowMessage(const std::string& text, UINT type) override {
        char status[512] = "";
        GetDlgItemTextA(Handle(), IDC_STATUS_TEXT, status, sizeof(status));
        messages.push_back({text, type, status});
        if (commandDuringMessages) SendMessageA(Handle(), WM_COMMAND, commandDuringMessages, 0);
        if ((type & MB_TYPEMASK) != MB_YESNO) return IDOK;
        if (answers.empty()) return IDYES;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void OpenAboutBox() override { ++aboutOpened; }
    void OpenHelp() override { ++helpOpened; }
    bool ChooseDirectory(const std::wstring& start, std::wstring& chosen) override {
        ++chooserOpened;
        chooserStarts.push_back(start);
        if (chosenDirectories.empty()) return false;
        chosen = chosenDirectories.front().path;
        chosenDirectories.pop_front();
        return true;
    }
    SHORT KeyState(int virtualKey) const override {
        auto found = keys.find(virtualKey);
        return found == keys.end() ? SHORT(0) : found->second;
    }

private:
    static std::wstring Next(std::deque<FileAnswer>& queue, int& asked) {
        ++asked;
        if (queue.empty()) return {};
        std::wstring answer = queue.front().path;
        queue.pop_front();
        return answer;
    }
};

// The main window as the tests make it, modal or modeless: a modeless
// window goes before the dialog's members.
using TestMainDialog = win::Modeless<RecordingMainDialog>;

// Reading the window through its controls.
std::string TextOf(HWND window);
std::string ItemText(const MainDialog& dialog, int id);
bool IsItemEnabled(const MainDialog& dialog, int id);
bool IsChecked(const MainDialog& dialog, int id);
void Command(const MainDialog& dialog, int id);
void SetDirectory(const MainDialog& dialog, const std::string& text);
// The directory typed into its field, then Save, the file dialog answering
// with `file`.
void SaveThroughWindow(RecordingMainDialog& dialog, const std::string& directory, const FileAnswer& file);

struct ListRow {
    std::string shortName, longName, directory;
    int image;
    std::string reason = {};
    bool operator==(const ListRow& other) const {
        return shortName == other.shortName && longName == other.longName && directory == other.directory &&
               image == other.image && reason == other.reason;
    }
};
std::vector<ListRow> ListRows(const MainDialog& dialog);
// The same read wide: the list's texts exactly, whatever the code page holds.
struct WideRow {
    std::wstring shortName, longName, directory, reason;
    bool operator==(const WideRow& other) const {
        return shortName == other.shortName && longName == other.longName && directory == other.directory &&
               reason == other.reason;
    }
};
std::vector<WideRow> WideListRows(const MainDialog& dialog);
std::wstring WideItemText(const MainDialog& dialog, int id);
// A click on a column's header, as the mouse makes it; and the header's arrow.
void ClickHeader(const MainDialog& dialog, int column);
win::SortMark SortMarkOf(const MainDialog& dialog, int column);

using support::TempFolder;

// The sample tree: one long-named folder with a long-named file inside,
// one long Cyrillic file name and two 8.3 names that are not recorded.
void MakeSampleTree(const TempFolder& folder);
// An empty file at a path that only the wide API can name; false when it
// cannot be made.
bool MakeWideFile(const std::wstring& path);
