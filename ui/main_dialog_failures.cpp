// A command that fails with an exception (memory ran out, say) must not
// leave the window stuck in it: the command, its progress and the stop
// question end whatever happens, the user is told, and the window is left
// in a state that agrees with the files on disk.
#include <new>

#include "texts/status_texts.h"
#include "ui/main_dialog.h"

// Marks the window busy with one command for as long as it lives.
class MainDialog::CommandScope {
public:
    explicit CommandScope(MainDialog& window) : window(window) {
        window.commandRunning = true;
        window.afterFailure = AfterFailure::Keep;
    }
    ~CommandScope() {
        window.EndEngineWork();
        window.commandRunning = false;
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    MainDialog& window;
};

bool MainDialog::RunCommand(win::Message& message) {
    CommandScope scope(*this);
    const char* failure = nullptr;
    try {
        return DispatchCommand(message);
    } catch (const std::bad_alloc&) {
        failure = kCommandOutOfMemory;
    } catch (...) {
        failure = kCommandFailed;
    }
    // Still inside the command: nothing else starts while the box is open.
    EndEngineWork();
    try {
        RecoverFromFailure();
    } catch (...) {
        ResetView();
    }
    if (!closeAfterCommand) Tell(failure, MB_ICONERROR);
    return true;
}

// Nothing here allocates, so it also runs while an exception unwinds.
void MainDialog::EndEngineWork() {
    progress.Abandon();
    stoppable = false;
    askingToStop = false;
    checking = false;
}

void MainDialog::RecoverFromFailure() {
    switch (afterFailure) {
    case AfterFailure::Keep: return;
    case AfterFailure::Reset: ResetView(); return;
    case AfterFailure::Reopen: ReopenOrReset(reopenPath); return;
    }
}

// The file as it is on disk now, or nothing open when there is none.
void MainDialog::ReopenOrReset(const std::wstring& path) {
    OpenBackupFile(path);
    if (engine.GetLoadStatus() == LoadStatus::NoFile)
        ResetView();
    else
        TellLoadProblem(path);
}
