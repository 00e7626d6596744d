#include "ui/row_sort.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// lstrcmpA compares in the thread's locale.
int MakeKey(const std::string& text, char* key, int room) {
    return LCMapStringA(GetThreadLocale(), LCMAP_SORTKEY, text.c_str(), -1, key, room);
}

}  // namespace

SortKeys::SortKeys(std::size_t expected) { spans.reserve(expected); }

void SortKeys::Add(const std::string& text) {
    if (!spans.empty() && text == previous) {
        spans.push_back(spans.back());
        return;
    }
    previous = text;
    const std::size_t offset = bytes.size();
    int room = static_cast<int>(text.size()) * 4 + 16;
    bytes.resize(offset + static_cast<std::size_t>(room));
    int length = MakeKey(text, bytes.data() + offset, room);
    if (length == 0) {  // a key longer than guessed: ask for its size
        room = MakeKey(text, nullptr, 0);
        bytes.resize(offset + static_cast<std::size_t>(room));
        length = room > 0 ? MakeKey(text, bytes.data() + offset, room) : 0;
    }
    bytes.resize(offset + static_cast<std::size_t>(length));
    spans.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
}

int SortKeys::Compare(std::size_t first, std::size_t second) const {
    const Span& a = spans[first];
    const Span& b = spans[second];
    const int order = std::memcmp(bytes.data() + a.offset, bytes.data() + b.offset, std::min(a.length, b.length));
    if (order != 0) return order;
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

std::vector<std::uint32_t> SortedOrder(const SortKeys& keys, bool ascending) {
    std::vector<std::uint32_t> order(keys.Count());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int byKey = keys.Compare(a, b);
        return ascending ? byKey < 0 : byKey > 0;
    });
    return order;
}
