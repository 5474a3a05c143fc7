// The Adler-32 checksum of a zlib stream's contents, as zlib's adler32 gives it, many bytes a step.
#include "core/Adler32.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>

namespace Qel {
namespace {

constexpr uint32_t kBase = 65521;
// The most bytes summed between two reductions, a multiple of 32 within zlib's own bound (5552) for
// 32-bit sums, so that no lane can overflow.
constexpr size_t kBlock = 5552 / 32 * 32;

// Over a block of n bytes from sums a and b: a gains every byte, and b gains n times a plus each byte
// weighted by how many sums follow it, its own among them. A step of w bytes adds its bytes at
// weights w down to 1 and, through the running total of the steps before it, w for every step after
// it. Each step function sums whole blocks and steps while they last and leaves the rest.
struct Sums {
  uint64_t a;
  uint64_t b;
};

void AddBlock(Sums& sums, size_t n, uint64_t bytes, uint64_t before, uint64_t step, uint64_t weighted) {
  sums.b = (sums.b + n * sums.a + step * before + weighted) % kBase;
  sums.a = (sums.a + bytes) % kBase;
}

#if defined(__SSE2__)
void SumSteps16(Sums& sums, const uint8_t*& data, size_t& size) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsLow = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
  const __m128i weightsHigh = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
  while (size >= 16) {
    const size_t n = std::min(size, kBlock) & ~size_t{15};
    __m128i bytes = zero;     // in two 64-bit lanes
    __m128i before = zero;    // the bytes before each step, summed over the steps
    __m128i weighted = zero;  // in four 32-bit lanes
    for (const uint8_t* end = data + n; data != end; data += 16) {
      const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
      before = _mm_add_epi32(before, bytes);
      bytes = _mm_add_epi32(bytes, _mm_sad_epu8(step, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(step, zero), weightsLow));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(step, zero), weightsHigh));
    }
    alignas(16) uint32_t lanes[3][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), bytes);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
    AddBlock(sums, n, uint64_t{lanes[0][0]} + lanes[0][2], uint64_t{lanes[1][0]} + lanes[1][2], 16,
             uint64_t{lanes[2][0]} + lanes[2][1] + lanes[2][2] + lanes[2][3]);
    size -= n;
  }
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) void SumSteps32(Sums& sums, const uint8_t*& data, size_t& size) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i weights = _mm256_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                          20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32);
  while (size >= 32) {
    const size_t n = std::min(size, kBlock) & ~size_t{31};
    __m256i bytes = zero;     // in four 64-bit lanes
    __m256i before = zero;    // the bytes before each step, summed over the steps
    __m256i weighted = zero;  // in eight 32-bit lanes
    for (const uint8_t* end = data + n; data != end; data += 32) {
      const __m256i step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
      before = _mm256_add_epi32(before, bytes);
      bytes = _mm256_add_epi32(bytes, _mm256_sad_epu8(step, zero));
      // Two neighbours' products fit 16 bits (255 * (32 + 31)) before they are widened.
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(step, weights), ones));
    }
    alignas(32) uint32_t lanes[3][8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[0]), bytes);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[1]), before);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[2]), weighted);
    uint64_t blockBytes = 0;
    uint64_t blockBefore = 0;
    uint64_t blockWeighted = 0;
    for (int i = 0; i < 8; i += 2) {
      blockBytes += lanes[0][i];
      blockBefore += lanes[1][i];
    }
    for (int i = 0; i < 8; ++i) blockWeighted += lanes[2][i];
    AddBlock(sums, n, blockBytes, blockBefore, 32, blockWeighted);
    size -= n;
  }
}
#endif

uint32_t Finish(Sums sums, const uint8_t* data, size_t size) {
  while (size > 0) {
    const size_t n = std::min(size, kBlock);
    for (const uint8_t* end = data + n; data != end; ++data) {
      sums.a += *data;
      sums.b += sums.a;
    }
    sums.a %= kBase;
    sums.b %= kBase;
    size -= n;
  }
  return static_cast<uint32_t>(sums.b << 16 | sums.a);
}

}  // namespace

uint32_t Adler32Baseline(uint32_t adler, const uint8_t* data, size_t size) {
  Sums sums{adler & 0xFFFF, adler >> 16};
#if defined(__SSE2__)
  SumSteps16(sums, data, size);
#endif
  return Finish(sums, data, size);
}

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    Sums sums{adler & 0xFFFF, adler >> 16};
    SumSteps32(sums, data, size);
#if defined(__SSE2__)
    SumSteps16(sums, data, size);
#endif
    return Finish(sums, data, size);
  }
#endif
  return Adler32Baseline(adler, data, size);
}

}  // namespace Qel
