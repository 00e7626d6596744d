#include "console/console_report.h"

#include <vector>

#include "engine/path_rules.h"
#include "texts/reason_texts.h"

namespace {

// The item's path is its directory and its long name, in the encoding of
// its entry or row; an item without a name (a root that could not be
// listed) is its directory.
template <class Text>
Text ItemPath(const Text& directory, const Text& name) {
    return name.empty() ? directory : paths::Join(directory, name);
}

}  // namespace

// What the save could not record, once the walk is over, as the window
// lists it.
void ConsoleReport::OnScanFinished() {
    for (std::size_t i = 0; i < engine.GetNotSavedCount(); ++i) {
        const NotSavedItem& item = engine.GetNotSaved(i);
        streams.Report(
            FailureLine(item.reason, item.systemCode, "").Name(ItemPath(item.directory, item.longName), item.utf8));
    }
}

void ConsoleReport::OnRenameResult(const std::string&, const std::string&, const std::string&, bool succeeded,
                                   bool isFile) {
    const RenameOutcome& outcome = engine.GetRenameOutcome();
    tally.Count(outcome.kind, isFile);
    if (!succeeded) {
        const NameEntry& entry = engine.GetEntry(isFile, engine.GetReportedIndex());
        ConsoleText line = FailureLine(outcome.reason, outcome.systemCode, outcome.temporaryName);
        std::wstring inTarget;
        if (PathInTarget(entry, inTarget))
            line.Name(inTarget);
        else
            line.Name(ItemPath(entry.directory, entry.longName), entry.utf8);
        streams.Report(line);
    }
    stop.KeepStopping();
}

ConsoleText ConsoleReport::FailureLine(Reason reason, unsigned long code, const std::string& temporaryName) {
    ConsoleText line;
    line.Words(ReasonText(reason, code));
    if (!temporaryName.empty()) line.Words(kLeftUnderName).Name(temporaryName);
    line.Words("\t");
    return line;
}

// With a target folder, an entry of the file's tree is where the target
// holds it: the part of its directory below the file's root, in the target.
// An entry outside the root was refused and is named as the file names it.
bool ConsoleReport::PathInTarget(const NameEntry& entry, std::wstring& path) const {
    const std::wstring& target = engine.GetTargetDir();
    const std::wstring root = engine.GetRootDirWide();
    std::wstring directory, name;
    if (target.empty() || !fs::ToWide(CodePageOf(entry), entry.directory, directory) ||
        !fs::ToWide(CodePageOf(entry), entry.longName, name))
        return false;
    const std::vector<std::wstring_view> rootParts = paths::RootComponents(root);
    const std::vector<std::wstring_view> parts = paths::AbsoluteComponents(directory);
    if (rootParts.empty() || parts.empty() || !paths::IsWithin(parts, rootParts, fold)) return false;
    path = target;
    for (std::size_t i = rootParts.size(); i < parts.size(); ++i) path = paths::Join(path, parts[i]);
    path = ItemPath(path, name);
    return true;
}
