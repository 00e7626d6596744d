#pragma once
// Random access to the bytes of a backup file, however they come: the file
// on disk, or bytes a test holds in memory.
#include <cstddef>
#include <cstdint>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Length() = 0;
    // Reads up to `size` bytes at `offset`; returns how many it read.
    virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
    // How much the reader asks for at a time.
    virtual std::size_t BlockSize() const { return std::size_t(1) << 20; }
};
