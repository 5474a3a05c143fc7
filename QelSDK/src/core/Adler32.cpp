// The Adler-32 checksum of a zlib stream's contents, as zlib's adler32 gives it, many bytes a step.
#include "core/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace Qel {
namespace {

constexpr uint32_t kBase = 65521;
// The most bytes summed between two reductions, in steps of 16, before the 32-bit lanes could
// overflow (zlib's own bound for its 32-bit sums is 5552).
constexpr size_t kBlock = 5552 / 16 * 16;

}  // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  uint64_t a = adler & 0xFFFF;
  uint64_t b = adler >> 16;
#if defined(__SSE2__)
  // Over a block of n bytes from sums a and b: a gains every byte, and b gains n times a plus each
  // byte weighted by how many sums follow it, its own among them. A 16-byte step adds its bytes at
  // weights 16 down to 1 and, through the running total of the steps before it, 16 for every step
  // after it.
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsLow = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
  const __m128i weightsHigh = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
  while (size >= 16) {
    const size_t n = std::min(size, kBlock) & ~size_t{15};
    __m128i sums = zero;      // the bytes so far, in two 64-bit lanes
    __m128i before = zero;    // the bytes before each step, summed over the steps
    __m128i weighted = zero;  // each byte times its weight within its step, in four 32-bit lanes
    for (const uint8_t* end = data + n; data != end; data += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
      before = _mm_add_epi32(before, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
    }
    alignas(16) uint32_t lanes[3][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
    const uint64_t blockSum = uint64_t{lanes[0][0]} + lanes[0][2];
    const uint64_t blockBefore = uint64_t{lanes[1][0]} + lanes[1][2];
    const uint64_t blockWeighted = uint64_t{lanes[2][0]} + lanes[2][1] + lanes[2][2] + lanes[2][3];
    b = (b + n * a + 16 * blockBefore + blockWeighted) % kBase;
    a = (a + blockSum) % kBase;
    size -= n;
  }
#endif
  while (size > 0) {
    const size_t n = std::min(size, kBlock);
    for (const uint8_t* end = data + n; data != end; ++data) {
      a += *data;
      b += a;
    }
    a %= kBase;
    b %= kBase;
    size -= n;
  }
  return static_cast<uint32_t>(b << 16 | a);
}

}  // namespace Qel
