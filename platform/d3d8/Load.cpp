// The one load routine behind every D3DX load call.
#include "platform/d3d8/Load.h"

#include <cstring>
#include <vector>

#include "platform/d3d8/PixelCodec.h"

namespace plat::d3d8 {

namespace {

// A keyed load between images of A8R8G8B8 at the same size, which is how every sprite frame arrives:
// the stored value is the value the key is compared with, so each row is one pass from source to
// destination with nothing decoded or encoded. Whether every pixel left is opaque comes with it.
bool LoadKeyedArgb(Image& dest, const RECT& destRect, const PixelSource& source, const RECT& sourceRect,
                   D3DCOLOR colorKey) {
  const auto width = static_cast<size_t>(destRect.right - destRect.left);
  const int height = destRect.bottom - destRect.top;
  uint32_t alpha = 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source.bits + static_cast<size_t>(sourceRect.top + y) * source.pitch +
                        static_cast<size_t>(sourceRect.left) * 4;
    uint8_t* out = dest.Row(destRect.top + y) + static_cast<size_t>(destRect.left) * 4;
    // Written as a mask and an unsigned count so that the compiler makes it vector code.
    for (size_t x = 0; x < width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, in + 4 * x, 4);
      pixel &= static_cast<uint32_t>(pixel == colorKey) - 1u;
      alpha &= pixel;
      std::memcpy(out + 4 * x, &pixel, 4);
    }
  }
  return alpha == 0xFF000000u;
}

}  // namespace

void LoadRect(Image& dest, const PALETTEENTRY* destPalette, const RECT& destRect, const PixelSource& source,
              const RECT& sourceRect, D3DCOLOR colorKey) {
  const int dw = destRect.right - destRect.left, dh = destRect.bottom - destRect.top;
  const int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
  const int sourceBytes = FindFormat(source.format)->bytes;
  const int destBytes = dest.BytesPerPixel();
  const bool samePalette = source.format != D3DFMT_P8 || source.palette == destPalette;
  // Both ways below write every pixel of the rectangle.
  dest.WillOverwrite(destRect);
  if (source.format == dest.Format() && samePalette && colorKey == 0 && !source.marks && sw == dw &&
      sh == dh) {
    for (int y = 0; y < dh; ++y) {
      std::memcpy(dest.Row(destRect.top + y) + static_cast<size_t>(destRect.left) * destBytes,
                  source.bits + static_cast<size_t>(sourceRect.top + y) * source.pitch +
                      static_cast<size_t>(sourceRect.left) * sourceBytes,
                  static_cast<size_t>(dw) * destBytes);
    }
    dest.ClearMarks(destRect);
    return;
  }
  if (source.format == D3DFMT_A8R8G8B8 && dest.Format() == D3DFMT_A8R8G8B8 && colorKey != 0 &&
      !source.marks && sw == dw && sh == dh) {
    // A format with alpha carries no marks.
    const bool opaque = LoadKeyedArgb(dest, destRect, source, sourceRect, colorKey);
    if (destRect.left == 0 && destRect.top == 0 && dw == dest.Width() && dh == dest.Height())
      dest.KnowOpaque(opaque);
    return;
  }
  std::vector<uint32_t> in(static_cast<size_t>(sw));
  std::vector<uint32_t> out(static_cast<size_t>(dw));
  std::vector<uint8_t> keyed(static_cast<size_t>(dw));
  std::vector<int> columns(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x) {
    columns[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * sw / (2 * static_cast<int64_t>(dw)));
  }
  for (int y = 0; y < dh; ++y) {
    const int sy = sourceRect.top +
                   static_cast<int>((2 * static_cast<int64_t>(y) + 1) * sh / (2 * static_cast<int64_t>(dh)));
    DecodeRow(source.format,
              source.bits + static_cast<size_t>(sy) * source.pitch +
                  static_cast<size_t>(sourceRect.left) * sourceBytes,
              sw, in.data(), source.palette);
    const uint8_t* marks =
        source.marks ? source.marks + static_cast<size_t>(sy) * source.marksPitch + sourceRect.left : nullptr;
    bool anyKeyed = false;
    for (int x = 0; x < dw; ++x) {
      const int sx = columns[x];
      const bool isKeyed = (colorKey != 0 && in[sx] == colorKey) || (marks && marks[sx]);
      out[x] = isKeyed ? 0 : in[sx];
      keyed[x] = isKeyed ? 1 : 0;
      anyKeyed = anyKeyed || isKeyed;
    }
    const int row = destRect.top + y;
    EncodeRow(dest.Format(), out.data(), dw, dest.Row(row) + static_cast<size_t>(destRect.left) * destBytes,
              destPalette);
    if (!dest.HasAlpha() && (anyKeyed || dest.HasMarks())) {
      std::memcpy(dest.MarkRowForWriting(row) + destRect.left, keyed.data(), static_cast<size_t>(dw));
    }
  }
}

}  // namespace plat::d3d8
