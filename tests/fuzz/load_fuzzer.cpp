// Feeds arbitrary bytes to the engine's Load and checks what it built
// against the reading rules applied by a plain reference reader.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/name_backup.h"
#include "memory_file_system.h"

namespace {

struct Expected {
    std::vector<std::string> entries;  // "F|long|short|dir" or "D|..."
    std::string root = "unchanged";
    bool subdirs = true;
};

std::string Field(const std::string& line, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find('\t', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    if (index == 3) return line.substr(start);
    std::size_t tab = line.find('\t', start);
    return line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
}

Expected Reference(const std::string& bytes) {
    Expected out;
    std::size_t first = bytes.find('\n');
    if (first == std::string::npos) return out;
    for (std::size_t start = first + 1; start < bytes.size();) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) lf = bytes.size();
        std::string line = bytes.substr(start, lf - start);
        start = lf + 1;
        std::string kind = Field(line, 0);
        if (kind == "File" || kind == "Dir") {
            out.entries.push_back((kind == "File" ? "F|" : "D|") + Field(line, 1) + "|" + Field(line, 2) + "|" +
                                  Field(line, 3));
        } else if (kind == "Info") {
            if (Field(line, 1) == "Root") out.root = Field(line, 2);
            if (Field(line, 1) == "SubDir") out.subdirs = Field(line, 2) == "1";
        }
    }
    return out;
}

class Observer : public NameBackupOwner {
public:
    explicit Observer(const NameBackup& engine) : engine(engine) {}
    std::vector<std::string> entries;
    int files = 0, dirs = 0;
    bool finished = false;

    void OnScanStarted() override { std::abort(); }
    void OnDirectoryScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override { std::abort(); }
    void OnFileScanned(const std::string&, const std::string&, const std::string&, const std::string&,
                            bool) override { std::abort(); }
    void OnScanFinished() override { std::abort(); }
    void OnLoadStarted() override {}
    void OnEntryLoaded(const std::string& l, const std::string& s, const std::string& d, bool isFile) override {
        // The entry being reported is not counted yet.
        if (engine.GetFileCount() != files || engine.GetDirCount() != dirs) std::abort();
        (isFile ? files : dirs) += 1;
        entries.push_back((isFile ? "F|" : "D|") + l + "|" + s + "|" + d);
    }
    void OnLoadFinished() override { finished = true; }
    void OnRenameResult(const std::string&, const std::string&, const std::string&, bool, bool) override { std::abort(); }

private:
    const NameBackup& engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    SetMemoryFile(data, size);
    NameBackup engine;
    Observer observer(engine);
    engine.SetOwner(&observer);
    engine.SetRootDir("unchanged");
    engine.SetBackupPath("fuzz.bkp");
    engine.Load();
    Expected expected = Reference(std::string(reinterpret_cast<const char*>(data), size));
    if (!observer.finished) std::abort();
    if (observer.entries != expected.entries) std::abort();
    if (engine.GetFileCount() != observer.files || engine.GetDirCount() != observer.dirs) std::abort();
    if (engine.GetRootDir() != expected.root || engine.GetIncludeSubdirs() != expected.subdirs) std::abort();
    // Nothing of the model may be renamed from here: every rename fails.
    engine.SetOwner(nullptr);
    engine.Restore();
    return 0;
}
