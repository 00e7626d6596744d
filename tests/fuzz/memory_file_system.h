#pragma once
#include <cstddef>

#include "engine/file_system.h"

// The bytes ReadOnlyFile hands out, whatever path it is opened with.
void SetMemoryFile(const unsigned char* bytes, std::size_t length);
