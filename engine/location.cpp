/*
 * Compares two locations component by component, so that dots and spaces missing from the actual
 * name are forgiven at the end of each component and nowhere else.
 */
#include "engine/location.h"

namespace fs {

namespace {

// The next component of `path` from `start`, and where the one after it starts.
std::wstring_view NextComponent(std::wstring_view path, std::size_t& start) {
    const std::size_t slash = path.find(L'\\', start);
    const std::wstring_view component = path.substr(start, slash == std::wstring_view::npos ? path.npos : slash - start);
    // One past the end means nothing is left; a start equal to the size still yields an empty last
    // component.
    start = slash == std::wstring_view::npos ? path.size() + 1 : slash + 1;
    return component;
}

bool SameComponent(std::wstring_view expected, std::wstring_view actual) {
    // One-sided: expected "a. " matches actual "a", but expected "a" does not match actual "a.".
    if (expected.size() < actual.size() || expected.substr(0, actual.size()) != actual) return false;
    for (wchar_t c : expected.substr(actual.size()))
        if (c != L'.' && c != L' ') return false;
    return true;
}

}  // namespace

Location Append(const Location& location, std::wstring_view name) {
    Location joined = location;
    // A second separator after a root would make an empty component, which matches no name.
    if (joined.path.empty() || joined.path.back() != L'\\') joined.path += L'\\';
    joined.path += name;
    return joined;
}

bool SameLocation(const Location& expected, const Location& actual) {
    std::wstring_view a = expected.path, b = actual.path;
    // A drive's root ends with its separator: "\??\C:\".
    if (a.size() > 1 && a.back() == L'\\') a.remove_suffix(1);
    if (b.size() > 1 && b.back() == L'\\') b.remove_suffix(1);
    std::size_t atA = 0, atB = 0;
    while (atA <= a.size() && atB <= b.size())
        if (!SameComponent(NextComponent(a, atA), NextComponent(b, atB))) return false;
    // Both must run out together: "\a\b" against "\a" leaves "b" over and fails.
    return atA > a.size() && atB > b.size();
}

}  // namespace fs
