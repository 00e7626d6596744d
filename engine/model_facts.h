#pragma once
// What a rename pass must know of the model as a whole before it touches any
// entry: which entries cannot be told apart on disk, and which names the
// entries of each directory still need (a temporary name must be none of
// them). Names are compared in UTF-16, without case.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_system.h"

struct NameEntry;

class ModelFacts {
public:
    ModelFacts(const std::vector<NameEntry>& directories, const std::vector<NameEntry>& files,
               const fs::CaseFold& fold);

    // Two entries of one directory with one short name (without case) and
    // different long names: the short name cannot say which item either of
    // them meant.
    bool IsAmbiguous(bool isFile, std::size_t index) const;
    // Whether an entry of `directory` has `name` as its long or short name,
    // without case. May say yes for a name no entry has, never the reverse.
    bool IsNeeded(std::wstring_view directory, std::wstring_view name) const;

private:
    const fs::CaseFold& fold;
    std::vector<bool> ambiguousDirectories, ambiguousFiles;
    std::vector<std::uint64_t> neededNames;  // sorted keys
};
