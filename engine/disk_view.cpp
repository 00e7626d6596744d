#include "engine/disk_view.h"

#include <iterator>
#include <utility>

int DirectoryState::FindExact(const std::string& name) const {
    auto range = byName.equal_range(upper->Of(name));
    for (auto it = range.first; it != range.second; ++it)
        if (items[static_cast<std::size_t>(it->second)].name == name) return it->second;
    return kNoItem;
}

int DirectoryState::FindOwnName(const std::string& name) const {
    auto range = byName.equal_range(upper->Of(name));
    int found = kNoItem;
    for (auto it = range.first; it != range.second; ++it) {
        if (items[static_cast<std::size_t>(it->second)].name == name) return it->second;
        found = found == kNoItem ? it->second : kSeveralItems;
    }
    return found;
}

bool DirectoryState::NameTakenByOther(const std::string& name, int except) const {
    const std::string key = upper->Of(name);
    if (takenByInexact.count(key)) return true;
    for (const auto* map : {&byName, &byAlias}) {
        auto range = map->equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second != except) return true;
    }
    return false;
}

int DirectoryState::FindAlias(const std::string& name) const {
    auto range = byAlias.equal_range(upper->Of(name));
    return range.first == range.second ? kNoItem : range.first->second;
}

void DirectoryState::Fill(std::vector<DiskItem> listed, const fs::UpperCase& upperCase) {
    upper = &upperCase;
    items = std::move(listed);
    byName.clear();
    byAlias.clear();
    takenByInexact.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DiskItem& item = items[i];
        // A name the code page cannot hold matches no name of the model.
        if (!item.exact) {
            takenByInexact.insert(upperCase.Of(item.name));
            if (!item.alias.empty()) takenByInexact.insert(upperCase.Of(item.alias));
            continue;
        }
        byName.emplace(upperCase.Of(item.name), static_cast<int>(i));
        if (!item.alias.empty()) byAlias.emplace(upperCase.Of(item.alias), static_cast<int>(i));
    }
}

void DirectoryState::Rename(int index, const std::string& newName, bool aliasKnown, const std::string& alias) {
    DiskItem& item = items[static_cast<std::size_t>(index)];
    auto forget = [index](std::unordered_multimap<std::string, int>& map, const std::string& key) {
        auto range = map.equal_range(key);
        for (auto it = range.first; it != range.second;) it = it->second == index ? map.erase(it) : std::next(it);
    };
    if (item.exact) {
        forget(byName, upper->Of(item.name));
        if (!item.alias.empty()) forget(byAlias, upper->Of(item.alias));
    }
    item.exact = true;
    item.name = newName;
    item.diskName = newName;
    item.alias = aliasKnown ? alias : std::string();
    item.aliasKnown = aliasKnown;
    byName.emplace(upper->Of(item.name), index);
    if (!item.alias.empty()) byAlias.emplace(upper->Of(item.alias), index);
}

void DirectoryState::Plan(int index, const std::string& newName) {
    const std::string onDisk = items[static_cast<std::size_t>(index)].diskName;
    Rename(index, newName, false, "");
    items[static_cast<std::size_t>(index)].diskName = onDisk;
}

DirectoryState& DiskView::Directory(const std::string& path) {
    const std::string key = upper.Of(path);
    auto found = directories.find(key);
    if (found != directories.end()) return found->second;
    DirectoryState& state = directories[key];
    fs::DirectoryListing listing(path);
    std::vector<DiskItem> items;
    if (!listing.IsOpen()) {
        state.listError = listing.OpenError();
    } else {
        fs::ListedItem listed;
        while (listing.Next(listed))
            items.push_back(
                {listed.name, listed.alias, listed.exact, listed.isDirectory, listed.isLink, true, listed.name});
    }
    state.Fill(std::move(items), upper);
    return state;
}

void DiskView::ForgetAll() { directories.clear(); }

// Keys at or below the path: the path itself, then everything that starts
// with it and a separator, which sorts before the path and a "]".
void DiskView::Forget(const std::string& path) {
    const std::string key = upper.Of(path);
    directories.erase(key);
    auto first = directories.lower_bound(key + "\\");
    auto last = directories.lower_bound(key + "]");
    directories.erase(first, last);
}
