#pragma once
// Sorting many rows by a text column without comparing the texts again and
// again: each distinct text gets its sort key once (the user's locale's sort
// key, LCMapStringA with LCMAP_SORTKEY, a microsecond or two under Wine),
// and the sort compares keys byte by byte, which orders the texts as
// lstrcmpA does. The keys live only while the sort runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SortKeys {
public:
    explicit SortKeys(std::size_t expected);

    // The key of the next text. Equal texts share one key (many rows show
    // the same directory); the text must outlive this object.
    void Add(const std::string& text);
    std::size_t Count() const { return keyOf.size(); }
    // The key of the text added at that position.
    std::string_view Key(std::size_t position) const;
    // Negative, zero or positive, as lstrcmpA of the two texts.
    int Compare(std::size_t first, std::size_t second) const;

private:
    struct Span {
        std::uint32_t offset, length;
    };

    std::vector<char> bytes;               // every distinct key, back to back
    std::vector<Span> spans;               // one per distinct text
    std::vector<std::uint32_t> keyOf;      // one per text added: its span
    std::unordered_map<std::string_view, std::uint32_t> spanOf;  // by text
};

// The order in which to place the items whose keys these are: ascending or
// descending by key; items with equal keys keep their current order.
std::vector<std::uint32_t> SortedOrder(const SortKeys& keys, bool ascending);
