#pragma once
// Sorting many rows by a text column without comparing the texts again and
// again: each distinct text gets its sort key once (the user's locale's sort
// key of the text in UTF-16, LCMapStringW with LCMAP_SORTKEY, about a
// microsecond under Wine), and the sort compares keys byte by byte, which
// orders the texts as lstrcmpW does, and ANSI texts as lstrcmpA. The texts
// are bytes of a code page (a row's names may be UTF-8 or ANSI); each
// distinct one is converted once. The keys live only while the sort runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SortKeys {
public:
    // Room for that many texts of that many bytes in all.
    SortKeys(std::size_t count, std::size_t textBytes);

    // The key of the next text, bytes of that code page. Equal texts share
    // one key (many rows show the same directory); the text must outlive
    // this object.
    void Add(const std::string& text, unsigned codePage = 0);
    std::size_t Count() const { return keyOf.size(); }
    // The key of the text added at that position.
    std::string_view Key(std::size_t position) const;
    // Negative, zero or positive, as lstrcmpW of the two texts.
    int Compare(std::size_t first, std::size_t second) const;

private:
    struct Distinct {
        std::string_view text;
        unsigned codePage;
        std::uint32_t offset, length;  // of its key in bytes
    };

    std::uint32_t MakeKey(const std::string& text, unsigned codePage);
    void GrowTable();

    std::vector<char> bytes;            // every distinct text's key, back to back
    std::vector<Distinct> distinct;     // in the order first seen
    std::vector<std::uint32_t> keyOf;   // one per text added: its distinct text
    // Open addressing by the text's hash: a distinct text's number plus 1,
    // 0 where free; never more than half full.
    std::vector<std::uint32_t> table;
    std::wstring wide;  // the text being keyed, in UTF-16
};

// The order in which to place the items whose keys these are: ascending or
// descending by key; items with equal keys keep their current order.
std::vector<std::uint32_t> SortedOrder(const SortKeys& keys, bool ascending);
