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
// other path absolute, without a trailing separator. Any folder will do,
// whatever the code page holds: its names are kept in UTF-8 lines.
bool RootToSave(ConsoleStreams& streams, std::wstring typed, std::wstring& root) {
    if (!typed.empty() && typed.back() == L'\\') typed.pop_back();
    if (!CanEnter(typed)) {
        streams.Problem(Quoted("Указанный каталог не найден:", typed));
        return false;
    }
    root = typed;
    if (!paths::IsDriveRoot(std::wstring_view(typed))) {
        DWORD needed = GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
        std::vector<wchar_t> full(needed + 1, L'\0');
        DWORD length = needed ? GetFullPathNameW(typed.c_str(), needed + 1, full.data(), nullptr) : 0;
        root.assign(full.data(), length <= needed ? length : 0);
        if (root.size() > 2 && root.back() == L'\\') root.pop_back();
    }
    if (!paths::IsSaveRoot(root)) {
        ConsoleText problem = Quoted("Имена каталога", root.empty() ? typed : root);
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
bool MayReplace(ConsoleStreams& streams, const std::wstring& file) {
    if (!fs::FileExists(file)) return true;
    NameBackup probe;
    probe.SetBackupPath(file);
    probe.Load();
    switch (probe.GetLoadStatus()) {
    case LoadStatus::NoFile:
    case LoadStatus::Backup:
    case LoadStatus::CompleteBackup:
    case LoadStatus::IncompleteBackup: return true;
    case LoadStatus::Unreadable: streams.Problem(Quoted("Не удалось прочитать файл", file)); return false;
    case LoadStatus::NotBackup:
        if (IsEmptyFile(file)) return true;
        break;
    }
    ConsoleText problem = Quoted("Файл", file);
    problem.Words(" не является файлом восстановления: в нём нет заголовка. Записать на его место файл "
                  "восстановления нельзя");
    streams.Problem(problem);
    return false;
}

}  // namespace

ExitCode RunSave(const Arguments& arguments, ConsoleStreams& streams) {
    std::wstring root;
    const std::wstring& file = arguments.backupFile;
    if (!RootToSave(streams, arguments.directory, root)) return kCouldNotRun;
    if (!MayReplace(streams, file)) return kCouldNotRun;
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
    if (!engine.GetKeptCopyPathWide().empty())
        streams.Report(Quoted("Прежний файл сохранён как", engine.GetKeptCopyPathWide()));
    streams.Report(ConsoleText().Words(EndText(Job::Save, false)));
    return engine.GetNotSavedCount() > 0 ? kSomeNotDone : kAllDone;
}
