// A save killed at any item leaves the file it would replace and its .bak
// as they were; what it left beside them goes with the next save.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

std::string DriverPath() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\') + 1) + "save_driver.exe";
}

// Runs a save of `tree` into `backup` in a process of its own until it has
// reported `at` items, and kills it there.
void KillSaveAt(const std::string& tree, const std::string& backup, int at) {
    const std::string event = "tolvaan-save-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(at);
    HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    REQUIRE(reached != nullptr);
    std::string command = "\"" + DriverPath() + "\" \"" + tree + "\" \"" + backup + "\" " + std::to_string(at) + " " + event;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    HANDLE waits[] = {reached, process.hProcess};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 60000);
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(reached);
    REQUIRE_MESSAGE(woke == WAIT_OBJECT_0, "the save did not reach item ", at);
}

}  // namespace

TEST_CASE("saves killed part-way, twice in a row, leave the file and its .bak; the next save clears what they left") {
    TempDir tree, out;
    MakeLongNamedFiles(tree.Path(), 1500);
    const std::string file = out / "killed.bkp";
    const SaveNames before = SavedWithOlderCopy(tree.Path(), file);
    WriteFile(tree / "One More Long File Name.txt", "x");

    for (int at : {1000, 20}) {
        CAPTURE(at);
        KillSaveAt(tree.Path(), file, at);
        const SaveNames after = NamesBeside(file);
        CHECK(after.file == before.file);
        CHECK(after.kept == before.kept);
        CHECK(after.keptTemporary == "<missing>");
        // What the killed save had written is only under its temporary name.
        CHECK(after.newTemporary != "<missing>");
        CHECK(LoadedFileAt(file).status == LoadStatus::CompleteBackup);
    }
    ObservedEngine next;
    next.Save(tree.Path(), file, true);
    REQUIRE(next.engine.GetSaveInPlace());
    const SaveNames saved = NamesBeside(file);
    CHECK(saved.kept == before.file);
    CHECK(saved.newTemporary == "<missing>");
    CHECK(saved.keptTemporary == "<missing>");
    CheckWholeLines(saved.file);
    CHECK(LoadedFileAt(file).entries.size() == 1501);
}
