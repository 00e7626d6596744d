#pragma once
// The temporary names a rename goes through on its way to a name that only
// another name can give (a short name that is the item's own alias, a change
// of case). Each is derived from the entry, so that an item a stopped or
// killed pass left under one is found again by the entry it belongs to:
// "~T", six base-32 characters of a hash of the item's path below the root
// of its backup file and of its long name, and ".TMP". The variants differ
// in the hash, for when one is taken.
#include <string>
#include <string_view>

constexpr unsigned kTemporaryVariants = 16;

// `relativeDirectory`: the directories from the root to the item's own, by
// their long names, joined by "\" ("" for an item in the root).
std::wstring TemporaryName(std::wstring_view relativeDirectory, std::wstring_view longName, unsigned variant);
