#include "engine/model_facts.h"

#include <algorithm>

#include "engine/name_backup.h"

namespace {

std::uint64_t Hash(const std::string& text, std::uint64_t hash = 14695981039346656037ull) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t NameKey(const std::string& upperDirectory, const std::string& upperName) {
    return Hash(upperName, Hash("\\", Hash(upperDirectory)));
}

struct KeyedEntry {
    std::uint64_t key;  // of the directory and the short name
    std::size_t index;
    bool isFile;
};

}  // namespace

ModelFacts::ModelFacts(const std::vector<NameEntry>& directories, const std::vector<NameEntry>& files,
                       const fs::UpperCase& upper)
    : upper(upper), ambiguousDirectories(directories.size()), ambiguousFiles(files.size()) {
    std::vector<KeyedEntry> keyed;
    keyed.reserve(directories.size() + files.size());
    neededNames.reserve(2 * (directories.size() + files.size()));
    // Neighbouring entries mostly share their directory: upper-case it once.
    std::string lastDirectory, upperDirectory;
    auto study = [&](const std::vector<NameEntry>& list, bool isFile) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const NameEntry& entry = list[i];
            if (i == 0 || entry.directory != lastDirectory) {
                lastDirectory = entry.directory;
                upperDirectory = upper.Of(lastDirectory);
            }
            const std::uint64_t shortKey = NameKey(upperDirectory, upper.Of(entry.shortName));
            keyed.push_back({shortKey, i, isFile});
            neededNames.push_back(shortKey);
            neededNames.push_back(NameKey(upperDirectory, upper.Of(entry.longName)));
        }
    };
    study(directories, false);
    study(files, true);
    std::sort(neededNames.begin(), neededNames.end());
    neededNames.erase(std::unique(neededNames.begin(), neededNames.end()), neededNames.end());

    std::sort(keyed.begin(), keyed.end(), [](const KeyedEntry& a, const KeyedEntry& b) { return a.key < b.key; });
    auto entryOf = [&](const KeyedEntry& k) -> const NameEntry& { return (k.isFile ? files : directories)[k.index]; };
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t last = first + 1;
        while (last < keyed.size() && keyed[last].key == keyed[first].key) ++last;
        // Equal keys are almost always equal names; compare the names to be sure.
        for (std::size_t a = first; a < last; ++a) {
            for (std::size_t b = a + 1; b < last; ++b) {
                const NameEntry& x = entryOf(keyed[a]);
                const NameEntry& y = entryOf(keyed[b]);
                // The same entry twice names one item; long names that
                // differ only in case are two items on a case-sensitive disk.
                if (!upper.Equal(x.directory, y.directory) || !upper.Equal(x.shortName, y.shortName) ||
                    x.longName == y.longName)
                    continue;
                for (const KeyedEntry* k : {&keyed[a], &keyed[b]})
                    (k->isFile ? ambiguousFiles : ambiguousDirectories)[k->index] = true;
            }
        }
        first = last;
    }
}

bool ModelFacts::IsAmbiguous(bool isFile, std::size_t index) const {
    return (isFile ? ambiguousFiles : ambiguousDirectories)[index];
}

bool ModelFacts::IsNeeded(const std::string& directory, const std::string& name) const {
    return std::binary_search(neededNames.begin(), neededNames.end(),
                              NameKey(upper.Of(directory), upper.Of(name)));
}
