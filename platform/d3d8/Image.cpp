// Pixel storage, counted against the adapter profile's memory.
#include "platform/d3d8/Image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "platform/d3d8/AdapterProfile.h"
#include "platform/d3d8/Blend.h"
#include "platform/d3d8/PixelCodec.h"

namespace plat::d3d8 {

namespace {
// Each side is kept below this, so that no size sum overflows.
constexpr UINT kLargestSide = 16384;
// Bytes zeroed by Bits when paying owed zeros, summed over all images and read by
// ZeroedBytesForTesting.
size_t gZeroedBytes = 0;
// Shared by all images, so each Changed gives a version no image has had before; caches keyed on a
// version can never match stale pixels.
std::atomic<uint64_t> gLastVersion{0};
}  // namespace

Image::~Image() {
  Free();
}

size_t Image::StorageBytes(UINT width, UINT height, D3DFORMAT format) {
  const FormatInfo* info = FindFormat(format);
  // Example: width 3 in a 2-byte format is 6 bytes, rounded up to 8, times height. Zero for an
  // unknown format or a side that is zero or too large.
  if (!info || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return 0;
  // Rows start on four-byte boundaries, as the callers of LockRect expect of a pitch.
  return static_cast<size_t>((width * static_cast<UINT>(info->bytes) + 3) & ~3u) * height;
}

// With storage given, the pixels live in the caller's block instead of an allocation of their own.
HRESULT Image::Allocate(UINT width, UINT height, D3DFORMAT format, HRESULT outOfMemory,
                        std::shared_ptr<uint8_t[]> storage) {
  const FormatInfo* info = FindFormat(format);
  if (!info || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  if (width > kLargestSide || height > kLargestSide) return outOfMemory;
  const size_t size = StorageBytes(width, height, format);
  // Exact, since size is the rounded row length times height.
  const int pitch = static_cast<int>(size / height);
  AdapterCounters& counters = MutableAdapterCounters();
  // This image's current bytes are taken out of the held total, so resizing an image is charged
  // only the difference against the profile's memory.
  if (counters.bytesHeld - Size() + size > GetAdapterProfile().memoryBytes) return outOfMemory;
  // Left unwritten here: the zeros come with the first row reached, unless the whole image is loaded
  // first.
  std::unique_ptr<uint8_t[]> own;
  if (!storage) {
    own.reset(new (std::nothrow) uint8_t[size]);
    if (!own) return outOfMemory;
  }
  // Freed only after every check that can fail, so a failed call keeps the old pixels.
  Free();
  m_bits = storage ? storage.get() : own.get();
  m_ownBits = std::move(own);
  m_sharedBits = std::move(storage);
  m_size = size;
  m_zerosOwed = true;
  counters.bytesHeld += size;
  m_width = static_cast<int>(width);
  m_height = static_cast<int>(height);
  m_format = format;
  m_bytes = info->bytes;
  m_pitch = pitch;
  m_alpha = info->alpha;
  // A new version makes the cached opaque answer and opaque rows rebuild.
  Changed();
  return D3D_OK;
}

void Image::Changed() {
  m_version = gLastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Only a rectangle covering the whole image drops the owed zeros; after a partial write, the next
// Bits still zeros everything first.
void Image::WillOverwrite(const RECT& rect) {
  if (rect.left <= 0 && rect.top <= 0 && rect.right >= m_width && rect.bottom >= m_height)
    m_zerosOwed = false;
}

uint8_t* Image::Bits() const {
  if (m_zerosOwed) {
    std::memset(m_bits, 0, m_size);
    gZeroedBytes += m_size;
    m_zerosOwed = false;
  }
  return m_bits;
}

size_t Image::ZeroedBytesForTesting() {
  return gZeroedBytes;
}

// This subtracts what the image held from the adapter's total, which is zero for an empty image.
// The version is bumped as well.
void Image::Free() {
  MutableAdapterCounters().bytesHeld -= m_size;
  m_bits = nullptr;
  m_ownBits.reset();
  m_sharedBits.reset();
  m_size = 0;
  m_zerosOwed = false;
  m_marks.clear();
  m_marks.shrink_to_fit();
  m_opaqueRows.reset();
  m_opaqueRowsCapacity = 0;
  m_width = m_height = m_bytes = m_pitch = 0;
  m_format = D3DFMT_UNKNOWN;
  m_alpha = false;
  locked = false;
  Changed();
}

// False with no storage, while locked, or with marks. A format without alpha is always opaque;
// otherwise the scan's answer is cached per version.
bool Image::Opaque() const {
  if (m_size == 0 || locked || HasMarks()) return false;
  if (!m_alpha) return true;
  if (m_opaqueVersion != m_version) {
    m_opaqueVersion = m_version;
    m_opaque = EveryAlphaFull();
  }
  return m_opaque;
}

// Lets a caller that already knows the answer fill the cache for the current version, skipping the
// scan until the next change.
void Image::KnowOpaque(bool everyAlphaFull) {
  m_opaqueVersion = m_version;
  m_opaque = everyAlphaFull;
}

// Rows converted into format, packed without four-byte rounding, and cached per version and
// format. The buffer only grows. Null for an unknown format, an image that is not opaque, or a
// failed allocation.
const uint8_t* Image::OpaqueRowsIn(D3DFORMAT format, int& pitch) const {
  const FormatInfo* info = FindFormat(format);
  if (!info || !Opaque()) return nullptr;
  if (!m_opaqueRows || m_opaqueRowsVersion != m_version || m_opaqueRowsFormat != format) {
    const int rowBytes = m_width * info->bytes;
    const size_t size = static_cast<size_t>(rowBytes) * static_cast<size_t>(m_height);
    if (size > m_opaqueRowsCapacity) {
      // Zeroed first, so a failed allocation does not leave a capacity describing a freed buffer.
      m_opaqueRowsCapacity = 0;
      // Zeros, though every byte is written below: the blend reads its target before it stores.
      m_opaqueRows.reset(new (std::nothrow) uint8_t[size]());
      if (!m_opaqueRows) return nullptr;
      m_opaqueRowsCapacity = size;
    }
    // What the draw itself would store: every pixel is opaque, so nothing of the target shows through.
    for (int y = 0; y < m_height; ++y) {
      BlendSpan(m_format, Row(y), nullptr, format, m_opaqueRows.get() + static_cast<size_t>(y) * rowBytes,
                m_width);
    }
    m_opaqueRowsVersion = m_version;
    m_opaqueRowsFormat = format;
    m_opaqueRowsPitch = rowBytes;
  }
  pitch = m_opaqueRowsPitch;
  return m_opaqueRows.get();
}

bool Image::EveryAlphaFull() const {
  if (m_format == D3DFMT_A8R8G8B8) {
    // The alpha byte read where it is stored: a row's pixels ANDed together keep alpha 255 only when
    // every one has it, a loop with no branch inside.
    const auto width = static_cast<size_t>(m_width);
    for (int y = 0; y < m_height; ++y) {
      const uint8_t* row = Row(y);
      uint32_t all = 0xFFFFFFFFu;
      for (size_t x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * x, 4);
        all &= pixel;
      }
      // Example: 0xFF102030 AND 0x80FFFFFF is 0x80102030, whose top byte 0x80 fails the check.
      if (all >> 24 != 255) return false;
    }
    return true;
  }
  // Other formats are decoded 256 pixels at a time into this stack buffer.
  uint32_t argb[256];
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; x += 256) {
      const int count = std::min(256, m_width - x);
      DecodeRow(m_format, Row(y) + static_cast<size_t>(x) * m_bytes, count, argb, nullptr);
      if (!std::all_of(argb, argb + count, [](uint32_t pixel) { return pixel >> 24 == 255; })) return false;
    }
  }
  return true;
}

uint8_t* Image::MarkRowForWriting(int y) {
  // Made on first use: one zeroed byte per pixel.
  if (m_marks.empty()) m_marks.assign(static_cast<size_t>(m_width) * m_height, 0);
  return m_marks.data() + static_cast<size_t>(y) * m_width;
}

void Image::ClearMarks(const RECT& rect) {
  // Nothing to clear when no mark was ever made; rect must lie inside the image.
  if (m_marks.empty()) return;
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    std::memset(m_marks.data() + static_cast<size_t>(y) * m_width + rect.left, 0,
                static_cast<size_t>(rect.right - rect.left));
  }
}

// True only for a non-empty rectangle within 0..width by 0..height.
bool RectInside(const RECT& rect, int width, int height) {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         rect.right <= width && rect.bottom <= height;
}

bool RectEmpty(const RECT& rect) {
  return rect.left >= rect.right || rect.top >= rect.bottom;
}

bool RectsEqual(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An empty operand is ignored; otherwise the bounding box, which may cover area in neither.
RECT RectUnion(const RECT& a, const RECT& b) {
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT RectIntersection(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Every empty result is the same all-zero rectangle, so RectsEqual treats empty results as
  // equal.
  return RectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

}  // namespace plat::d3d8
