/*
 * Keeps the expected names as literal tables and derives the count from them, so a new row needs
 * no second change here.
 */
#include "names_tree.h"

#include <algorithm>

namespace support {

std::vector<NamesTreeEntry> NamesTreeEntries() {
    // Full-width quotes, slashes and colons are legal in a name where their ASCII look-alikes are
    // not, so a lossy conversion would show. The last two rows lie in folders that have rows of
    // their own.
    return {
        {"Plain Long Name.txt", true, false, ""},
        {std::string(255, 'L'), true, false, ""},
        {u8"café au lait.txt", true, true, ""},
        {u8"Łódź city.txt", true, true, ""},
        {u8"＂quoted＂ long.txt", true, true, ""},
        {u8"slash／name long.txt", true, true, ""},
        {u8"colon：name long.txt", true, true, ""},
        {u8"文件 long name.txt", true, true, ""},
        {u8"😀 smile long.txt", true, true, ""},
        {u8"Ünïcödé dir long", false, true, ""},
        // Best-fitted into the code page, these two would climb out of the tree.
        {u8"up＼..＼..＼outside long folder", false, true, ""},
        {u8"up＼..＼..", false, true, ""},
        {"Inside Unicode Dir.txt", true, true, u8"\\Ünïcödé dir long"},
        {"Inside Escaping Folder.txt", true, true, u8"\\up＼..＼..＼outside long folder"},
    };
}

std::size_t NamesTreeCount(bool isFile) {
    const std::vector<NamesTreeEntry> entries = NamesTreeEntries();
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const NamesTreeEntry& e) { return e.isFile == isFile; }));
}

std::vector<std::string> NamesTreeControlNames() {
    // Written raw, the second name would break the line and go on as a File line for "Forged
    // Name.txt".
    return {"tab\tname long.txt", "line\nFile\tForged Name.txt\tFORGED.TXT\tC:\\ long.txt"};
}

}  // namespace support
