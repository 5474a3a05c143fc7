// The Adler-32 checksum of a zlib stream's contents, as zlib's adler32 gives it, many bytes a step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qel {

// The checksum of size bytes at data, continuing from adler (1 for a fresh sum, as zlib starts), 32
// bytes a step on a processor with AVX2 and otherwise as Adler32Baseline makes it.
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);
// The same sum with only what every x86-64 processor has, 16 bytes a step (byte by byte elsewhere).
uint32_t Adler32Baseline(uint32_t adler, const uint8_t* data, size_t size);

}  // namespace Qel
