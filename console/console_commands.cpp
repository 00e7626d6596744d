#include "console/console_commands.h"

#include <string>
#include <vector>

#include "console/console_report.h"
#include "console/stop_on_ctrl_c.h"
#include "engine/name_backup.h"
#include "engine/path_rules.h"
#include "texts/status_texts.h"
#include "win/code_page.h"

namespace {

// The engine, its owner and the Ctrl+C handler for one command.
struct ConsoleRun {
    explicit ConsoleRun(ConsoleStreams& streams) : stop(engine), report(engine, streams, stop) {
        engine.SetOwner(&report);
    }
    NameBackup engine;
    StopOnCtrlC stop;
    ConsoleReport report;
};

ExitCode Refuse(ConsoleStreams& streams, const ConsoleText& problem) {
    streams.Problem(problem);
    return kCouldNotRun;
}

ConsoleText Quoted(const char* words, const std::wstring& path) {
    ConsoleText text;
    text.Words(words).Words(" '").Name(path).Words("'");
    return text;
}

// The engine takes paths in the system's code page: a path that the code
// page cannot hold exactly would name another item ("café" would read as
// "cafe"), so it is refused.
bool ToEnginePath(ConsoleStreams& streams, const std::wstring& path, const char* what, std::string& ansi) {
    if (win::ToExactAnsi(path, ansi)) return true;
    ConsoleText problem = Quoted(what, path);
    problem.Words(": в пути есть знаки, которых нет в кодовой странице системы");
    streams.Problem(problem);
    return false;
}

bool CanEnter(const std::wstring& directory) {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> current(needed + 1, L'\0');
    if (needed == 0 || GetCurrentDirectoryW(needed + 1, current.data()) == 0) return false;
    if (!SetCurrentDirectoryW(directory.c_str())) return false;
    SetCurrentDirectoryW(current.data());
    return true;
}

bool IsDriveAlone(const std::wstring& path) { return path.size() == 2 && path[1] == L':'; }

// The root a save records, made as the window makes it: one trailing "\"
// dropped, a directory that can be entered, "c:" the drive's root and any
// other path absolute, without a trailing separator.
bool RootToSave(ConsoleStreams& streams, std::wstring typed, std::string& root) {
    std::string ansi;
    if (!ToEnginePath(streams, typed, "Каталог", ansi)) return false;
    if (!typed.empty() && typed.back() == L'\\') typed.pop_back();
    if (!CanEnter(typed)) {
        streams.Problem(Quoted("Указанный каталог не найден:", typed));
        return false;
    }
    std::wstring absolute = typed;
    if (!IsDriveAlone(typed)) {
        DWORD needed = GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
        std::vector<wchar_t> full(needed + 1, L'\0');
        DWORD length = needed ? GetFullPathNameW(typed.c_str(), needed + 1, full.data(), nullptr) : 0;
        absolute.assign(full.data(), length <= needed ? length : 0);
        if (absolute.size() > 2 && absolute.back() == L'\\') absolute.pop_back();
    }
    if (!ToEnginePath(streams, absolute, "Каталог", root)) return false;
    if (paths::RootComponents(root).empty()) {
        ConsoleText problem = Quoted("Имена каталога", absolute.empty() ? typed : absolute);
        problem.Words(" сохранить нельзя: его путь не может служить корнем файла восстановления");
        streams.Problem(problem);
        return false;
    }
    return true;
}

bool IsEmptyFile(const std::string& file) {
    fs::ReadOnlyFile opened;
    return !opened.Open(file) && opened.Length() == 0;
}

// A save replaces the file at its path: only a backup file, or an empty
// file, which loses nothing.
bool MayReplace(ConsoleStreams& streams, const std::string& file, const std::wstring& typed) {
    if (!fs::FileExists(file)) return true;
    NameBackup probe;
    probe.SetBackupPath(file);
    probe.Load();
    switch (probe.GetLoadStatus()) {
    case LoadStatus::NoFile:
    case LoadStatus::Backup: return true;
    case LoadStatus::Unreadable: streams.Problem(Quoted("Не удалось прочитать файл", typed)); return false;
    case LoadStatus::NotBackup:
        if (IsEmptyFile(file)) return true;
        break;
    }
    ConsoleText problem = Quoted("Файл", typed);
    problem.Words(" не является файлом восстановления: в нём нет заголовка. Записать на его место файл "
                  "восстановления нельзя");
    streams.Problem(problem);
    return false;
}

ExitCode Save(const Arguments& arguments, ConsoleStreams& streams) {
    std::string root, file;
    if (!RootToSave(streams, arguments.directory, root)) return kCouldNotRun;
    if (!ToEnginePath(streams, arguments.backupFile, "Файл восстановления", file)) return kCouldNotRun;
    if (!MayReplace(streams, file, arguments.backupFile)) return kCouldNotRun;
    ConsoleRun run(streams);
    NameBackup& engine = run.engine;
    engine.SetRootDir(root);
    engine.SetBackupPath(file);
    engine.Save(arguments.includeSubdirs);
    streams.Report(ConsoleText().Words(
        SavedCounters(engine.GetDirCount(), engine.GetFileCount(), engine.GetNotSavedCount())));
    if (!engine.GetKeptCopyPath().empty())
        streams.Report(ConsoleText().Words("Прежний файл сохранён как '").Name(engine.GetKeptCopyPath()).Words("'"));
    if (engine.GetWriteFailed()) {
        ConsoleText problem = Quoted("Ошибка при записи в файл", arguments.backupFile);
        problem.Words(": ").Name(engine.GetWriteFailureReason());
        return Refuse(streams, problem.Words("\nИмена, которые в него не записаны, не сохранены"));
    }
    streams.Report(ConsoleText().Words(EndText(Job::Save, engine.WasStopped())));
    if (engine.WasStopped()) return kStopped;
    return engine.GetNotSavedCount() > 0 ? kSomeNotDone : kAllDone;
}

// A file that does not exist, cannot be read or is no backup file gives
// nothing to check or restore.
bool LoadBackupFile(ConsoleStreams& streams, NameBackup& engine, const std::string& file, const std::wstring& typed) {
    engine.SetBackupPath(file);
    engine.Load();
    switch (engine.GetLoadStatus()) {
    case LoadStatus::Backup: return true;
    case LoadStatus::NoFile: streams.Problem(Quoted("Файл восстановления", typed).Words(" не найден")); break;
    case LoadStatus::Unreadable: streams.Problem(Quoted("Не удалось прочитать файл", typed)); break;
    case LoadStatus::NotBackup:
        streams.Problem(Quoted("Файл", typed).Words(" не является файлом восстановления: в нём нет заголовка"));
        break;
    }
    return false;
}

ExitCode Rename(const Arguments& arguments, ConsoleStreams& streams) {
    const bool check = arguments.command == Command::Check;
    const Job job = check ? Job::Check : Job::Restore;
    std::string file;
    if (!ToEnginePath(streams, arguments.backupFile, "Файл восстановления", file)) return kCouldNotRun;
    if (!arguments.directory.empty())
        return Refuse(streams, Quoted("Ключ /into пока не поддерживается:", arguments.directory));
    ConsoleRun run(streams);
    NameBackup& engine = run.engine;
    if (!LoadBackupFile(streams, engine, file, arguments.backupFile)) return kCouldNotRun;
    const bool stoppedBefore = run.stop.Pressed();
    if (stoppedBefore) {
        // Ctrl+C came while the file was read: nothing is renamed.
    } else if (check) {
        engine.Check();
    } else {
        engine.Restore();
    }
    const RenameTally& tally = run.report.Tally();
    streams.Report(ConsoleText().Words(check ? CheckedCounters(tally)
                                             : RestoredCounters(tally, engine.GetDirCount(), engine.GetFileCount())));
    const bool stopped = stoppedBefore || engine.WasStopped();
    streams.Report(ConsoleText().Words(EndText(job, stopped)));
    if (stopped) return kStopped;
    return tally.failed > 0 ? kSomeNotDone : kAllDone;
}

}  // namespace

ExitCode RunCommand(const Arguments& arguments, ConsoleStreams& streams) {
    switch (arguments.command) {
    case Command::Help: WriteHelp(streams); return kAllDone;
    case Command::Save: return Save(arguments, streams);
    case Command::Check:
    case Command::Restore: return Rename(arguments, streams);
    }
    return kCouldNotRun;
}
