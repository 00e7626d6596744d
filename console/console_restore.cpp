// The console program's check and restore: from a backup file that loads
// as one.
#include <string>

#include "console/console_engine.h"
#include "console/console_paths.h"
#include "texts/status_texts.h"

namespace {

// A file that does not exist, cannot be read or is no backup file gives
// nothing to check or restore; one cut short or damaged gives what it holds.
bool LoadBackupFile(ConsoleStreams& streams, NameBackup& engine, const std::wstring& typed) {
    engine.SetBackupPath(typed);
    engine.Load();
    switch (engine.GetLoadStatus()) {
    case LoadStatus::Backup:
    case LoadStatus::CompleteBackup: return true;
    case LoadStatus::IncompleteBackup:
        streams.Report(Quoted("Файл восстановления", typed)
                           .Words(" " + IncompleteFileText(engine.GetDirCount(), engine.GetFileCount())));
        return true;
    case LoadStatus::NoFile: streams.Problem(Quoted("Файл восстановления", typed).Words(" не найден")); break;
    case LoadStatus::Unreadable: streams.Problem(Quoted("Не удалось прочитать файл", typed)); break;
    case LoadStatus::NotBackup:
        streams.Problem(Quoted("Файл", typed).Words(" не является файлом восстановления: в нём нет заголовка"));
        break;
    }
    return false;
}

}  // namespace

ExitCode RunRename(const Arguments& arguments, ConsoleStreams& streams) {
    const bool check = arguments.command == Command::Check;
    const Job job = check ? Job::Check : Job::Restore;
    const std::wstring& target = arguments.directory;
    if (!target.empty() && !CanEnter(target))
        return Refuse(streams, Quoted("Каталог, в котором теперь лежит дерево, не найден или недоступен:", target));
    ConsoleEngine console(streams);
    NameBackup& engine = console.engine;
    if (!LoadBackupFile(streams, engine, arguments.backupFile)) return kCouldNotRun;
    engine.SetTargetDir(target);
    const bool stoppedBefore = console.stop.Pressed();
    if (stoppedBefore) {
        // Ctrl+C came while the file was read: nothing is renamed.
    } else if (check) {
        engine.Check();
    } else {
        engine.Restore();
    }
    const RenameTally& tally = console.report.Tally();
    streams.Report(ConsoleText().Words(check ? CheckedCounters(tally)
                                             : RestoredCounters(tally, engine.GetDirCount(), engine.GetFileCount())));
    const bool stopped = stoppedBefore || engine.WasStopped();
    streams.Report(ConsoleText().Words(EndText(job, stopped)));
    if (stopped) return kStopped;
    const bool incomplete = engine.GetLoadStatus() == LoadStatus::IncompleteBackup;
    return tally.failed > 0 || incomplete ? kSomeNotDone : kAllDone;
}
