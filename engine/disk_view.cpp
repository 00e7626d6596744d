/*
 * Caches directory listings by real location and answers name lookups from them without going back
 * to the disk. DiskView lists a directory on first request and hands out a DirectoryState, whose
 * two folded-name maps point into its items by index. Renames must go through Rename or Plan,
 * which keep the items and both maps in step. Forgotten states leave the cache but stay alive
 * until they are released.
 */
#include "engine/disk_view.h"

#include <iterator>
#include <utility>

#include "engine/path_rules.h"

DirectoryState::DirectoryState(const fs::CaseFold& fold, std::wstring path, fs::Location location)
    : path(std::move(path)), location(std::move(location)), fold(fold) {}

// The result is a shared buffer that the next call overwrites, so use it up before folding another
// name.
const std::wstring& DirectoryState::Key(std::wstring_view name) const {
    key.assign(name);
    for (wchar_t& c : key) c = fold.Of(c);
    return key;
}

int DirectoryState::FindExact(std::wstring_view name) const {
    auto range = byName.equal_range(Key(name));
    for (auto it = range.first; it != range.second; ++it)
        if (items[static_cast<std::size_t>(it->second)].name == name) return it->second;
    return kNoItem;
}

// An exact match wins even after several inexact ones. With "Readme" and "README" listed, "README"
// gives its own index and "readme" gives kSeveralItems.
int DirectoryState::FindOwnName(std::wstring_view name) const {
    auto range = byName.equal_range(Key(name));
    int found = kNoItem;
    for (auto it = range.first; it != range.second; ++it) {
        if (items[static_cast<std::size_t>(it->second)].name == name) return it->second;
        found = found == kNoItem ? it->second : kSeveralItems;
    }
    return found;
}

// Indexes are never negative, so passing kNoItem as `except` leaves no item out.
bool DirectoryState::NameTakenByOther(std::wstring_view name, int except) const {
    const std::wstring& folded = Key(name);
    for (const auto* map : {&byName, &byAlias}) {
        auto range = map->equal_range(folded);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second != except) return true;
    }
    return false;
}

int DirectoryState::FindAlias(std::wstring_view name) const {
    auto range = byAlias.equal_range(Key(name));
    return range.first == range.second ? kNoItem : range.first->second;
}

// Works on diskName, so planned renames don't affect it. Both sides are trimmed: "a." and "a.."
// are twins through "a".
bool DirectoryState::HasTrimmedTwin(int index) const {
    std::wstring_view name = items[static_cast<std::size_t>(index)].diskName;
    if (!paths::EndsInDotOrSpace(name)) return false;
    while (paths::EndsInDotOrSpace(name)) name.remove_suffix(1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        std::wstring_view other = items[i].diskName;
        while (other.size() > name.size() && paths::EndsInDotOrSpace(other)) other.remove_suffix(1);
        if (fold.Equal(other, name)) return true;
    }
    return false;
}

// The maps store positions in items, so reordering or erasing items afterwards would make them
// point at the wrong ones.
void DirectoryState::Fill(std::vector<DiskItem> listed) {
    items = std::move(listed);
    byName.clear();
    byAlias.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DiskItem& item = items[i];
        byName.emplace(fold.Of(item.name), static_cast<int>(i));
        if (!item.alias.empty()) byAlias.emplace(fold.Of(item.alias), static_cast<int>(i));
    }
}

void DirectoryState::Rename(int index, const std::wstring& newName, bool aliasKnown) {
    DiskItem& item = items[static_cast<std::size_t>(index)];
    // Other items may share the folded key, so only the entry with this index goes. It must run
    // before the name and alias change, as the old keys are computed from them.
    auto forget = [index](std::unordered_multimap<std::wstring, int>& map, const std::wstring& key) {
        auto range = map.equal_range(key);
        for (auto it = range.first; it != range.second;) it = it->second == index ? map.erase(it) : std::next(it);
    };
    forget(byName, fold.Of(item.name));
    if (!item.alias.empty()) forget(byAlias, fold.Of(item.alias));
    item.name = newName;
    item.diskName = newName;
    item.alias.clear();
    item.aliasKnown = aliasKnown;
    byName.emplace(fold.Of(item.name), index);
}

void DirectoryState::Plan(int index, const std::wstring& newName) {
    // Copied, because Rename overwrites diskName with the new name.
    const std::wstring onDisk = items[static_cast<std::size_t>(index)].diskName;
    Rename(index, newName, false);
    items[static_cast<std::size_t>(index)].diskName = onDisk;
}

DirectoryState& DiskView::Directory(const std::wstring& path, const fs::Location& location) {
    auto found = directories.find(location.path);
    if (found != directories.end()) return *found->second;
    // Stored before listing, so a failed listing is remembered too: later calls get the same empty
    // state with its listError until it is forgotten.
    DirectoryState& state =
        *directories.emplace(location.path, std::make_unique<DirectoryState>(fold, path, location)).first->second;
    fs::DirectoryListing listing(path);
    std::vector<DiskItem> items;
    if (!listing.IsOpen()) {
        state.listError = listing.OpenError();
    } else {
        fs::ListedItem listed;
        while (listing.Next(listed))
            items.push_back(
                {listed.name, listed.alias, listed.isDirectory, listed.isLink, true, listed.name, listed.id});
    }
    state.Fill(std::move(items));
    return state;
}

void DiskView::ForgetAll() { ForgetRange(directories.begin(), directories.end()); }

// Keys at or below the location: the location itself, then everything that
// starts with it and a separator, which sorts before the location and a "]".
void DiskView::Forget(const fs::Location& location) {
    std::wstring key = location.path;
    if (key.size() > 1 && key.back() == L'\\') key.pop_back();  // a drive's root
    for (const std::wstring& own : {key, key + L"\\"}) {
        auto found = directories.find(own);
        if (found != directories.end()) ForgetRange(found, std::next(found));
    }
    // A backslash is 0x5C and "]" is 0x5D, so for C:\dir this takes C:\dir\sub but not C:\dir2.
    // C:\dir-old sorts between C:\dir and C:\dir\, which is why the location itself is looked up
    // separately above.
    ForgetRange(directories.lower_bound(key + L"\\"), directories.lower_bound(key + L"]"));
}

// Ownership moves to `forgotten` before the erase, so references handed out earlier stay valid.
// The generation rises even for an empty range, and more than once in a Forget that finds its
// location, so compare it only for change.
void DiskView::ForgetRange(Directories::iterator first, Directories::iterator last) {
    for (auto it = first; it != last; ++it) forgotten.push_back(std::move(it->second));
    directories.erase(first, last);
    ++generation;
}
