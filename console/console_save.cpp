// The console program's save: the window's checks of the directory, and
// no file replaced that is not a backup file.
#include <windows.h>

#include <string>
#include <vector>

#include "console/console_engine.h"
#include "console/console_paths.h"
#include "engine/path_rules.h"
#include "texts/status_texts.h"

namespace {

// The root a save records, made as the window makes it: one trailing "\"
// dropped, a directory that can be entered, "c:" the drive's root and any
// other path absolute, without a trailing separator.
bool RootToSave(ConsoleStreams& streams, std::wstring typed, std::string& root) {
    std::string exact;
    if (!ToEnginePath(streams, typed, "Каталог", exact)) return false;
    if (!typed.empty() && typed.back() == L'\\') typed.pop_back();
    if (!CanEnter(typed)) {
        streams.Problem(Quoted("Указанный каталог не найден:", typed));
        return false;
    }
    std::wstring absolute = typed;
    if (!paths::IsDriveRoot(std::wstring_view(typed))) {
        DWORD needed = GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
        std::vector<wchar_t> full(needed + 1, L'\0');
        DWORD length = needed ? GetFullPathNameW(typed.c_str(), needed + 1, full.data(), nullptr) : 0;
        absolute.assign(full.data(), length <= needed ? length : 0);
        if (absolute.size() > 2 && absolute.back() == L'\\') absolute.pop_back();
    }
    if (!ToEnginePath(streams, absolute, "Каталог", root)) return false;
    if (!paths::IsAnsiRoot(root)) {
        ConsoleText problem = Quoted("Имена каталога", absolute.empty() ? typed : absolute);
        problem.Words(" сохранить нельзя: его путь не может служить корнем файла восстановления");
        streams.Problem(problem);
        return false;
    }
    return true;
}

bool IsEmptyFile(const std::wstring& file) {
    fs::ReadOnlyFile opened;
    return !opened.Open(file) && opened.Length() == 0;
}

// A save replaces the file at its path: only a backup file, or an empty
// file, which loses nothing.
bool MayReplace(ConsoleStreams& streams, const std::string& file, const std::wstring& typed) {
    if (!fs::FileExists(typed)) return true;
    NameBackup probe;
    probe.SetBackupPath(file);
    probe.Load();
    switch (probe.GetLoadStatus()) {
    case LoadStatus::NoFile:
    case LoadStatus::Backup:
    case LoadStatus::CompleteBackup:
    case LoadStatus::IncompleteBackup: return true;
    case LoadStatus::Unreadable: streams.Problem(Quoted("Не удалось прочитать файл", typed)); return false;
    case LoadStatus::NotBackup:
        if (IsEmptyFile(typed)) return true;
        break;
    }
    ConsoleText problem = Quoted("Файл", typed);
    problem.Words(" не является файлом восстановления: в нём нет заголовка. Записать на его место файл "
                  "восстановления нельзя");
    streams.Problem(problem);
    return false;
}

}  // namespace

ExitCode RunSave(const Arguments& arguments, ConsoleStreams& streams) {
    std::string root, file;
    if (!RootToSave(streams, arguments.directory, root)) return kCouldNotRun;
    if (!ToEnginePath(streams, arguments.backupFile, "Файл восстановления", file)) return kCouldNotRun;
    if (!MayReplace(streams, file, arguments.backupFile)) return kCouldNotRun;
    ConsoleEngine console(streams);
    NameBackup& engine = console.engine;
    engine.SetRootDir(root);
    engine.SetBackupPath(file);
    engine.Save(arguments.includeSubdirs);
    // A save whose file did not take its place changed nothing.
    if (engine.GetWriteFailed()) {
        ConsoleText problem = Quoted("Ошибка при записи в файл", arguments.backupFile);
        problem.Words(": ").Name(engine.GetWriteFailureReason());
        return Refuse(streams, problem.Words("\n" + SaveTakenBackText(false) + ". Файл не изменён"));
    }
    if (!engine.GetSaveInPlace()) {
        streams.Report(Quoted((SaveTakenBackText(true) + ". Файл").c_str(), arguments.backupFile).Words(" не изменён"));
        return kStopped;
    }
    streams.Report(ConsoleText().Words(
        SavedCounters(engine.GetDirCount(), engine.GetFileCount(), engine.GetNotSavedCount())));
    if (!engine.GetKeptCopyPath().empty())
        streams.Report(ConsoleText().Words("Прежний файл сохранён как '").Name(engine.GetKeptCopyPath()).Words("'"));
    streams.Report(ConsoleText().Words(EndText(Job::Save, false)));
    return engine.GetNotSavedCount() > 0 ? kSomeNotDone : kAllDone;
}
