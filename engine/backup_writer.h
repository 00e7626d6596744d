#pragma once
// Writes a backup file so that the name it is saved under only ever holds a
// whole save. The lines go into a new file beside it (NAME.~new), which
// ends with its end mark, is made durable and only then takes the name in
// one step; the previous file becomes NAME.bak the same way, by way of
// NAME.~bak. A save that does not get that far leaves both names as they
// were and removes what it wrote; the next save to the same name removes
// what a killed one left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backup_marks.h"
#include "engine/file_system.h"

class BackupWriter {
public:
    using FileMaker = std::function<std::unique_ptr<fs::WriteFile>()>;

    BackupWriter() = default;
    ~BackupWriter();
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    // Starts a save to `path` in a new file made through `makeFile`. False
    // when nothing can be written.
    bool Begin(const std::wstring& path, FileMaker makeFile);
    // Lines are gathered and written in large pieces: nothing is visible
    // before the file is in place. False once a write has failed.
    bool WriteLine(std::string_view kind, std::string_view longName, std::string_view shortName,
                   std::string_view directory);
    // Ends the file with its end mark, makes it durable and puts it in place,
    // keeping the previous file as path + ".bak" (unless that would replace a
    // kept copy with a file that holds no entries). False when the file at
    // `path` and its ".bak" stay as they were.
    bool PutInPlace();
    // For a save that does not finish: removes its temporary files.
    void Discard();
    // Discards, and forgets how the last save went.
    void Clear();

    // The file the lines go into until it is put in place.
    const std::wstring& NewFilePath() const { return newPath; }
    bool Failed() const { return failed; }
    // Why the first failure happened, in the system's words (ANSI; a path
    // in it shows "?" for each character the code page lacks).
    const std::string& FailureReason() const { return failureReason; }
    // Where the previous file was kept; empty when it was not.
    const std::wstring& KeptCopy() const { return keptCopy; }

private:
    bool WriteOut();
    bool KeepPrevious();
    bool PutKeptCopyInPlace();
    bool Fail(const std::string& reason);

    FileMaker makeFile;
    std::unique_ptr<fs::WriteFile> file;
    std::wstring path, newPath, keptPath, copyPath;
    std::string buffer;
    std::uint64_t written = 0;
    EntryCounts counts;
    bool newFileMade = false;   // newPath holds this save's file
    bool keptFileMade = false;  // keptPath holds the previous file
    bool failed = false;
    std::string failureReason;
    std::wstring keptCopy;
};
