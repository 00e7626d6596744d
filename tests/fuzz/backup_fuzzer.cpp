// Feeds arbitrary bytes to the engine as a backup file: Load is held against
// a plain reference reader, then the loaded model is restored, spoiled and
// checked on a fresh in-memory tree, each pass judged against the disk; last,
// the tree those passes left is saved, under write rules the bytes choose,
// and each save judged against the files it leaves.
// The text before the first LF, which no load reads, chooses the passes:
// R restore, S spoil, C a check and then a restore, any other byte by its
// value; at most four. An empty first line gives spoil, check, restore.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/name_backup.h"
#include "memory_disk.h"
#include "reference_reader.h"
#include "rename_judge.h"
#include "save_judge.h"

namespace {

class LoadObserver : public NameBackupOwner {
public:
    explicit LoadObserver(const NameBackup& engine) : engine(engine) {}
    std::vector<std::string> entries;
    int files = 0, dirs = 0;
    bool finished = false;

    void OnScanStarted() override { std::abort(); }
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override {
        std::abort();
    }
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                       bool) override {
        std::abort();
    }
    void OnScanFinished() override { std::abort(); }
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string& l, const std::string& s, const std::string& d, bool isFile) override {
        // The entry being reported is not counted yet.
        if (engine.GetFileCount() != files || engine.GetDirCount() != dirs) std::abort();
        (isFile ? files : dirs) += 1;
        const bool utf8 = engine.GetEntry(isFile, engine.GetReportedIndex()).utf8;
        entries.push_back(std::string(isFile ? "F" : "D") + (utf8 ? "8|" : "|") + l + "|" + s + "|" + d);
    }
    void OnLoadFinished() override { finished = true; }
    void OnRenameResult(const std::string&, const std::string&, const std::string&, bool, bool) override {
        std::abort();
    }

private:
    const NameBackup& engine;
};

enum class Step { Restore, Spoil, CheckThenRestore };

std::vector<Step> StepsChosenBy(const std::string& bytes) {
    const std::string firstLine = bytes.substr(0, bytes.find('\n'));
    if (firstLine.empty()) return {Step::Spoil, Step::CheckThenRestore, Step::Restore};
    std::vector<Step> steps;
    for (std::size_t i = 0; i < firstLine.size() && i < 4; ++i) {
        switch (firstLine[i]) {
        case 'R': steps.push_back(Step::Restore); break;
        case 'S': steps.push_back(Step::Spoil); break;
        case 'C': steps.push_back(Step::CheckThenRestore); break;
        default: steps.push_back(static_cast<Step>(static_cast<unsigned char>(firstLine[i]) % 3)); break;
        }
    }
    return steps;
}

// The Root line gives the ANSI root; a Root8 line whose bytes are UTF-8
// gives the exact one, and the ANSI one too when the file has no Root line.
void CheckRoot(const NameBackup& engine, const ReferenceModel& expected) {
    std::wstring exact;
    const bool exactRoot = expected.hasRoot8 && fs::ToWide(fs::kUtf8CodePage, expected.root8, exact);
    if (expected.hasRoot && engine.GetRootDir() != expected.root) std::abort();
    if (exactRoot && engine.GetRootDirWide() != exact) std::abort();
    if (!expected.hasRoot && !exactRoot && engine.GetRootDir() != "unchanged") std::abort();
}

void CheckLoad(const NameBackup& engine, const LoadObserver& observer, const ReferenceModel& expected) {
    if (!observer.finished) std::abort();
    if (observer.entries != expected.entries) std::abort();
    if (engine.GetFileCount() != observer.files || engine.GetDirCount() != observer.dirs) std::abort();
    CheckRoot(engine, expected);
    if (engine.GetIncludeSubdirs() != (expected.subdirsLine ? expected.subdirs : true)) std::abort();
    const LoadStatus statuses[] = {LoadStatus::NotBackup, LoadStatus::Backup, LoadStatus::CompleteBackup,
                                   LoadStatus::IncompleteBackup};
    if (engine.GetLoadStatus() != statuses[static_cast<int>(expected.kind)]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    memory_disk::SetBackupBytes(data, size);
    memory_disk::Rebuild();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    NameBackup engine;
    LoadObserver observer(engine);
    engine.SetOwner(&observer);
    engine.SetRootDir("unchanged");
    engine.SetBackupPath("fuzz.bkp");
    engine.Load();
    const ReferenceModel expected = ReadReference(bytes);
    CheckLoad(engine, observer, expected);

    // A root in UTF-8 stands in for the ANSI one.
    const RecordedRoot root = expected.hasRoot8 ? RecordedRoot{expected.root8, true} : RecordedRoot{expected.root, false};
    RenameJudge judge(engine, expected.hasRoot || expected.hasRoot8 ? &root : nullptr);
    engine.SetOwner(&judge);
    for (Step step : StepsChosenBy(bytes)) {
        switch (step) {
        case Step::Restore: judge.Run(Pass::Restore); break;
        case Step::Spoil: judge.Run(Pass::Spoil); break;
        case Step::CheckThenRestore: judge.CheckThenRestore(); break;
        }
    }
    JudgeSaves(bytes);
    return 0;
}
