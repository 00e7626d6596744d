#pragma once
// Bytes that look like nothing, the same for the same seed.
#include <cstddef>
#include <string>

namespace support {

inline std::string BinaryNoise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
    return bytes;
}

}  // namespace support
