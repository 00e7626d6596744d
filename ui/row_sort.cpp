#include "ui/row_sort.h"

#include <windows.h>

#include <algorithm>

namespace {

// lstrcmpA compares in the thread's locale.
int MakeKey(const std::string& text, char* key, int room) {
    return LCMapStringA(GetThreadLocale(), LCMAP_SORTKEY, text.c_str(), -1, key, room);
}

}  // namespace

SortKeys::SortKeys(std::size_t expected) {
    keyOf.reserve(expected);
    spanOf.reserve(expected);
}

void SortKeys::Add(const std::string& text) {
    const auto span = static_cast<std::uint32_t>(spans.size());
    auto [known, isNew] = spanOf.try_emplace(text, span);
    keyOf.push_back(known->second);
    if (!isNew) return;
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

std::string_view SortKeys::Key(std::size_t position) const {
    const Span& span = spans[keyOf[position]];
    return {bytes.data() + span.offset, span.length};
}

int SortKeys::Compare(std::size_t first, std::size_t second) const { return Key(first).compare(Key(second)); }

// The keys are compared where they lie, with their positions beside them:
// equal keys are ordered by position, which keeps them as they were.
std::vector<std::uint32_t> SortedOrder(const SortKeys& keys, bool ascending) {
    struct Item {
        std::string_view key;
        std::uint32_t position;
    };
    std::vector<Item> items;
    items.reserve(keys.Count());
    for (std::size_t i = 0; i < keys.Count(); ++i) items.push_back({keys.Key(i), static_cast<std::uint32_t>(i)});
    std::sort(items.begin(), items.end(), [ascending](const Item& a, const Item& b) {
        const int byKey = a.key.compare(b.key);
        if (byKey != 0) return ascending ? byKey < 0 : byKey > 0;
        return a.position < b.position;
    });
    std::vector<std::uint32_t> order;
    order.reserve(items.size());
    for (const Item& item : items) order.push_back(item.position);
    return order;
}
