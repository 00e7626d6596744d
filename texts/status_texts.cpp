/*
 * Words the counters and closing lines of the jobs in Russian. Outcomes are added one at a time to
 * a tally, which the restore and check texts then read, while the save and load texts take plain
 * numbers.
 */
#include "texts/status_texts.h"

// A rename that was done and one that would be done share the same counters, so one tally serves
// both a restore and a check. Files and directories are told apart for renames alone.
void RenameTally::Count(RenameOutcome::Kind kind, bool isFile) {
    switch (kind) {
    case RenameOutcome::Kind::Renamed:
    case RenameOutcome::Kind::WouldRename: ++(isFile ? filesRenamed : directoriesRenamed); break;
    case RenameOutcome::Kind::AlreadyInPlace: ++inPlace; break;
    case RenameOutcome::Kind::Failed: ++failed; break;
    }
}

std::string SavedCounters(int directories, int files, std::size_t notSaved) {
    std::string text = "Сохранено " + std::to_string(directories) + " каталогов и " + std::to_string(files) + " файлов";
    // The tail is left out at zero; 3, 11 and 8 give "Сохранено 3 каталогов и 11 файлов, не
    // сохранено 8".
    if (notSaved > 0) text += ", не сохранено " + std::to_string(notSaved);
    return text;
}

std::string LoadedCounters(int directories, int files) {
    return "Загружено " + std::to_string(directories) + " каталогов и " + std::to_string(files) + " файлов";
}

// The numbers in brackets are the totals passed in, not sums of the tally. Failures are not named,
// unlike in the check's text.
std::string RestoredCounters(const RenameTally& tally, int directories, int files) {
    return "Восстановлено " + std::to_string(tally.directoriesRenamed) + " (из " + std::to_string(directories) +
           ") каталогов и " + std::to_string(tally.filesRenamed) + " (из " + std::to_string(files) +
           ") файлов, уже на месте " + std::to_string(tally.inPlace);
}

std::string CheckedCounters(const RenameTally& tally) {
    return "Будет восстановлено " + std::to_string(tally.directoriesRenamed) + " каталогов и " +
           std::to_string(tally.filesRenamed) + " файлов, уже на месте " + std::to_string(tally.inPlace) +
           ", не удастся " + std::to_string(tally.failed);
}

std::string EndText(Job job, bool stopped) {
    switch (job) {
    case Job::Save: return stopped ? "Сохранение прервано" : "Сохранение завершено";
    case Job::Restore: return stopped ? "Восстановление прервано" : "Восстановление завершено";
    case Job::Check: return stopped ? "Проверка прервана" : "Проверка завершена";
    // Spoil takes the last line, which also gives every path a return value.
    case Job::Spoil: break;
    }
    return stopped ? "Порча прервана" : "Порча завершена";
}

std::string SaveTakenBackText(bool stopped) { return stopped ? "Сохранение прервано" : "Сохранение не выполнено"; }

// Begins in mid-sentence, so the caller has to put the subject before it.
std::string IncompleteFileText(int directories, int files) {
    return "неполон: он обрезан или повреждён. В нём " + std::to_string(directories) + " каталогов и " +
           std::to_string(files) + " файлов; восстановить можно только их.";
}

// A constant array needs no allocation, so the text is at hand even when memory has run out.
const char kCommandOutOfMemory[] = "Команда не выполнена: недостаточно памяти.";
const char kCommandFailed[] = "Команда не выполнена: внутренняя ошибка.";
