#pragma once
// The Linux-side tree "names" (made by tests/engine/linux_fixtures.sh): what
// a save of its folder "tree" records, and what it lists instead.
#include <cstddef>
#include <string>
#include <vector>

namespace support {

struct NamesTreeEntry {
    std::string longName;  // UTF-8 where the entry is, else the code page's bytes
    bool isFile;
    bool utf8;             // recorded in a Dir8 or File8 line
    std::string below;     // the folder below "tree" that holds it, in UTF-8; "" for "tree" itself
};

// Every item of "tree" that a save records, in no particular order.
std::vector<NamesTreeEntry> NamesTreeEntries();
std::size_t NamesTreeCount(bool isFile);

// The files of "tree" itself that a save lists as not saved: each name
// holds a control character, which could forge a line of the file.
std::vector<std::string> NamesTreeControlNames();

}  // namespace support
