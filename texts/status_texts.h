#pragma once
// What a save, a load, a restore and a check counted, and how each command
// ended: the main window's "Статус" label and the console program's totals
// say the same words.
#include <cstddef>
#include <string>

#include "engine/outcomes.h"

// What the renames of a restore, a spoil or a check came to. An item that
// already bears its long name is counted apart from one renamed: a restore
// of a tree that lost few names must not look as if it renamed every item.
struct RenameTally {
    int directoriesRenamed = 0;
    int filesRenamed = 0;  // a check counts what it would rename
    int inPlace = 0;
    int failed = 0;

    void Count(RenameOutcome::Kind kind, bool isFile);
};

// "Сохранено D каталогов и F файлов", and how many were not saved, if any.
std::string SavedCounters(int directories, int files, std::size_t notSaved);
// "Загружено D каталогов и F файлов".
std::string LoadedCounters(int directories, int files);
// "Восстановлено X (из D) каталогов и Y (из F) файлов, уже на месте Z": D
// and F are the entries of the model.
std::string RestoredCounters(const RenameTally& tally, int directories, int files);
// "Будет восстановлено X каталогов и Y файлов, уже на месте Z, не удастся N".
std::string CheckedCounters(const RenameTally& tally);

enum class Job { Save, Restore, Check, Spoil };
// "Сохранение завершено", "Восстановление прервано" and the like.
std::string EndText(Job job, bool stopped);
// A save whose file did not take its place, stopped or failed: "Сохранение
// прервано" or "Сохранение не выполнено"; ". Файл '<name>' не изменён" follows.
std::string SaveTakenBackText(bool stopped);
// What follows "Файл восстановления '<name>' " when that file was cut short
// or damaged: that it is incomplete, and what it holds.
std::string IncompleteFileText(int directories, int files);
// A command that ended with an exception: memory ran out, or anything else.
extern const char kCommandOutOfMemory[];
extern const char kCommandFailed[];
