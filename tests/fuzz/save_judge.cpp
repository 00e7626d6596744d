/*
 * Saves the in-memory tree two or three times and compares three views of each save: what the
 * engine reported, what its model holds, and what an independent reader finds in the file's bytes.
 * SaveTree gives each save a new engine and recorder, so only the files of the memory disk carry
 * over from one save to the next. JudgeSaves resets that disk first and puts the failure rules in
 * force for the second save alone; the first sets what the later ones are measured against.
 */
#include "save_judge.h"

#include <cstdlib>
#include <vector>

#include "engine/name_backup.h"
#include "memory_files.h"
#include "reference_reader.h"

namespace {

const std::string kBackup = "C:\\Saves\\names.bkp";
const std::string kKept = kBackup + ".bak";
const std::string kTemporaries[] = {kBackup + ".~new", kBackup + ".~bak"};

// What a save reported it recorded, in record order, as the reference
// reader gives entries: an entry in UTF-8 as one of a "D8" or "F8" line.
class SaveRecorder : public NameBackupOwner {
public:
    explicit SaveRecorder(const NameBackup& engine) : engine(engine) {}
    std::vector<std::string> recorded;
    bool discarded = false, finished = false;

    void OnScanStarted() override {}
    void OnDirectoryScanned(const std::string& l, const std::string& s, const std::string& d, const std::string&,
                            bool r) override {
        if (r) recorded.push_back(KindOf(false) + "|" + l + "|" + s + "|" + d);
    }
    void OnFileScanned(const std::string& l, const std::string& s, const std::string& d, const std::string&,
                       bool r) override {
        if (r) recorded.push_back(KindOf(true) + "|" + l + "|" + s + "|" + d);
    }
    void OnScanFinished() override { finished = true; }
    // A discard must be heard before the end of the scan; afterwards the owner would already have
    // taken the save as complete.
    void OnSaveDiscarded() override {
        if (finished) std::abort();
        discarded = true;
    }
    void OnLoadStarted() override { std::abort(); }
    void OnEntryLoaded(const std::string&, const std::string&, const std::string&, bool) override { std::abort(); }
    void OnLoadFinished() override { std::abort(); }
    void OnRenameResult(const std::string&, const std::string&, const std::string&, bool, bool) override {
        std::abort();
    }

private:
    // Works only inside a scan callback, while the engine's reported index points at the entry
    // being told. A file kept in UTF-8 gives "F8", a directory in the code page "D".
    std::string KindOf(bool isFile) const {
        const bool utf8 = engine.GetEntry(isFile, engine.GetReportedIndex()).utf8;
        return std::string(isFile ? "F" : "D") + (utf8 ? "8" : "");
    }

    const NameBackup& engine;
};

struct Saved {
    bool inPlace;
    std::vector<std::string> recorded;
};

Saved SaveTree() {
    NameBackup engine;
    SaveRecorder owner(engine);
    engine.SetOwner(&owner);
    engine.SetRootDir("C:\\Tree");
    engine.SetBackupPath(kBackup);
    engine.Save(true);
    // The end must be heard whatever happens, and exactly one of "discarded" and "in place" must
    // hold, so equal values are a contradiction.
    if (!owner.finished || owner.discarded == engine.GetSaveInPlace()) std::abort();
    // Entries stay only with the file; without it the model is as before.
    const std::size_t entries = engine.GetEntryCount(false) + engine.GetEntryCount(true);
    if (entries != (engine.GetSaveInPlace() ? owner.recorded.size() : 0)) std::abort();
    if (!engine.GetSaveInPlace() && (engine.GetDirCount() != 0 || engine.GetFileCount() != 0)) std::abort();
    return {engine.GetSaveInPlace(), owner.recorded};
}

bool Whole(const std::string& bytes) { return ReadReference(bytes).kind == ReferenceModel::Kind::Complete; }

void CheckNoTemporaries() {
    for (const std::string& name : kTemporaries)
        if (memory_files::Read(name) != "<missing>") std::abort();
}

// 64-bit FNV-1a. The product wraps modulo 2^64, and the same input gives the same rules, so a
// failing input can be replayed.
std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The rules of the second save's disk, from the input.
memory_files::WriteRules RulesFor(const std::string& input, std::size_t fileSize) {
    const std::uint64_t hash = Hash(input);
    memory_files::WriteRules rules;
    rules.hardLinks = (hash >> 32) & 1;
    const std::string held[] = {"", kBackup, kKept};
    rules.heldOpen = held[(hash >> 33) % 3];
    switch (hash % 3) {
    // For a 100-byte file the limit lies between 0 and 231, so writing can fail at the start,
    // inside the file or not at all.
    case 0: rules.bytesLeft = (hash >> 8) % (2 * fileSize + 32); break;
    case 1: rules.operationsLeft = static_cast<long>((hash >> 8) % 16); break;
    // Remainder 2 sets neither limit, but a held file or the lack of hard links can still apply.
    default: break;
    }
    return rules;
}

}  // namespace

void JudgeSaves(const std::string& input) {
    memory_files::Reset();
    const Saved first = SaveTree();
    const std::string file = memory_files::Read(kBackup);
    if (!first.inPlace || !Whole(file) || ReadReference(file).entries != first.recorded) std::abort();
    CheckNoTemporaries();
    // The first save met an empty disk. This older copy gives the second one something to replace,
    // or to leave alone when it fails.
    memory_files::Files()[memory_files::KeyOf(kKept)] = std::make_shared<std::string>("an older copy\n");
    const std::string kept = memory_files::Read(kKept);

    memory_files::Rules() = RulesFor(input, file.size());
    const Saved second = SaveTree();
    // The death is noted before the rules are cleared, and the files are read after it, with no
    // rule in force.
    const bool died = memory_files::Died();
    memory_files::Rules() = {};
    const std::string fileAfter = memory_files::Read(kBackup), keptAfter = memory_files::Read(kKept);
    if (fileAfter != file && !Whole(fileAfter)) std::abort();
    // There are just two legal states of the kept copy: untouched, or the first save moved into
    // it.
    if (keptAfter != kept && keptAfter != file) std::abort();
    if (died) {
        // This save starts from whatever the death left. The copy it keeps may be the one already
        // there or the file it replaced.
        const Saved next = SaveTree();
        const std::string fileNext = memory_files::Read(kBackup), keptNext = memory_files::Read(kKept);
        if (!next.inPlace || !Whole(fileNext) || ReadReference(fileNext).entries != next.recorded) std::abort();
        if (keptNext != keptAfter && keptNext != fileAfter) std::abort();
    } else if (second.inPlace) {
        if (!Whole(fileAfter) || ReadReference(fileAfter).entries != second.recorded) std::abort();
        // A file without entries never replaces a kept copy.
        if (keptAfter != (ReadReference(file).entries.empty() ? kept : file)) std::abort();
    } else if (fileAfter != file || keptAfter != kept) {
        std::abort();
    }
    // Reached from every branch: after a death it is the third save that must have cleared the
    // leftovers.
    CheckNoTemporaries();
}
