#pragma once
// Sorting many rows by a text column without comparing the texts again and
// again: each row's text gets its sort key once (the user's locale's sort
// key, LCMapStringA with LCMAP_SORTKEY), and the sort compares keys byte by
// byte, which orders the texts as lstrcmpA does. The keys live only while
// the sort runs.
#include <cstdint>
#include <string>
#include <vector>

class SortKeys {
public:
    explicit SortKeys(std::size_t expected);

    // The key of the next text; a text equal to the one before it shares
    // its key (the rows of one directory come together).
    void Add(const std::string& text);
    std::size_t Count() const { return spans.size(); }
    // Negative, zero or positive, as lstrcmpA of the two texts.
    int Compare(std::size_t first, std::size_t second) const;

private:
    struct Span {
        std::uint32_t offset, length;
    };

    std::vector<char> bytes;  // every key, back to back
    std::vector<Span> spans;  // one per text
    std::string previous;
};

// The order in which to place the items whose keys these are: ascending or
// descending by key; items with equal keys keep their current order.
std::vector<std::uint32_t> SortedOrder(const SortKeys& keys, bool ascending);
