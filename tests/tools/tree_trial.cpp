// A trial of the engine on a real tree:
//   tree_trial.exe ROOT BACKUP REPORT SANDBOX [STEPS]
// saves the tree at ROOT (subdirectories included) into BACKUP, spoils it,
// loads BACKUP, restores the tree and checks it, and holds every reported
// outcome and every change on disk against snapshots of SANDBOX (the folder
// that holds the tree and what lies beside it) taken between the steps.
// Writes REPORT in UTF-8: the counts, the items the save did not record, the
// failed renames, and one line per discrepancy. Exit code 0 only when there
// is none. With STEPS, it stops after the save, the spoil and the restore
// until the caller has looked at the disk (Trial::Pause).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "trial.h"

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 5 || count > 6) {
        std::fprintf(stderr, "usage: tree_trial ROOT BACKUP REPORT SANDBOX [STEPS]\n");
        return 2;
    }
    Trial trial(args[1], args[2], args[4], count == 6 ? args[5] : L"");
    trial.Run();
    if (!trial.WriteReport(args[3])) {
        std::fprintf(stderr, "cannot write the report\n");
        return 2;
    }
    return trial.Clean() ? 0 : 1;
}
