// A drawing surface over plain memory for the image tests: its pixels can be read back exactly, and
// every copy or blit onto it is logged with its rectangles.
#include "MemorySurface.h"

#include <algorithm>
#include <typeinfo>

#include "graphics/surfaces/SurfaceOps.h"

namespace memtest {
namespace {

// Shared body of Copy and Blit. It returns -1 when either surface is not a MemorySurface or when
// the two formats differ, and 0 otherwise. Pixels are copied one at a time with no conversion, so
// both surfaces must use the same byte layout.
int32_t Transfer(Qel::DrawingSurface* source, Qel::DrawingSurface* destination, const Qel::Rect* sourceRect,
                 const Qel::Rect* destinationRect, bool blit) {
  auto* from = dynamic_cast<MemorySurface*>(source);
  auto* to = dynamic_cast<MemorySurface*>(destination);
  if (!from || !to) return -1;
  // A null rectangle stands for the whole surface, for the source here and for the destination on
  // the next line.
  const Qel::Rect s = sourceRect ? *sourceRect : Qel::Rect(0, 0, from->GetWidth(), from->GetHeight());
  const Qel::Rect d = destinationRect ? *destinationRect : Qel::Rect(0, 0, to->GetWidth(), to->GetHeight());
  // The call is logged before the format check, so a transfer that fails because the formats
  // differ still shows up in Calls().
  MemorySurface::Calls().push_back({source, destination, s, d});
  if (from->GetPixelFormat() != to->GetPixelFormat()) return -1;
  // The colour key applies only to blits, and only when the source has a key set.
  const bool keyed = blit && from->HasColorKey();
  Qel::Color key;
  // The key is packed in the source's format so that it can be compared with a raw stored pixel
  // value. The key is computed even for a plain copy, but it is only used when keyed is true.
  from->GetColorKey().ConvertTo(key, from->GetPixelFormat());
  // The bounds clip the source rectangle to the source surface. For example, a source rectangle
  // (100,120)-(300,300) on a 128x128 tile visits x from 100 to 127 and y from 120 to 127.
  for (int y = std::max(0, s.Top()); y < std::min(s.Bottom(), from->GetHeight()); ++y) {
    for (int x = std::max(0, s.Left()); x < std::min(s.Right(), from->GetWidth()); ++x) {
      // Only the destination rectangle's top-left corner is used, as an offset. With d at (28,0)
      // and s.Left() at 0, source x 5 lands at x 33. A larger destination rectangle therefore does
      // not scale anything.
      const int tx = d.Left() + x - s.Left();
      const int ty = d.Top() + y - s.Top();
      // Each pixel that lands outside the destination is dropped on its own, so negative or
      // oversized offsets are clipped pixel by pixel.
      if (tx < 0 || ty < 0 || tx >= to->GetWidth() || ty >= to->GetHeight()) continue;
      const uint32_t value = from->PixelAt(x, y);
      if (keyed && value == key.GetPacked()) continue;
      to->SetPixel(tx, ty, value);
    }
  }
  return 0;
}

int32_t Copy(Qel::DrawingSurface* s, Qel::DrawingSurface* d, const Qel::Rect* sr, const Qel::Rect* dr) {
  return Transfer(s, d, sr, dr, false);
}

int32_t Blit(Qel::DrawingSurface* s, Qel::DrawingSurface* d, const Qel::Rect* sr, const Qel::Rect* dr) {
  return Transfer(s, d, sr, dr, true);
}

}  // namespace

// Rows have no padding, so a 300-pixel 32-bit surface has a pitch of 1200. Every byte starts at 0,
// which the tests rely on when they expect untouched pixels to read 0.
MemorySurface::MemorySurface(int width, int height, const Qel::PixelFormat& format)
    : m_width(width),
      m_height(height),
      m_format(format),
      m_bytesPerPixel(format.GetBytesPerPixel()),
      m_pitch(width * format.GetBytesPerPixel()),
      m_pixels(static_cast<size_t>(m_pitch) * height, 0) {}

// Both operations are registered only for the MemorySurface-to-MemorySurface pair, keyed by typeid
// names. The fixture calls this in each SetUp.
void MemorySurface::RegisterSurfaceOps() {
  Qel::RegisterCopyOp(typeid(MemorySurface).name(), typeid(MemorySurface).name(), Copy);
  Qel::RegisterBlitOp(typeid(MemorySurface).name(), typeid(MemorySurface).name(), Blit);
}

void MemorySurface::UnregisterSurfaceOps() {
  Qel::UnregisterCopyOp(typeid(MemorySurface).name(), typeid(MemorySurface).name());
  Qel::UnregisterBlitOp(typeid(MemorySurface).name(), typeid(MemorySurface).name());
}

// A function-local static gives one log for the whole process, shared by every test. This is why
// the fixtures clear it in both SetUp and TearDown.
std::vector<MemorySurface::Call>& MemorySurface::Calls() {
  static std::vector<Call> calls;
  return calls;
}

// Assembles the value little-endian from the stored bytes: the 2-byte pixel {0x34, 0x12} reads as
// 0x1234, whatever the host's byte order.
uint32_t MemorySurface::PixelAt(int x, int y) const {
  const uint8_t* p =
      m_pixels.data() + static_cast<size_t>(y) * m_pitch + static_cast<size_t>(x) * m_bytesPerPixel;
  uint32_t value = 0;
  for (int b = 0; b < m_bytesPerPixel; ++b) value |= uint32_t{p[b]} << (8 * b);
  return value;
}

// The inverse of PixelAt. Bits above the surface's bytes-per-pixel width are dropped, so
// 0x12345678 stored in a 2-byte format keeps only 0x5678.
void MemorySurface::SetPixel(int x, int y, uint32_t value) {
  uint8_t* p = m_pixels.data() + static_cast<size_t>(y) * m_pitch + static_cast<size_t>(x) * m_bytesPerPixel;
  for (int b = 0; b < m_bytesPerPixel; ++b) p[b] = static_cast<uint8_t>(value >> (8 * b));
}

void MemorySurface::GetBaseTypeNames(std::vector<std::string>& names) const {
  names.emplace_back(typeid(Qel::DrawingSurface).name());
}

// The key is stored exactly as given. It is converted to the surface's format only when a blit
// compares against it.
int MemorySurface::SetColorKey(const Qel::Color& key) {
  m_key = key;
  return 0;
}

// The flags are not used. The returned pointer is the area's top-left byte, and pitch is always
// the full row, so a caller steps to the next row of the area by adding pitch.
uint8_t* MemorySurface::LockBits(const Qel::Rect* area, int& pitch, uint32_t) {
  pitch = m_pitch;
  if (!area) return m_pixels.data();
  return m_pixels.data() + static_cast<size_t>(area->Top()) * m_pitch +
         static_cast<size_t>(area->Left()) * m_bytesPerPixel;
}

// The pen width and outline are not used. Only the fill is drawn, packed once into the surface's
// format and clipped to the surface.
int MemorySurface::DrawRectangle(const Qel::Rect* area, int, const Qel::Color&, const Qel::Color& fill) {
  const Qel::Rect r = area ? *area : Qel::Rect(0, 0, m_width, m_height);
  Qel::Color packed;
  fill.ConvertTo(packed, m_format);
  for (int y = std::max(0, r.Top()); y < std::min(r.Bottom(), m_height); ++y) {
    for (int x = std::max(0, r.Left()); x < std::min(r.Right(), m_width); ++x)
      SetPixel(x, y, packed.GetPacked());
  }
  return 0;
}

}  // namespace memtest
