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
    // The variant, and every bit of the hash, into the bits taken.
    hash ^= variant * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    std::wstring name = L"~T";
    for (int i = 0; i < 6; ++i, hash >>= 5) name += digits[hash & 31];
    return name + L".TMP";
}
