#include "ui/row_sort.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A sort key is about three bytes a character, and a few more.
std::size_t KeyRoom(std::size_t textBytes) { return textBytes * 4 + 16; }

// lstrcmpW compares in the thread's locale, texts ended by their NUL; a
// sort key is bytes, however the call is declared.
int SortKeyOf(const std::wstring& text, char* key, int room) {
    return LCMapStringW(GetThreadLocale(), LCMAP_SORTKEY, text.c_str(), -1, reinterpret_cast<LPWSTR>(key), room);
}

// The text up to a NUL, as lstrcmpA and the list view take it; bytes that
// do not convert become U+FFFD, as the list shows them.
void ToWide(const std::string& text, unsigned codePage, std::wstring& wide) {
    wide.clear();
    const int size = static_cast<int>(std::char_traits<char>::length(text.c_str()));
    if (size == 0) return;
    const int length = MultiByteToWideChar(codePage, 0, text.c_str(), size, nullptr, 0);
    if (length <= 0) return;
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(codePage, 0, text.c_str(), size, &wide[0], length);
}

std::size_t TableSizeFor(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    return size;
}

std::size_t HashOf(std::string_view text, unsigned codePage) {
    return std::hash<std::string_view>{}(text) ^ codePage;
}

}  // namespace

SortKeys::SortKeys(std::size_t count, std::size_t textBytes) : table(TableSizeFor(count), 0) {
    keyOf.reserve(count);
    bytes.reserve(textBytes * 3 + 8 * count);
}

void SortKeys::Add(const std::string& text, unsigned codePage) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t slot = HashOf(text, codePage) & mask;; slot = (slot + 1) & mask) {
        if (table[slot] == 0) {
            const std::uint32_t made = MakeKey(text, codePage);
            table[slot] = made + 1;
            keyOf.push_back(made);
            if (2 * distinct.size() > table.size()) GrowTable();  // more texts than announced
            return;
        }
        const Distinct& seen = distinct[table[slot] - 1];
        if (seen.text == text && seen.codePage == codePage) {
            keyOf.push_back(table[slot] - 1);
            return;
        }
    }
}

std::uint32_t SortKeys::MakeKey(const std::string& text, unsigned codePage) {
    ToWide(text, codePage, wide);
    const std::size_t offset = bytes.size();
    int room = static_cast<int>(KeyRoom(text.size()));
    bytes.resize(offset + static_cast<std::size_t>(room));
    int length = SortKeyOf(wide, bytes.data() + offset, room);
    if (length == 0) {  // a key longer than guessed: ask for its size
        room = SortKeyOf(wide, nullptr, 0);
        bytes.resize(offset + static_cast<std::size_t>(std::max(room, 0)));
        length = room > 0 ? SortKeyOf(wide, bytes.data() + offset, room) : 0;
    }
    bytes.resize(offset + static_cast<std::size_t>(length));
    distinct.push_back({text, codePage, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
    return static_cast<std::uint32_t>(distinct.size() - 1);
}

void SortKeys::GrowTable() {
    table.assign(table.size() * 2, 0);
    const std::size_t mask = table.size() - 1;
    for (std::uint32_t number = 0; number < distinct.size(); ++number) {
        std::size_t slot = HashOf(distinct[number].text, distinct[number].codePage) & mask;
        while (table[slot] != 0) slot = (slot + 1) & mask;
        table[slot] = number + 1;
    }
}

std::string_view SortKeys::Key(std::size_t position) const {
    const Distinct& text = distinct[keyOf[position]];
    return {bytes.data() + text.offset, text.length};
}

int SortKeys::Compare(std::size_t first, std::size_t second) const { return Key(first).compare(Key(second)); }

namespace {

// The bytes that every key begins with.
std::size_t CommonPrefix(const SortKeys& keys) {
    if (keys.Count() == 0) return 0;
    const std::string_view first = keys.Key(0);
    std::size_t common = first.size();
    for (std::size_t i = 1; i < keys.Count() && common > 0; ++i) {
        const std::string_view key = keys.Key(i);
        const std::size_t limit = std::min(common, key.size());
        std::size_t same = 0;
        while (same < limit && key[same] == first[same]) ++same;
        common = same;
    }
    return common;
}

// Eight bytes of the key from that offset as one number, 0 past its end:
// numbers that differ order their keys as the keys' bytes do.
std::uint64_t HeadOf(std::string_view key, std::size_t offset) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = offset + i;
        head = (head << 8) | (at < key.size() ? static_cast<unsigned char>(key[at]) : 0u);
    }
    return head;
}

}  // namespace

// Most comparisons end at the eight bytes after the prefix that all keys
// share, held beside the position; equal keys are ordered by position,
// which keeps them as they were.
std::vector<std::uint32_t> SortedOrder(const SortKeys& keys, bool ascending) {
    struct Item {
        std::uint64_t head;
        std::string_view key;
        std::uint32_t position;
    };
    const std::size_t common = CommonPrefix(keys);
    std::vector<Item> items;
    items.reserve(keys.Count());
    for (std::size_t i = 0; i < keys.Count(); ++i) {
        const std::string_view key = keys.Key(i);
        items.push_back({HeadOf(key, common), key, static_cast<std::uint32_t>(i)});
    }
    std::sort(items.begin(), items.end(), [ascending](const Item& a, const Item& b) {
        if (a.head != b.head) return ascending ? a.head < b.head : a.head > b.head;
        const int byKey = a.key.compare(b.key);
        if (byKey != 0) return ascending ? byKey < 0 : byKey > 0;
        return a.position < b.position;
    });
    std::vector<std::uint32_t> order;
    order.reserve(items.size());
    for (const Item& item : items) order.push_back(item.position);
    return order;
}
