#include "engine/model_facts.h"

#include <algorithm>

#include "engine/name_entry.h"

namespace {

// Of the text's folded form, folded as it goes.
std::uint64_t Hash(std::wstring_view text, const fs::CaseFold& fold, std::uint64_t hash = 14695981039346656037ull) {
    for (wchar_t c : text) {
        hash ^= static_cast<std::uint16_t>(fold.Of(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t NameKey(std::wstring_view directory, std::wstring_view name, const fs::CaseFold& fold) {
    return Hash(name, fold, Hash(L"\\", fold, Hash(directory, fold)));
}

// An entry's strings in UTF-16; false when one of them does not convert
// exactly (such an entry is refused before anything is renamed).
struct WideNames {
    std::wstring longName, shortName, directory;
};

bool Convert(const NameEntry& entry, WideNames& wide) {
    const unsigned codePage = CodePageOf(entry);
    return fs::ToWide(codePage, entry.longName, wide.longName) && fs::ToWide(codePage, entry.shortName, wide.shortName) &&
           fs::ToWide(codePage, entry.directory, wide.directory);
}

struct KeyedEntry {
    std::uint64_t key;  // of the directory and the short name
    std::size_t index;
    bool isFile;
};

}  // namespace

ModelFacts::ModelFacts(const std::vector<NameEntry>& directories, const std::vector<NameEntry>& files,
                       const fs::CaseFold& fold)
    : fold(fold), ambiguousDirectories(directories.size()), ambiguousFiles(files.size()) {
    std::vector<KeyedEntry> keyed;
    keyed.reserve(directories.size() + files.size());
    neededNames.reserve(2 * (directories.size() + files.size()));
    WideNames wide;
    auto study = [&](const std::vector<NameEntry>& list, bool isFile) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!Convert(list[i], wide)) continue;
            const std::uint64_t shortKey = NameKey(wide.directory, wide.shortName, fold);
            keyed.push_back({shortKey, i, isFile});
            neededNames.push_back(shortKey);
            neededNames.push_back(NameKey(wide.directory, wide.longName, fold));
        }
    };
    study(directories, false);
    study(files, true);
    std::sort(neededNames.begin(), neededNames.end());
    neededNames.erase(std::unique(neededNames.begin(), neededNames.end()), neededNames.end());

    std::sort(keyed.begin(), keyed.end(), [](const KeyedEntry& a, const KeyedEntry& b) { return a.key < b.key; });
    auto entryOf = [&](const KeyedEntry& k) -> const NameEntry& { return (k.isFile ? files : directories)[k.index]; };
    WideNames x, y;
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t last = first + 1;
        while (last < keyed.size() && keyed[last].key == keyed[first].key) ++last;
        // Equal keys are almost always equal names; compare the names to be sure.
        for (std::size_t a = first; a < last; ++a) {
            for (std::size_t b = a + 1; b < last; ++b) {
                Convert(entryOf(keyed[a]), x);
                Convert(entryOf(keyed[b]), y);
                // The same entry twice names one item; long names that
                // differ only in case are two items on a case-sensitive disk.
                if (!fold.Equal(x.directory, y.directory) || !fold.Equal(x.shortName, y.shortName) ||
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

bool ModelFacts::IsNeeded(std::wstring_view directory, std::wstring_view name) const {
    return std::binary_search(neededNames.begin(), neededNames.end(), NameKey(directory, name, fold));
}
