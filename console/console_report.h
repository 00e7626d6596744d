#pragma once
// The engine's owner in the console program: a line for every item that
// failed, as it fails ("<reason>\t<path of the item>"), the reason in the
// words of the window's list, the path where the item is now (in the
// target folder, when one is given); and the tally of the renames for the
// totals.
#include <string>

#include "console/console_output.h"
#include "console/stop_on_ctrl_c.h"
#include "engine/name_backup.h"
#include "texts/status_texts.h"

class ConsoleReport : public NameBackupOwner {
public:
    ConsoleReport(const NameBackup& engine, ConsoleStreams& streams, const StopOnCtrlC& stop)
        : engine(engine), streams(streams), stop(stop) {}

    void OnScanStarted() override {}
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override {
        stop.KeepStopping();
    }
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                       bool) override {
        stop.KeepStopping();
    }
    void OnScanFinished() override;
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override {}
    void OnLoadFinished() override {}
    void OnRenameResult(const std::string& longName, const std::string& shortName, const std::string& directory,
                        bool succeeded, bool isFile) override;

    const RenameTally& Tally() const { return tally; }

private:
    // The line up to the item's path.
    static ConsoleText FailureLine(Reason reason, unsigned long code, const std::string& temporaryName);
    bool PathInTarget(const NameEntry& entry, std::wstring& path) const;

    const NameBackup& engine;
    ConsoleStreams& streams;
    const StopOnCtrlC& stop;
    RenameTally tally;
    fs::CaseFold fold;
};
