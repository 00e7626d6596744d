#include "engine/temporary_name.h"

#include <cstdint>

namespace {

std::uint64_t Hash(std::wstring_view text, std::uint64_t hash) {
    for (wchar_t c : text) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::wstring TemporaryName(std::wstring_view relativeDirectory, std::wstring_view longName, unsigned variant) {
    // Crockford's base 32: digits and capitals without I, L, O and U.
    const wchar_t digits[] = L"0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::uint64_t hash = Hash(relativeDirectory, 14695981039346656037ull);
    hash = Hash(L"\\", hash);
    hash = Hash(longName, hash);
    hash ^= variant;
    hash *= 1099511628211ull;
    // The upper bits are the best mixed.
    hash ^= hash >> 29;
    std::wstring name = L"~T";
    for (int i = 0; i < 6; ++i, hash >>= 5) name += digits[hash & 31];
    return name + L".TMP";
}
