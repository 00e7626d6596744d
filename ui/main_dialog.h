#pragma once
// The main window: one modal dialog that owns the engine, runs its commands
// and shows the engine's progress in its labels and its result list.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "kit/icon_button.h"
#include "texts/status_texts.h"
#include "ui/command_progress.h"
#include "ui/item_status.h"
#include "ui/program_engine.h"
#include "ui/result_list.h"
#include "win/button.h"
#include "win/dialog.h"
#include "win/dialog_accelerators.h"
#include "win/edit.h"
#include "win/image_list.h"
#include "win/static_text.h"

// Where the minimised window's icon is drawn: centred, truncating toward zero.
POINT MinimisedIconPosition(const RECT& client, int iconWidth, int iconHeight);

// Where the folder chooser opens: the directory the field names, as a full
// path, when it exists; drive C: otherwise.
std::wstring ChooserStartPath(std::wstring field);

class MainDialog : public win::Dialog, public NameBackupOwner {
public:
    MainDialog();

    // Engine progress (called back while a command runs).
    void OnScanStarted() override;
    void OnDirectoryScanned(const std::string& longName, const std::string& shortName,
                            const std::string& directory, const std::string& fullPath, bool recorded) override;
    void OnFileScanned(const std::string& longName, const std::string& shortName, const std::string& directory,
                       const std::string& fullPath, bool recorded) override;
    void OnScanFinished() override;
    void OnLoadStarted() override;
    void OnEntryLoaded(const std::string& longName, const std::string& shortName, const std::string& directory,
                       bool isFile) override;
    void OnLoadFinished() override;
    void OnRenameResult(const std::string& longName, const std::string& shortName, const std::string& directory,
                        bool succeeded, bool isFile) override;
    void OnSaveDiscarded() override;

    const NameBackup& Engine() const { return engine; }
    int IncludeSubdirectories() const { return includeSubdirectories; }
    const std::wstring& DirectoryPath() const { return directoryPath; }
    bool IsBackupFileOpen() const { return backupFileOpen; }
    HACCEL Accelerators() const { return shortcuts.Table(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    bool HandleMessage(win::Message& message) override;

    // The boxes the commands open, and the key state the spoil chord reads;
    // tests answer them instead of a user.
    // The file dialogs give the path exactly as chosen; empty: cancelled.
    virtual std::wstring AskFileToOpen();
    virtual std::wstring AskFileToSave();
    // Where to write the result list; empty: cancelled.
    virtual std::wstring AskListFile();
    virtual int ShowMessage(const std::string& text, UINT type);
    virtual SHORT KeyState(int virtualKey) const;
    // The About box, help and the folder chooser; tests answer them too.
    virtual void OpenAboutBox();
    virtual void OpenHelp();
    // The chosen directory, or false when the user cancelled. Paths are
    // wide: any folder can be chosen, whatever the code page holds.
    virtual bool ChooseDirectory(const std::wstring& start, std::wstring& chosen);

    // Handlers of the message map.
    bool OnSysCommand(win::Message& message);
    bool OnQueryDragIcon(win::Message& message);
    LRESULT OnColumnClick(NMHDR* header);
    LRESULT OnGetDisplayInfo(NMHDR* header);
    LRESULT OnListCustomDraw(NMHDR* header);
    LRESULT OnListFocusChanged(NMHDR* header);
    bool OnPaint(win::Message& message);
    void OnHelpKey();
    bool OnSetCursor(win::Message& message);
    void OnExit();
    void OnAbout();
    void OnSave();
    void OnLoad();
    void OnRestore();
    void OnCheck();
    void OnRestoreInto();
    void OnNew();
    void OnSaveList();
    void OnBrowse();
    void OnSubdirectoriesClicked();
    void OnShowHelp();

private:
    static const win::MessageHandler<MainDialog> messageMap[];
    class CommandScope;

    void AddSystemMenuItem();
    void CreateImageLists();
    void SetUpIconButtons();

    // The directory the field names, as the full path a save records as its
    // root; false after telling the user why there is none.
    bool DirectoryToSave(std::wstring& root);
    void ShowSaveTakenBack(bool firstSave);
    void RunRestore();
    void RestoreOpenFile();
    void RunSpoil();
    void RunCheck();
    bool OpenBackupFileFirst();
    // Where the open file's tree is now (main_dialog_target.cpp): a root
    // that is gone makes Restore and Check ask for the folder first; false
    // when the user would not say.
    bool FindTreeFirst();
    bool ChooseTarget();
    // "<before> в каталоге '<folder>'<after>" when a folder is chosen, else
    // "<before><after>"; "Восстановление в каталог '<folder>'". Each fits the
    // bottom label, the folder as it is, whatever the code page holds.
    std::wstring InTargetLine(const std::string& before, const std::string& after) const;
    std::wstring TargetLineText() const;
    std::wstring FolderLine(const std::wstring& before, const std::wstring& after) const;
    // A backup file chosen in the open or the save dialog, exactly as
    // chosen; false when cancelled.
    bool AskBackupFile(bool open, std::wstring& path);
    bool TellLoadProblem(const std::wstring& path);
    bool TellIncompleteFile(const std::wstring& path);
    void OpenBackupFile(const std::wstring& path);
    void ResetView();
    // ResetView without the inputs and the caption, for a file about to open.
    void ClearView();
    void EnableInputs(bool enable);
    bool DirectoryExists(const std::wstring& path) const;
    bool SpoilChordHeld() const;
    void ShowCaption(const std::string& caption) const;
    void ShowOpenCaption(const std::wstring& backupPath) const;
    // The check box and the directory field follow the engine's settings.
    void FollowEngineSubdirectories();
    void ShowDirectory(std::wstring path);
    void ShowEngineSettings();
    // Save, restore, spoil and check can be stopped while they run.
    void RunEngine(const std::function<void()>& work, bool canStop = false);
    // Runs a command's handler; one that fails is said so and leaves the
    // window working (main_dialog_failures.cpp).
    bool RunCommand(win::Message& message);
    bool DispatchCommand(win::Message& message);
    void EndEngineWork();
    void RecoverFromFailure();
    void ReopenOrReset(const std::wstring& path);
    bool HandleDuringCommand(win::Message& message);
    void AskToStop(bool thenClose);
    // A message box during a command: the window draws normally meanwhile.
    int Tell(const std::string& text, UINT type);
    void TellEnd(const std::string& text);

    // Which counters the "Статус" label is to show once it is shown.
    enum class Counters { None, Saved, Loaded, Restored, Checked };

    // The labels' texts are wide: the bottom label may name an entry the
    // code page lacks. ANSI texts are shown as the ANSI API would.
    void ShowLabelText(const win::StaticText& label, const std::wstring& text) const;
    void ShowStatusLine(const std::string& text);
    void ShowStatusLine(std::wstring text);
    void ShowStatusText(const std::string& text);
    // The item and counters last reported, shown now unless a command holds them.
    void ShowItemStatus();
    void ComposeLabelTexts();
    void ShowScanned(const std::string& fullPath, bool recorded, bool isFile);
    // The code page of the entry the engine reports.
    unsigned ReportedCodePage(bool isFile) const;
    // Empties the result list and zeroes the restore counters, for a new job
    // or a new file.
    void ClearResults();
    std::string CountersText(Counters counters) const;

    kit::IconButton loadButton;
    kit::IconButton restoreButton;
    kit::IconButton saveButton;
    kit::IconButton browseButton;
    ResultList resultList;
    win::StaticText statusTextLabel;
    win::Button subdirectoriesCheck;
    win::StaticText statusLineLabel;
    win::Edit directoryEdit;
    std::wstring directoryPath = L"c:\\";
    std::wstring statusLine;
    int includeSubdirectories = 1;
    std::wstring statusText;
    ProgramEngine engine{[this](const std::string& text) { Tell(text, MB_OK | MB_ICONERROR); }};
    HICON appIcon = nullptr;
    bool backupFileOpen = false;
    // The renames of the last restore or check, and of every spoil since.
    RenameTally renamed;
    std::unique_ptr<win::ImageList> rowImages;

    win::DialogAccelerators shortcuts;
    ItemStatus itemStatus;
    Counters pendingCounters = Counters::None;
    CommandProgress progress{{statusLineLabel, statusLine},
                             {statusTextLabel, statusText},
                             resultList,
                             [this] { ComposeLabelTexts(); }};
    bool commandRunning = false;
    // What a command that fails with an exception leaves the window as:
    // as it is, as after "Новый", or showing the file on disk again.
    enum class AfterFailure { Keep, Reset, Reopen };
    AfterFailure afterFailure = AfterFailure::Keep;
    std::wstring reopenPath;
    bool stoppable = false;
    bool askingToStop = false;
    bool closeAfterCommand = false;
    bool checking = false;
};
