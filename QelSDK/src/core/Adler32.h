// The Adler-32 checksum of a zlib stream's contents, as zlib's adler32 gives it, many bytes a step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qel {

// The checksum of size bytes at data, continuing from adler (1 for a fresh sum, as zlib starts).
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);

}  // namespace Qel
