/*
 * Drives the real window through a full round trip of save, load, spoil and restore, and through a
 * save blocked by another handle on the file. Each step relies on the state the one before it
 * left, so the order matters. Save is shared with the screenshot run and therefore returns its
 * result instead of checking it.
 */
#include <string>

#include "cases.h"
#include "checks.h"
#include "program_texts.h"
#include "temp_tree.h"
#include "work_tree.h"

// The name is typed without its extension: the dialog adds ".bkp".
bool Save(WindowDriver& driver, const Work& work) {
    driver.SetText(1000, work.tree);
    driver.Click(1005);
    // Cuts the last four characters, so "names.bkp" is typed as "names"; the backup path must end
    // in a four-character extension.
    std::string typed = work.backup.substr(0, work.backup.size() - 4);
    // The chain stops at the first box that fails to come, so no time is spent waiting for the
    // later ones.
    return driver.ChooseFile(typed) && driver.Answer(kConfirmSave, IDYES) && driver.Answer(kSaved, IDOK);
}

void RunCommandFlow(WindowDriver& driver) {
    Work work;
    Check(driver.Caption() == "Tolvaan", "caption at start");
    Check(driver.Text(1000) == "c:\\", "directory at start");

    Check(Save(driver, work), "save: file dialog and boxes, last box: " + driver.LastBoxText());
    Check(driver.Caption() == "Tolvaan - '" + work.backup + "'", "caption after save: " + driver.Caption());
    // Three rows are the one folder and two files of the counters below.
    Check(driver.ListCount() == 3, "rows after save");
    Check(driver.Text(1004) == "Сохранено 1 каталогов и 2 файлов", "counters after save: " + driver.Text(1004));
    std::string written = support::ReadWholeFile(work.backup);
    Check(written.find("Another Long File.txt") != std::string::npos && written.find("Отчёт за год.txt") != std::string::npos,
          "backup file holds the long names");

    driver.SendCommand(32772);  // New
    Check(driver.Caption() == "Tolvaan", "caption after New");
    Check(driver.ListCount() == 0, "rows after New");

    driver.Click(1006);
    Check(driver.ChooseFile(work.backup) && driver.Answer(kLoaded, IDOK), "load: " + driver.LastBoxText());
    Check(driver.Text(1000) == work.tree, "directory after load: " + driver.Text(1000));
    // Rows count from 0, so row 2 is the last of three; column 1 holds the long name.
    Check(driver.ListCount() == 3 && driver.ListCell(2, 1) == "Long Folder Name",
          "the file's first entry is the bottom row: " + driver.ListCell(2, 1));

    // The same button restores when the chord is not held. The chord is released before the result
    // is checked, so the keys come up whether or not the warning appeared.
    driver.HoldSpoilChord(true);
    driver.Click(1008);
    bool warned = driver.Answer(kSpoilWarning, IDOK);
    driver.HoldSpoilChord(false);
    Check(warned, "spoil warning, got: " + driver.LastBoxText());
    Check(warned && driver.Answer(kConfirmSpoil, IDYES) && driver.Answer(kSpoiled, IDOK), "spoil boxes");
    Check(work.HasNoLongNames(), "the spoil left short names only");

    driver.Click(1008);
    Check(driver.Answer(kConfirmRestore, IDYES) && driver.Answer(kRestored, IDOK),
          "restore boxes, got: " + driver.LastBoxText());
    Check(work.HasLongNames(), "the restore put the long names back");
    // After a restore the list holds the failures, so an empty one means that every item got its
    // name back.
    Check(driver.ListCount() == 0, "no restore failed");
    Check(driver.Text(1004) == "Восстановлено 1 (из 1) каталогов и 2 (из 2) файлов, уже на месте 0",
          "counters: " + driver.Text(1004));

    // The caption still names the loaded file at this point, so the bare program name proves that
    // New ran.
    driver.PressControlKey('N');
    Check(driver.Caption() == "Tolvaan", "Ctrl+N runs New: " + driver.Caption());
}

// A second save of the open file while another program holds it open
// without sharing, so that the new file cannot take its place: the write
// error, then the word that the file is unchanged, and the file as the
// first save left it.
void RunLockedFileSave(WindowDriver& driver) {
    Work work;
    Check(Save(driver, work), "first save, last box: " + driver.LastBoxText());
    const std::string old = support::ReadWholeFile(work.backup);
    // Share mode 0 refuses every other open until CloseHandle, so the old contents are read before
    // this line and compared only after the release.
    HANDLE held = CreateFileA(work.backup.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Check(held != INVALID_HANDLE_VALUE, "the old file is held open");
    // The file is already open in the program, so no file dialog comes this time, only the
    // question.
    driver.Click(1005);
    Check(driver.Answer(kConfirmSave, IDYES), "save question, got: " + driver.LastBoxText());
    HWND error = driver.WaitForBox(kBoxCaption);
    const std::string errorText = error ? WindowDriver::BoxText(error) : "";
    // rfind with position 0 tests the beginning only; whatever follows the path is not compared.
    Check(errorText.rfind("Ошибка при записи в файл.\n" + work.backup + "\n", 0) == 0, "write error: " + errorText);
    if (error) WindowDriver::PressKey(error, VK_RETURN);
    Check(!error || WindowDriver::WaitUntilGone(error), "the write error closed");
    // The first box must be gone by now, because this wait goes by owner and not by caption.
    HWND warning = WindowDriver::WaitForBoxOf(driver.Main());
    const std::string warningText = warning ? WindowDriver::BoxText(warning) : "";
    Check(warningText == "Сохранение не выполнено. Файл '" + work.backup + "' не изменён",
          "the save ends with a warning: " + warningText);
    if (warning) WindowDriver::PressKey(warning, VK_RETURN);
    CloseHandle(held);
    Check(support::ReadWholeFile(work.backup) == old, "the old file is as it was");
    Check(GetFileAttributesA((work.backup + ".~new").c_str()) == INVALID_FILE_ATTRIBUTES &&
              GetFileAttributesA((work.backup + ".~bak").c_str()) == INVALID_FILE_ATTRIBUTES,
          "no temporary file is left");
}
