// What the window shows of the engine's work: the two status labels, the
// restore counters and the rows of the result list.
#include "ui/main_dialog.h"

#include <string>
#include <utility>

namespace {

std::string Quoted(const char* kind, const std::string& what) { return std::string(kind) + ": '" + what + "'"; }

const char* KindOf(bool isFile) { return isFile ? "Файл" : "Каталог"; }

}  // namespace

// While a command runs, the progress puts the text into the label when it
// repaints it.
void MainDialog::ShowLabelText(const win::StaticText& label, const std::string& text) const {
    if (!progress.HoldsLabelTexts()) label.SetText(text);
}

void MainDialog::ShowStatusLine(std::string text) {
    statusLine = std::move(text);
    ShowLabelText(statusLineLabel, statusLine);
}

void MainDialog::ShowStatusText(std::string text) {
    statusText = std::move(text);
    ShowLabelText(statusTextLabel, statusText);
}

std::string MainDialog::SavedCounters() const {
    return "Сохранено " + std::to_string(engine.GetDirCount()) + " каталогов и " +
           std::to_string(engine.GetFileCount()) + " файлов";
}

std::string MainDialog::LoadedCounters() const {
    return "Загружено " + std::to_string(engine.GetDirCount()) + " каталогов и " +
           std::to_string(engine.GetFileCount()) + " файлов";
}

std::string MainDialog::RestoredCounters() const {
    return "Восстановлено " + std::to_string(restoredDirectories) + " (из " +
           std::to_string(engine.GetDirCount()) + ") каталогов и " + std::to_string(restoredFiles) + " (из " +
           std::to_string(engine.GetFileCount()) + ") файлов";
}

void MainDialog::OnScanStarted() {
    restoredFiles = 0;
    restoredDirectories = 0;
    resultList.Clear();
    progress.Tick();
}

void MainDialog::ShowScanned(const std::string& longName, const std::string& shortName,
                             const std::string& directory, const std::string& fullPath, bool recorded,
                             bool isFile) {
    ShowStatusLine(Quoted(KindOf(isFile), fullPath));
    if (recorded) {
        ShowStatusText(SavedCounters());
        resultList.AddRow(longName, shortName, directory, isFile, false);
    }
    progress.Tick();
}

void MainDialog::OnFileScanned(const std::string& longName, const std::string& shortName,
                               const std::string& directory, const std::string& fullPath, bool recorded) {
    ShowScanned(longName, shortName, directory, fullPath, recorded, true);
}

void MainDialog::OnDirectoryScanned(const std::string& longName, const std::string& shortName,
                                    const std::string& directory, const std::string& fullPath, bool recorded) {
    ShowScanned(longName, shortName, directory, fullPath, recorded, false);
}

// A save that could not write every line says so instead of reporting
// success; a kept copy of the previous file is named.
void MainDialog::OnScanFinished() {
    ShowStatusText(SavedCounters());
    if (!engine.GetKeptCopyPath().empty())
        ShowStatusLine("Прежний файл сохранён как '" + engine.GetKeptCopyPath() + "'");
    if (engine.GetWriteFailed()) {
        if (!closeAfterCommand)
            Tell("Файл восстановления '" + engine.GetBackupPath() + "' неполон: " + engine.GetWriteFailureReason() +
                     "\nИмена, которые в него не записаны, не сохранены.",
                 MB_ICONWARNING);
        return;
    }
    TellEnd(engine.WasStopped() ? "Сохранение прервано" : "Сохранение завершено");
}

void MainDialog::OnLoadStarted() {
    FollowEngineSubdirectories();
    ShowStatusLine(engine.GetRootDir());
    resultList.Clear();
    progress.Tick();
}

void MainDialog::OnEntryLoaded(const std::string& longName, const std::string& shortName,
                               const std::string& directory, bool isFile) {
    FollowEngineSubdirectories();
    ShowStatusLine(Quoted(KindOf(isFile), longName));
    ShowStatusText(LoadedCounters());
    resultList.AddRow(longName, shortName, directory, isFile, false);
    progress.Tick();
}

void MainDialog::OnLoadFinished() { ShowStatusText(LoadedCounters()); }

void MainDialog::OnRenameResult(const std::string& longName, const std::string& shortName,
                                const std::string& directory, bool succeeded, bool isFile) {
    statusLine = Quoted(KindOf(isFile), directory + "\\" + longName);
    if (succeeded) {
        ++(isFile ? restoredFiles : restoredDirectories);
    } else {
        resultList.AddRow(longName, shortName, directory, isFile, true);
    }
    ShowLabelText(statusLineLabel, statusLine);
    ShowStatusText(RestoredCounters());
    progress.Tick();
}
