// A drawing surface of plain memory in any pixel format, its rows padded as a display's are, for the movie
// tests' copies.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Color.h"
#include "core/PixelFormat.h"
#include "graphics/surfaces/DrawingSurface.h"

namespace movietest {

// The pixels live in one vector the surface owns; LockBits hands out its start and UnlockBits does
// nothing, so whatever a copy writes stays in place for At and Untouched to read.
class MemorySurface : public Qel::DrawingSurface {
public:
  // Every byte, padding included, starts as this value, so Untouched notices a write anywhere,
  // even past a row's end.
  static constexpr uint8_t kUntouched = 0xA5;
  static constexpr int kPadding = 8;

  // Each row has 8 spare bytes after its pixels: 10 pixels of 4 bytes give a pitch of 48.
  MemorySurface(int width, int height, const Qel::PixelFormat& format)
      : m_width(width),
        m_height(height),
        m_format(format),
        m_pitch(width * format.GetBytesPerPixel() + kPadding),
        m_pixels(static_cast<size_t>(m_pitch) * static_cast<size_t>(height), kUntouched) {}

  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  void GetPixelFormat(Qel::PixelFormat& format) const override { format = m_format; }
  int SetColorKey(const Qel::Color&) override { return 1; }
  void GetColorKey(Qel::Color& key) const override { key = Qel::Color::TransparentBlack(m_format); }
  // The rectangle and flags are ignored; the whole buffer is returned from its top-left pixel.
  uint8_t* LockBits(const Qel::Rect*, int& pitch, uint32_t) override {
    pitch = m_pitch;
    return m_pixels.data();
  }
  int UnlockBits() override { return 0; }
  using Qel::DrawingSurface::GetColorKey;
  using Qel::DrawingSurface::GetPixelFormat;

  uint32_t At(int x, int y) const {
    uint32_t value = 0;
    const int bytes = m_format.GetBytesPerPixel();
    // Only the pixel's bytes are copied, into the low-addressed bytes of the value, the rest
    // staying zero; x and y must lie inside the surface.
    std::memcpy(&value, m_pixels.data() + static_cast<size_t>(y) * m_pitch + static_cast<size_t>(x) * bytes,
                static_cast<size_t>(bytes));
    return value;
  }
  bool Untouched() const {
    for (const uint8_t byte : m_pixels) {
      if (byte != kUntouched) return false;
    }
    return true;
  }
  void Reset() { std::fill(m_pixels.begin(), m_pixels.end(), kUntouched); }

private:
  int m_width;
  int m_height;
  Qel::PixelFormat m_format;
  int m_pitch;
  std::vector<uint8_t> m_pixels;
};

}  // namespace movietest
