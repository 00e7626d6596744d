#pragma once
// Where an item really is: its name in the system's namespace, with its
// volume, as the system names the item behind an open handle
// ("\??\C:\Tree\Name.txt" under Wine). A link
// opens as what it points to, so an item whose location is not its
// directory's location and its own name is not the item its name says.
// Plain standard C++: the fuzzer's disk judges by the same rule.
#include <string>
#include <string_view>

namespace fs {

struct Location {
    std::wstring path;
};

// `location` followed by one more component.
Location Append(const Location& location, std::wstring_view name);

// Whether the system's answer `actual` names the item at `expected`. The
// names are compared exactly; the system leaves trailing dots, and at the
// end trailing spaces, out of the names it reports, so a component of
// `expected` may show without them.
bool SameLocation(const Location& expected, const Location& actual);

}  // namespace fs
