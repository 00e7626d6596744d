/*
 * Checks each reported rename against the engine's own entry and turns paths, outcomes and text
 * into the forms a trial works with. OnRenameResult reads the engine's index and outcome during
 * the callback, adds mismatches to discrepancies as printable text and stores the report in
 * renames. Apart from that, NameState answers what an item of the saved tree is called after the
 * renames it was told of.
 */
#include "trial_records.h"

#include <windows.h>

#include "tree_snapshot.h"

void TrialOwner::OnRenameResult(const std::string& longName, const std::string& shortName,
                                const std::string& directory, bool succeeded, bool isFile) {
    RenameReport report{isFile, engine.GetReportedIndex(), succeeded, engine.GetRenameOutcome()};
    // The early return keeps GetEntry within its range and such a report out of renames. With 3
    // files, index 3 is already refused. The mismatches checked further down are only noted, and
    // their report is still stored.
    if (report.index >= engine.GetEntryCount(isFile)) {
        discrepancies.push_back("a rename was reported for an index past the model: " + std::to_string(report.index));
        return;
    }
    const NameEntry& entry = engine.GetEntry(isFile, report.index);
    if (entry.longName != longName || entry.shortName != shortName || entry.directory != directory)
        discrepancies.push_back("a rename report's names are not its entry's: " +
                                Printable(Widen(directory + "\\" + longName)));
    if (succeeded != report.outcome.Succeeded())
        discrepancies.push_back("a rename reported as " + std::string(succeeded ? "succeeded" : "failed") +
                                " has the outcome " + OutcomeText(report.outcome) + ": " +
                                Printable(Widen(directory + "\\" + longName)));
    renames.push_back(report);
}

// Keys are whole paths as saved, so neither the order of renames nor a renamed parent disturbs a
// lookup. With "tree\A" renamed to "B", the path "tree\A\f.txt" is looked up as "tree", "tree\A"
// and "tree\A\f.txt", and comes out as "tree\B\f.txt".
std::wstring NameState::Current(const std::wstring& savedPath) const {
    if (names.empty()) return savedPath;
    std::wstring current;
    std::size_t start = 0;
    // The last component sets end to the size and start to one past it, which ends the loop: for
    // "a\b" start goes 0, 2, 4.
    while (start <= savedPath.size()) {
        std::size_t end = savedPath.find(L'\\', start);
        if (end == std::wstring::npos) end = savedPath.size();
        auto renamed = names.find(savedPath.substr(0, end));
        const std::wstring name =
            renamed != names.end() ? renamed->second : savedPath.substr(start, end - start);
        current = JoinPath(current, name);
        start = end + 1;
    }
    return current;
}

std::wstring NameState::NameOf(const std::wstring& savedPath) const {
    auto renamed = names.find(savedPath);
    return renamed != names.end() ? renamed->second : LastComponent(savedPath);
}

const char* ReasonName(Reason reason) {
    switch (reason) {
    case Reason::None: return "None";
    case Reason::NotFound: return "NotFound";
    case Reason::OtherItem: return "OtherItem";
    case Reason::NameTaken: return "NameTaken";
    case Reason::AccessDenied: return "AccessDenied";
    case Reason::InUse: return "InUse";
    case Reason::OutsideRoot: return "OutsideRoot";
    case Reason::UnsafeName: return "UnsafeName";
    case Reason::Ambiguous: return "Ambiguous";
    case Reason::Link: return "Link";
    case Reason::Unreachable: return "Unreachable";
    case Reason::NameNotKept: return "NameNotKept";
    case Reason::SystemError: return "SystemError";
    case Reason::OutsideCodePage: return "OutsideCodePage";
    case Reason::ControlCharacter: return "ControlCharacter";
    case Reason::NotWritten: return "NotWritten";
    case Reason::Unreadable: return "Unreadable";
    case Reason::InUnsavedDirectory: return "InUnsavedDirectory";
    }
    return "UnknownReason";
}

const char* OutcomeName(RenameOutcome::Kind kind) {
    switch (kind) {
    case RenameOutcome::Kind::Renamed: return "Renamed";
    case RenameOutcome::Kind::AlreadyInPlace: return "AlreadyInPlace";
    case RenameOutcome::Kind::WouldRename: return "WouldRename";
    case RenameOutcome::Kind::Failed: return "Failed";
    }
    return "UnknownOutcome";
}

std::string OutcomeText(const RenameOutcome& outcome) {
    std::string text = OutcomeName(outcome.kind);
    if (outcome.kind == RenameOutcome::Kind::Failed) text += std::string("/") + ReasonName(outcome.reason);
    return text;
}

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. As the size is passed explicitly, no terminating null is
    // counted or written. A failed call returns 0, which gives an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string NarrowAsEngine(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Without this flag a character the code page lacks could turn into a look-alike, such as "e"
    // for "é", and pass for another name. Both calls need the same flags, or the measured length
    // may not fit.
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr,
                                           nullptr);
    std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, &narrow[0], length, nullptr, nullptr);
    return narrow;
}
