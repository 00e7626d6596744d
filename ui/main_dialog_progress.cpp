// What the window shows of the engine's work: the two status labels, the
// restore counters and the rows of the result list. While a command runs,
// the labels' texts are kept as what they are made of and built only when
// the progress shows them.
#include "ui/main_dialog.h"

#include "win/code_page.h"

#include <string>
#include <utility>

void MainDialog::ShowLabelText(const win::StaticText& label, const std::wstring& text) const {
    if (!progress.HoldsLabelTexts()) ShowChangedText(label, text);
}

void MainDialog::ShowStatusLine(const std::string& text) { ShowStatusLine(win::FromCodePage(text, CP_ACP)); }

void MainDialog::ShowStatusLine(std::wstring text) {
    itemStatus.Drop();
    statusLine = std::move(text);
    ShowLabelText(statusLineLabel, statusLine);
}

void MainDialog::ShowStatusText(const std::string& text) {
    pendingCounters = Counters::None;
    statusText = win::FromCodePage(text, CP_ACP);
    ShowLabelText(statusTextLabel, statusText);
}

void MainDialog::ShowItemStatus() {
    if (!progress.HoldsLabelTexts()) ComposeLabelTexts();
    ShowLabelText(statusLineLabel, statusLine);
    ShowLabelText(statusTextLabel, statusText);
}

void MainDialog::ComposeLabelTexts() {
    if (itemStatus.IsPending()) statusLine = itemStatus.Take();
    if (pendingCounters == Counters::None) return;
    statusText = win::FromCodePage(CountersText(pendingCounters), CP_ACP);
    pendingCounters = Counters::None;
}

std::string MainDialog::CountersText(Counters counters) const {
    const int directories = engine.GetDirCount(), files = engine.GetFileCount();
    switch (counters) {
    case Counters::None: break;
    case Counters::Saved: return SavedCounters(directories, files, engine.GetNotSavedCount());
    case Counters::Loaded: return LoadedCounters(directories, files);
    case Counters::Restored: return RestoredCounters(renamed, directories, files);
    case Counters::Checked: return CheckedCounters(renamed);
    }
    return {};
}

void MainDialog::ClearResults() {
    resultList.Clear();
    renamed = {};
}

void MainDialog::OnScanStarted() {
    ClearResults();
    progress.Tick();
}

// A recorded item's path is in its entry's encoding; the path of one the
// save could not record is in the code page, "?" for what it lacks.
void MainDialog::ShowScanned(const std::string& fullPath, bool recorded, bool isFile) {
    itemStatus.Set(isFile, fullPath, recorded ? ReportedCodePage(isFile) : fs::kAnsiCodePage);
    if (recorded) {
        pendingCounters = Counters::Saved;
        resultList.AddRow(isFile, engine.GetReportedIndex(), false);
    }
    ShowItemStatus();
    progress.Tick();
}

void MainDialog::OnFileScanned(const std::string&, const std::string&, const std::string&,
                               const std::string& fullPath, bool recorded) {
    ShowScanned(fullPath, recorded, true);
}

void MainDialog::OnDirectoryScanned(const std::string&, const std::string&, const std::string&,
                                    const std::string& fullPath, bool recorded) {
    ShowScanned(fullPath, recorded, false);
}

// What the save could not record is listed now, with the reason, and a
// kept copy of the previous file is named. A save whose file did not take
// its place is shown by the Save command.
void MainDialog::OnScanFinished() {
    if (!engine.GetSaveInPlace()) return;
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) resultList.AddNotSavedRow(i, engine.GetNotSaved(i));
    ShowStatusText(CountersText(Counters::Saved));
    // A folder chosen for restores stays chosen: the line says so again.
    std::wstring line;
    if (!engine.GetKeptCopyPathWide().empty())
        line = L"Прежний файл сохранён как '" + engine.GetKeptCopyPathWide() + L"'";
    if (!engine.GetTargetDir().empty()) line += (line.empty() ? L"" : L". ") + TargetLineText();
    if (!line.empty()) ShowStatusLine(line);
    TellEnd(EndText(Job::Save, false));
}

// The rows of a save that is taken back go before its entries.
void MainDialog::OnSaveDiscarded() { resultList.Clear(); }

void MainDialog::OnLoadStarted() {
    FollowEngineSubdirectories();
    ShowStatusLine(engine.GetRootDirWide());
    resultList.Clear();
    progress.Tick();
}

// The loaded entry is already in the model: its row and the bottom label
// refer to it.
void MainDialog::OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool isFile) {
    FollowEngineSubdirectories();
    const std::size_t index = engine.GetReportedIndex();
    itemStatus.SetEntry(isFile, engine, index);
    pendingCounters = Counters::Loaded;
    resultList.AddRow(isFile, index, false);
    ShowItemStatus();
    progress.Tick();
}

void MainDialog::OnLoadFinished() { ShowStatusText(CountersText(Counters::Loaded)); }

unsigned MainDialog::ReportedCodePage(bool isFile) const {
    const std::size_t index = engine.GetReportedIndex();
    return index < engine.GetEntryCount(isFile) ? CodePageOf(engine.GetEntry(isFile, index)) : fs::kAnsiCodePage;
}

void MainDialog::OnRenameResult(const std::string& longName, const std::string&, const std::string& directory,
                                bool succeeded, bool isFile) {
    itemStatus.Set(isFile, directory, longName, ReportedCodePage(isFile));
    const RenameOutcome& outcome = engine.GetRenameOutcome();
    renamed.Count(outcome.kind, isFile);
    if (!succeeded) resultList.AddFailedRow(isFile, engine.GetReportedIndex(), outcome);
    pendingCounters = checking ? Counters::Checked : Counters::Restored;
    ShowItemStatus();
    progress.Tick();
}
