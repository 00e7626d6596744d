#include "console/console_report.h"

#include "engine/path_rules.h"
#include "texts/reason_texts.h"

// What the save could not record, once the walk is over, as the window
// lists it.
void ConsoleReport::OnScanFinished() {
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        const NotSavedItem& item = engine.GetNotSaved(i);
        WriteFailure(item.reason, item.systemCode, "", item.directory, item.longName, item.utf8);
    }
}

void ConsoleReport::OnRenameResult(const std::string&, const std::string&, const std::string&, bool succeeded,
                                   bool isFile) {
    const RenameOutcome& outcome = engine.GetRenameOutcome();
    tally.Count(outcome.kind, isFile);
    if (!succeeded) {
        const NameEntry& entry = engine.GetEntry(isFile, engine.GetReportedIndex());
        WriteFailure(outcome.reason, outcome.systemCode, outcome.temporaryName, entry.directory, entry.longName,
                     entry.utf8);
    }
    stop.KeepStopping();
}

// The item's path is its directory and its long name, in the encoding of
// its entry or row; an item without a name (a root that could not be
// listed) is its directory.
void ConsoleReport::WriteFailure(Reason reason, unsigned long code, const std::string& temporaryName,
                                 const std::string& directory, const std::string& name, bool utf8) {
    ConsoleText line;
    line.Words(ReasonText(reason, code));
    if (!temporaryName.empty()) line.Words(kLeftUnderName).Name(temporaryName);
    line.Words("\t").Name(name.empty() ? directory : paths::Join(directory, name), utf8);
    streams.Report(line);
}
