#pragma once
// Writes a backup file so that it is always one save, whole: the previous
// file is first kept beside it, the new file starts empty, every line goes
// in whole, and after a write fails nothing more goes in and the file is cut
// back to its last complete line. A load of what is left gives back exactly
// the lines this writer said it wrote.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/file_system.h"

class BackupWriter {
public:
    // Keeps the previous file at `path` as `path` + ".bak" (unless that would
    // replace a kept copy with a file that holds no entries) and starts the
    // file anew through `file`. False when nothing can be written.
    bool Begin(const std::string& path, std::unique_ptr<fs::WriteFile> file);
    // False when the line is not in the file: it, or an earlier one, failed.
    bool WriteLine(const std::string& kind, const std::string& longName, const std::string& shortName,
                   const std::string& directory);
    void End();

    bool Failed() const { return failed; }
    // Why the first failure happened, in the system's words.
    const std::string& FailureReason() const { return failureReason; }
    // Where the previous file was kept; empty when it was not.
    const std::string& KeptCopy() const { return keptCopy; }

private:
    bool KeepPrevious(const std::string& path);
    bool Fail(const std::string& reason);

    std::unique_ptr<fs::WriteFile> file;
    std::uint64_t written = 0;
    bool failed = false;
    std::string failureReason;
    std::string keptCopy;
    std::string line;
};
