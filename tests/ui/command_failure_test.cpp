// A command whose handler fails with an exception: the user is told, and the
// window keeps working in a state that agrees with the files on disk.
#include <doctest.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "main_window_fixture.h"
#include "program_texts.h"

namespace {

// Shown for std::bad_alloc; the text below is for another exception. The tests compare them to see
// that the two are told apart.
const char kNoMemory[] = "Команда не выполнена: недостаточно памяти.";
const char kInternalError[] = "Команда не выполнена: внутренняя ошибка.";

// Where the window fails once: asking for a file, or at the first entry
// the engine reports while loading, saving or renaming.
enum class FailAt { Nowhere, AskOpen, AskSave, Loaded, Scanned, Renamed };

// Throws once at the chosen point, before the base class gets the call, so the window does not
// handle the entry or question that failed. A test sets failAt and outOfMemory before it sends the
// command.
class FailingMainDialog : public RecordingMainDialog {
public:
    FailAt failAt = FailAt::Nowhere;
    bool outOfMemory = true;  // std::bad_alloc, or another exception

    void OnEntryLoaded(const std::string& longName, const std::string& shortName, const std::string& directory,
                       bool isFile) override {
        FailHere(FailAt::Loaded);
        RecordingMainDialog::OnEntryLoaded(longName, shortName, directory, isFile);
    }
    void OnFileScanned(const std::string& longName, const std::string& shortName, const std::string& directory,
                       const std::string& fullPath, bool recorded) override {
        // A file the engine could not record does not set off the failure, so it falls in a save
        // that has already recorded something.
        if (recorded) FailHere(FailAt::Scanned);
        RecordingMainDialog::OnFileScanned(longName, shortName, directory, fullPath, recorded);
    }
    void OnRenameResult(const std::string& longName, const std::string& shortName, const std::string& directory,
                        bool succeeded, bool isFile) override {
        FailHere(FailAt::Renamed);
        RecordingMainDialog::OnRenameResult(longName, shortName, directory, succeeded, isFile);
    }

protected:
    std::wstring AskFileToOpen() override {
        FailHere(FailAt::AskOpen);
        return RecordingMainDialog::AskFileToOpen();
    }
    std::wstring AskFileToSave() override {
        FailHere(FailAt::AskSave);
        return RecordingMainDialog::AskFileToSave();
    }

private:
    void FailHere(FailAt here) {
        if (failAt != here) return;
        // Disarmed before the throw, since nothing after it runs. Otherwise the next command,
        // which the tests expect to work, would fail as well.
        failAt = FailAt::Nowhere;
        if (outOfMemory) throw std::bad_alloc();
        throw std::runtime_error("a fault of the window");
    }
};

using TestFailingDialog = win::Modeless<FailingMainDialog>;

// True only if all four controls are enabled, so a false result means at least one is disabled,
// not necessarily all.
bool InputsEnabled(const MainDialog& dialog) {
    for (int id : {IDC_DIRECTORY, IDC_SUBDIRECTORIES, IDC_BROWSE, IDC_LOAD})
        if (!IsItemEnabled(dialog, id)) return false;
    return true;
}

// Counts lines that begin with "Dir" or "File" and a tab, the first line included. In
// "Dir\tx\nFile\ty" the line starts are 0 and 6, which gives 2.
int EntryLines(const std::string& bytes) {
    int lines = 0;
    for (std::size_t at = 0; at < bytes.size(); at = bytes.find('\n', at) + 1) {
        if (bytes.compare(at, 4, "Dir\t") == 0 || bytes.compare(at, 5, "File\t") == 0) ++lines;
        // Needed to end the loop: with no newline left, find returns npos, and npos + 1 wraps to
        // 0, so the count would start over forever.
        if (bytes.find('\n', at) == std::string::npos) break;
    }
    return lines;
}

bool Shown(const RecordingMainDialog& dialog, const std::string& text) {
    std::vector<std::string> texts = dialog.MessageTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_CASE("a file dialog that fails is said so, and the next Load and Save run") {
    struct Case {
        FailAt failAt;
        bool outOfMemory;
        const char* told;
    } cases[] = {
        {FailAt::AskOpen, true, kNoMemory},
        {FailAt::AskOpen, false, kInternalError},
        {FailAt::AskSave, true, kNoMemory},
    };
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.failAt));
        CAPTURE(c.outOfMemory);
        TempFolder folder;
        MakeSampleTree(folder);
        TestFailingDialog dialog;
        REQUIRE(dialog.Create());
        SetDirectory(dialog, folder / "tree");
        dialog.failAt = c.failAt;
        dialog.outOfMemory = c.outOfMemory;
        Command(dialog, c.failAt == FailAt::AskSave ? IDC_SAVE : IDC_LOAD);
        // The list must hold this one message for Save too: the file is asked for before the save
        // is confirmed, so a failure there comes ahead of kConfirmSave.
        CHECK(dialog.MessageTexts() == std::vector<std::string>{c.told});
        CHECK(dialog.messages.back().type == MB_ICONERROR);

        dialog.messages.clear();
        Command(dialog, IDC_LOAD);  // cancelled
        // An asking that threw never reached the recording base class, so only the cancelled one
        // counts, even where the first Load failed.
        CHECK(dialog.openAsked == 1);
        SaveThroughWindow(dialog, folder / "tree", folder / "names.bkp");
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave, kSaved});
        CHECK(EntryLines(folder.ReadFile("names.bkp")) == 3);
    }
}

TEST_CASE("a command that fails in the middle leaves the window as the files on disk are") {
    // doctest runs the case from the top for each subcase, so every one gets a new folder, sample
    // tree and backup of 3 entries.
    TempFolder folder;
    MakeSampleTree(folder);
    const std::string backup = folder / "names.bkp";
    {
        TestMainDialog saver;
        REQUIRE(saver.Create());
        SaveThroughWindow(saver, folder / "tree", backup);
        REQUIRE(EntryLines(folder.ReadFile("names.bkp")) == 3);
    }
    const std::string openCaption = "Tolvaan - '" + backup + "'";

    SUBCASE("a load: nothing open, as after New") {
        TestFailingDialog dialog;
        REQUIRE(dialog.Create());
        dialog.failAt = FailAt::Loaded;
        dialog.filesToOpen = {backup};
        Command(dialog, IDC_LOAD);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kNoMemory});
        CHECK(TextOf(dialog.Handle()) == "Tolvaan");
        CHECK(InputsEnabled(dialog));
        CHECK(ListRows(dialog).empty());
        CHECK(ItemText(dialog, IDC_DIRECTORY) == "c:\\");
        // The next load runs and shows the file.
        dialog.filesToOpen = {backup};
        // The same window is used again: the failure disarmed itself, and all 3 entries must now
        // arrive.
        Command(dialog, IDC_LOAD);
        CHECK(Shown(dialog, kLoaded));
        CHECK(ListRows(dialog).size() == 3);
    }
    SUBCASE("a first save: nothing open, and the next Save asks for a file") {
        TestFailingDialog dialog;
        REQUIRE(dialog.Create());
        SetDirectory(dialog, folder / "tree");
        dialog.failAt = FailAt::Scanned;
        dialog.filesToSave = {folder / "other.bkp"};
        Command(dialog, IDC_SAVE);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave, kNoMemory});
        CHECK(TextOf(dialog.Handle()) == "Tolvaan");
        CHECK(InputsEnabled(dialog));
        CHECK(ListRows(dialog).empty());
        // Set again so that the second save does not depend on what the failed one left in the
        // field.
        SetDirectory(dialog, folder / "tree");
        Command(dialog, IDC_SAVE);
        // Asking a second time shows that the failed save left no file open; a save with an open
        // file writes without asking.
        CHECK(dialog.saveAsked == 2);
    }
    SUBCASE("a save over the open file: the window shows what the file holds now") {
        TestFailingDialog dialog;
        REQUIRE(dialog.Create());
        dialog.filesToOpen = {backup};
        Command(dialog, IDC_LOAD);
        dialog.messages.clear();
        // Armed only after the load, so that the window has a file open when the save fails.
        dialog.failAt = FailAt::Scanned;
        Command(dialog, IDC_SAVE);
        CHECK(dialog.messages.back().text == kNoMemory);
        CHECK(TextOf(dialog.Handle()) == openCaption);
        // The number is read from the disk and not fixed, because a save that breaks off need not
        // leave all 3 entries. What matters is that the list, the engine and the file agree.
        const int onDisk = EntryLines(folder.ReadFile("names.bkp"));
        CHECK(static_cast<int>(ListRows(dialog).size()) == onDisk);
        CHECK(dialog.Engine().GetDirCount() + dialog.Engine().GetFileCount() == onDisk);
        // Still open: the next save writes it without asking.
        dialog.messages.clear();
        Command(dialog, IDC_SAVE);
        // Counted since the window was created, so it covers the failed save as well: neither
        // asked for a file.
        CHECK(dialog.saveAsked == 0);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmSave, kSaved});
        CHECK(EntryLines(folder.ReadFile("names.bkp")) == 3);
    }
    SUBCASE("a restore: the file stays open with what was done, and the next restore runs") {
        TestFailingDialog dialog;
        REQUIRE(dialog.Create());
        // Works although no name has to change, because the engine reports items that are already
        // in place too.
        dialog.failAt = FailAt::Renamed;
        dialog.outOfMemory = false;
        dialog.filesToOpen = {backup};
        Command(dialog, IDC_RESTORE);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore, kInternalError});
        CHECK(TextOf(dialog.Handle()) == openCaption);
        // Inputs stay disabled while a file is open, unlike after the failed load, which leaves
        // none open.
        CHECK_FALSE(InputsEnabled(dialog));
        dialog.messages.clear();
        Command(dialog, IDC_RESTORE);
        CHECK(dialog.MessageTexts() == std::vector<std::string>{kConfirmRestore, kRestored});
        // No spoil ran here, so the 1 directory and 2 files had their names from the start: 0
        // restored, 3 in place.
        CHECK(ItemText(dialog, IDC_STATUS_TEXT) == "Восстановлено 0 (из 1) каталогов и 0 (из 2) файлов, уже на месте 3");
    }
}
