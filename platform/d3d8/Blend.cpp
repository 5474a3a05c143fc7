// Alpha blending of spans: the scalar reference and SSE2 paths for the pairs the game draws most.
#include "platform/d3d8/Blend.h"

#include <cstring>

#include "platform/d3d8/PixelCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace plat::d3d8 {

namespace {

inline uint32_t BlendChannel(uint32_t s, uint32_t d, uint32_t a) {
  return (s * a + d * (255 - a) + 127) / 255;
}

inline uint32_t BlendArgb(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= BlendChannel((s >> shift) & 0xFF, (d >> shift) & 0xFF, a) << shift;
  }
  return out;
}

#if defined(__SSE2__)

// x / 255 in each 16-bit lane, exactly for every 16-bit x: the high half of x·0x8081, shifted by 7.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// (s·a + d·(255−a) + 127) / 255 in 16-bit lanes holding 0..255.
inline __m128i BlendLanes(__m128i s, __m128i d, __m128i a) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
  const __m128i sum =
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inverse)), _mm_set1_epi16(127));
  return Div255(sum);
}

// Eight pixels given as 8-bit lanes per channel, narrowed to R5G6B5 by keeping each channel's top bits.
inline __m128i Pack565(__m128i r, __m128i g, __m128i b) {
  return _mm_or_si128(
      _mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(r, 3), 11), _mm_slli_epi16(_mm_srli_epi16(g, 2), 5)),
      _mm_srli_epi16(b, 3));
}

// Eight R5G6B5 destination pixels under eight sources given as 8-bit lanes per channel.
inline __m128i BlendOnto565(__m128i sa, __m128i sr, __m128i sg, __m128i sb, __m128i d) {
  // Each field widened to 8 bits as the codec does (its top bits repeated below it), by one multiply
  // of the field in place: red (r5 << 11)·264 >> 16 = r5·8 + r5/4, green (g6 << 5)·8320 >> 16 =
  // g6·4 + g6/16, and blue shifted up into red's place first.
  const __m128i dr =
      _mm_mulhi_epu16(_mm_and_si128(d, _mm_set1_epi16(static_cast<short>(0xF800))), _mm_set1_epi16(264));
  const __m128i dg = _mm_mulhi_epu16(_mm_and_si128(d, _mm_set1_epi16(0x07E0)), _mm_set1_epi16(8320));
  const __m128i db = _mm_mulhi_epu16(_mm_slli_epi16(d, 11), _mm_set1_epi16(264));
  return Pack565(BlendLanes(sr, dr, sa), BlendLanes(sg, dg, sa), BlendLanes(sb, db, sa));
}

// Eight A8R8G8B8 pixels (four in lo, four in hi) as 16-bit lanes per channel, in pixel order: three
// rounds of byte interleaving gather each channel's bytes, the last widens them.
struct Channels8888 {
  __m128i a, r, g, b;
};
inline Channels8888 SplitChannels(__m128i lo, __m128i hi) {
  const __m128i t0 = _mm_unpacklo_epi8(lo, hi), t1 = _mm_unpackhi_epi8(lo, hi);
  const __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
  const __m128i gb = _mm_unpacklo_epi8(u0, u1), ar = _mm_unpackhi_epi8(u0, u1);
  const __m128i zero = _mm_setzero_si128();
  return {_mm_unpackhi_epi8(ar, zero), _mm_unpacklo_epi8(ar, zero), _mm_unpackhi_epi8(gb, zero),
          _mm_unpacklo_epi8(gb, zero)};
}

int Blend8888Onto565(const uint8_t* src, uint8_t* dst, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4 + 16));
    const __m128i alphaTest = _mm_or_si128(_mm_srli_epi32(lo, 24), _mm_srli_epi32(hi, 24));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaTest, _mm_setzero_si128())) == 0xFFFF) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i * 2);
    const Channels8888 c = SplitChannels(lo, hi);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(c.a, _mm_set1_epi16(255))) == 0xFFFF) {
      // All opaque: the sources are stored, narrowed, without reading the destination.
      _mm_storeu_si128(d, Pack565(c.r, c.g, c.b));
      continue;
    }
    _mm_storeu_si128(d, BlendOnto565(c.a, c.r, c.g, c.b, _mm_loadu_si128(d)));
  }
  return i;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define QEL_D3D8_AVX2 1
// The same blend sixteen pixels a step on processors with AVX2, chosen at run time: the sprite frame's
// pixel work is almost all this pair. Each 128-bit half does what the SSE2 step does with eight pixels.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i BlendLanesx16(__m256i s, __m256i d, __m256i a) {
  const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i sum = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inverse)), _mm256_set1_epi16(127));
  return Div255x16(sum);
}

__attribute__((target("avx2"))) inline __m256i Pack565x16(__m256i r, __m256i g, __m256i b) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_srli_epi16(r, 3), 11),
                                         _mm256_slli_epi16(_mm256_srli_epi16(g, 2), 5)),
                         _mm256_srli_epi16(b, 3));
}

__attribute__((target("avx2"))) int Blend8888Onto565Avx2(const uint8_t* src, uint8_t* dst, int count) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4 + 32));
    const __m256i alphaTest = _mm256_or_si256(_mm256_srli_epi32(first, 24), _mm256_srli_epi32(second, 24));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphaTest, zero)) == -1) continue;
    // Pixels 0-3 and 8-11 in lo, 4-7 and 12-15 in hi: splitting each half as the SSE2 step does leaves
    // pixels 0-7 in the low half of each channel and 8-15 in the high half, in order.
    const __m256i lo = _mm256_permute2x128_si256(first, second, 0x20);
    const __m256i hi = _mm256_permute2x128_si256(first, second, 0x31);
    const __m256i t0 = _mm256_unpacklo_epi8(lo, hi), t1 = _mm256_unpackhi_epi8(lo, hi);
    const __m256i u0 = _mm256_unpacklo_epi8(t0, t1), u1 = _mm256_unpackhi_epi8(t0, t1);
    const __m256i gb = _mm256_unpacklo_epi8(u0, u1), ar = _mm256_unpackhi_epi8(u0, u1);
    const __m256i a = _mm256_unpackhi_epi8(ar, zero), r = _mm256_unpacklo_epi8(ar, zero);
    const __m256i g = _mm256_unpackhi_epi8(gb, zero), b = _mm256_unpacklo_epi8(gb, zero);
    __m256i* d = reinterpret_cast<__m256i*>(dst + i * 2);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(a, _mm256_set1_epi16(255))) == -1) {
      _mm256_storeu_si256(d, Pack565x16(r, g, b));
      continue;
    }
    const __m256i dp = _mm256_loadu_si256(d);
    const __m256i dr = _mm256_mulhi_epu16(_mm256_and_si256(dp, _mm256_set1_epi16(static_cast<short>(0xF800))),
                                          _mm256_set1_epi16(264));
    const __m256i dg =
        _mm256_mulhi_epu16(_mm256_and_si256(dp, _mm256_set1_epi16(0x07E0)), _mm256_set1_epi16(8320));
    const __m256i db = _mm256_mulhi_epu16(_mm256_slli_epi16(dp, 11), _mm256_set1_epi16(264));
    _mm256_storeu_si256(
        d, Pack565x16(BlendLanesx16(r, dr, a), BlendLanesx16(g, dg, a), BlendLanesx16(b, db, a)));
  }
  return i;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

int Blend4444Onto565(const uint8_t* src, uint8_t* dst, int count) {
  const __m128i m4 = _mm_set1_epi16(15), x17 = _mm_set1_epi16(17);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 2));
    const __m128i a4 = _mm_srli_epi16(s, 12);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(a4, _mm_setzero_si128())) == 0xFFFF) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i * 2);
    const __m128i sa = _mm_mullo_epi16(a4, x17);
    const __m128i sr = _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(s, 8), m4), x17);
    const __m128i sg = _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(s, 4), m4), x17);
    const __m128i sb = _mm_mullo_epi16(_mm_and_si128(s, m4), x17);
    _mm_storeu_si128(d, BlendOnto565(sa, sr, sg, sb, _mm_loadu_si128(d)));
  }
  return i;
}

// A8R8G8B8 over X8R8G8B8 or A8R8G8B8, four pixels a step; an X destination keeps its top byte 0xFF.
int Blend8888Onto8888(const uint8_t* src, uint8_t* dst, int count, bool destAlpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i forced = destAlpha ? zero : _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    const __m128i skip = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero);
    if (_mm_movemask_epi8(skip) == 0xFFFF) continue;
    __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
    const __m128i opaque = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255));
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      _mm_storeu_si128(dp, _mm_or_si128(s, forced));
      continue;
    }
    const __m128i d = _mm_loadu_si128(dp);
    const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    // Alpha is lane 3 of each pixel's four 16-bit lanes.
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
    __m128i out = _mm_packus_epi16(BlendLanes(slo, dlo, alo), BlendLanes(shi, dhi, ahi));
    out = _mm_or_si128(out, forced);
    out = _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, out));
    _mm_storeu_si128(dp, out);
  }
  // The last pixels here too: the scalar path would look both formats up again for each row.
  const uint32_t top = destAlpha ? 0 : 0xFF000000u;
  for (; i < count; ++i) {
    uint32_t s, d;
    std::memcpy(&s, src + i * 4, 4);
    if (s >> 24 == 0) continue;
    std::memcpy(&d, dst + i * 4, 4);
    const uint32_t out = (s >> 24 == 255 ? s : BlendArgb(s, d)) | top;
    std::memcpy(dst + i * 4, &out, 4);
  }
  return i;
}

#endif

// Source rows without alpha or marks copy (converting) straight through.
void CopySpan(D3DFORMAT sourceFormat, const uint8_t* source, D3DFORMAT destFormat, uint8_t* dest, int count,
              int sourceBytes, int destBytes) {
  if (sourceFormat == destFormat) {
    std::memcpy(dest, source, static_cast<size_t>(count) * sourceBytes);
    return;
  }
  uint32_t argb[256];
  for (int i = 0; i < count; i += 256) {
    const int n = count - i < 256 ? count - i : 256;
    DecodeRow(sourceFormat, source + i * sourceBytes, n, argb, nullptr);
    EncodeRow(destFormat, argb, n, dest + i * destBytes, nullptr);
  }
}

}  // namespace

void BlendSpanScalar(D3DFORMAT sourceFormat, const uint8_t* source, const uint8_t* marks,
                     D3DFORMAT destFormat, uint8_t* dest, int count) {
  const FormatInfo* sourceInfo = FindFormat(sourceFormat);
  const FormatInfo* destInfo = FindFormat(destFormat);
  if (!sourceInfo || !destInfo) return;
  for (int i = 0; i < count; ++i) {
    if (marks && marks[i]) continue;
    const uint32_t s = DecodePixel(sourceFormat, source + i * sourceInfo->bytes, nullptr);
    const uint32_t a = s >> 24;
    if (a == 0) continue;
    uint8_t* d = dest + i * destInfo->bytes;
    EncodePixel(destFormat, a == 255 ? s : BlendArgb(s, DecodePixel(destFormat, d, nullptr)), d, nullptr);
  }
}

void BlendSpan(D3DFORMAT sourceFormat, const uint8_t* source, const uint8_t* marks, D3DFORMAT destFormat,
               uint8_t* dest, int count) {
  if (count <= 0) return;
#if defined(__SSE2__)
  // Sprites over a 32-bit back buffer, the pair drawn most, come before any format is looked up.
  if (!marks && sourceFormat == D3DFMT_A8R8G8B8 &&
      (destFormat == D3DFMT_X8R8G8B8 || destFormat == D3DFMT_A8R8G8B8)) {
    Blend8888Onto8888(source, dest, count, destFormat == D3DFMT_A8R8G8B8);
    return;
  }
#endif
  const FormatInfo* sourceInfo = FindFormat(sourceFormat);
  const FormatInfo* destInfo = FindFormat(destFormat);
  if (!sourceInfo || !destInfo) return;
  if (!sourceInfo->alpha && !marks) {
    CopySpan(sourceFormat, source, destFormat, dest, count, sourceInfo->bytes, destInfo->bytes);
    return;
  }
  int done = 0;
#if defined(__SSE2__)
  if (!marks) {
    if (sourceFormat == D3DFMT_A8R8G8B8 && destFormat == D3DFMT_R5G6B5) {
#if defined(QEL_D3D8_AVX2)
      if (HasAvx2()) done = Blend8888Onto565Avx2(source, dest, count);
#endif
      done += Blend8888Onto565(source + done * 4, dest + done * 2, count - done);
    } else if (sourceFormat == D3DFMT_A4R4G4B4 && destFormat == D3DFMT_R5G6B5) {
      done = Blend4444Onto565(source, dest, count);
    }
  }
#endif
  if (done == count) return;
  BlendSpanScalar(sourceFormat, source + done * sourceInfo->bytes, marks ? marks + done : nullptr, destFormat,
                  dest + done * destInfo->bytes, count - done);
}

}  // namespace plat::d3d8
