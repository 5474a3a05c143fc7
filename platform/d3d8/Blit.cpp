// Sprite draws: clipping, nearest-pixel scaling and the blend of each row.
#include "platform/d3d8/Blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3d8/Blend.h"

namespace plat::d3d8 {

HRESULT MakeBlit(const Image& source, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* translation, int targetWidth, int targetHeight, Blit& blit, bool& drawn) {
  drawn = false;
  if (source.locked) return D3DERR_INVALIDCALL;
  // A null rectangle means the whole image.
  const RECT area = sourceRect ? *sourceRect : RECT{0, 0, source.Width(), source.Height()};
  if (!RectInside(area, source.Width(), source.Height())) return D3DERR_INVALIDCALL;
  const double scaleX = scaling ? scaling->x : 1.0, scaleY = scaling ? scaling->y : 1.0;
  // Comparisons with NaN are false, so the negated form refuses NaN as well as zero and negative
  // scales.
  if (!(scaleX > 0.0) || !(scaleY > 0.0) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
    return D3DERR_INVALIDCALL;
  }
  const double atX = translation ? translation->x : 0.0, atY = translation ? translation->y : 0.0;
  if (!std::isfinite(atX) || !std::isfinite(atY)) return D3DERR_INVALIDCALL;
  // Sizes and places far past any back buffer would overflow the arithmetic below: a size is
  // refused, a place is simply off the buffer.
  constexpr double kFar = 1 << 30;
  const int64_t sw = area.right - area.left, sh = area.bottom - area.top;
  if (static_cast<double>(sw) * scaleX > kFar || static_cast<double>(sh) * scaleY > kFar)
    return D3DERR_INVALIDCALL;
  // A place this far off draws nothing. The call succeeds with drawn false and blit left unfilled.
  if (std::fabs(atX) > kFar || std::fabs(atY) > kFar) return D3D_OK;
  blit.source = &source;
  blit.version = source.Version();
  blit.area = area;
  // llround rounds halves away from zero, so 10 pixels at 1.25 gives 12.5, which becomes 13.
  blit.width = std::llround(static_cast<double>(sw) * scaleX);
  blit.height = std::llround(static_cast<double>(sh) * scaleY);
  blit.left = std::llround(atX);
  blit.top = std::llround(atY);
  // drawn holds when any part of the destination rectangle overlaps the target.
  drawn = blit.width > 0 && blit.height > 0 && blit.left < targetWidth && blit.top < targetHeight &&
          blit.left + blit.width > 0 && blit.top + blit.height > 0;
  return D3D_OK;
}

void RunBlit(const Blit& blit, Image& target, const RECT& clip) {
  const Image& source = *blit.source;
  const RECT& area = blit.area;
  const int64_t sw = area.right - area.left, sh = area.bottom - area.top;
  const int64_t dw = blit.width, dh = blit.height, left = blit.left, top = blit.top;
  // This is the destination rectangle cut to the clip, in target pixels.
  const int64_t x0 = std::max<int64_t>(left, clip.left), x1 = std::min<int64_t>(left + dw, clip.right);
  const int64_t y0 = std::max<int64_t>(top, clip.top), y1 = std::min<int64_t>(top + dh, clip.bottom);
  if (dw <= 0 || dh <= 0 || x0 >= x1 || y0 >= y1) return;

  const int sourceBytes = source.BytesPerPixel(), targetBytes = target.BytesPerPixel();
  const int count = static_cast<int>(x1 - x0);
  // Only horizontal scaling turns off the copy paths, because rows are chosen per y through sy. A
  // source scaled only vertically is still copied row by row.
  const bool scaledX = dw != sw;
  // An opaque source stores its pixels as they are where the target's format holds the same bytes: a
  // background's rows are copied.
  const bool copied = !scaledX && source.Opaque() &&
                      (source.Format() == target.Format() ||
                       (source.Format() == D3DFMT_A8R8G8B8 && target.Format() == D3DFMT_X8R8G8B8));
  // Any other opaque source is copied from its rows in the target's format, converted once per version.
  int convertedPitch = 0;
  // The converted rows cover the whole source and are indexed like the source by sy and sx, with
  // convertedPitch bytes per row.
  const uint8_t* converted =
      !scaledX && !copied && source.Opaque() ? source.OpaqueRowsIn(target.Format(), convertedPitch) : nullptr;
  std::vector<uint8_t> gathered, gatheredMarks;
  std::vector<int> columns;
  if (scaledX) {
    gathered.resize(static_cast<size_t>(count) * sourceBytes);
    gatheredMarks.resize(static_cast<size_t>(count));
    columns.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int64_t dx = x0 - left + i;
      // Each destination column's centre is mapped into the source. With sw 4 and dw 8, dx 0 gives
      // 1·4/16 = 0, dx 2 gives 20/16 = 1, and dx 7 gives 60/16 = 3. Because 2dx+1 < 2dw, the
      // column always stays below sw.
      columns[i] = area.left + static_cast<int>((2 * dx + 1) * sw / (2 * dw));
    }
  }
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t dy = y - top;
    // Rows use the same centre mapping as columns, so vertical scaling picks the nearest source
    // row.
    const int sy = area.top + static_cast<int>((2 * dy + 1) * sh / (2 * dh));
    if (converted) {
      // The offset x0 − left skips columns clipped off on the left.
      const int64_t sx = area.left + (x0 - left);
      std::memcpy(target.Row(static_cast<int>(y)) + x0 * targetBytes,
                  converted + static_cast<size_t>(sy) * convertedPitch + sx * targetBytes,
                  static_cast<size_t>(count) * targetBytes);
      continue;
    }
    const uint8_t* row = source.Row(sy);
    // Marks follow their pixels through gathering, and BlendSpan skips every marked pixel.
    const uint8_t* marks = source.HasMarks() ? source.MarkRow(sy) : nullptr;
    const uint8_t* pixels;
    const uint8_t* rowMarks = nullptr;
    if (scaledX) {
      for (int i = 0; i < count; ++i) {
        std::memcpy(&gathered[static_cast<size_t>(i) * sourceBytes],
                    row + static_cast<size_t>(columns[i]) * sourceBytes, static_cast<size_t>(sourceBytes));
        if (marks) gatheredMarks[i] = marks[columns[i]];
      }
      pixels = gathered.data();
      if (marks) rowMarks = gatheredMarks.data();
    } else {
      const int64_t sx = area.left + (x0 - left);
      pixels = row + sx * sourceBytes;
      if (marks) rowMarks = marks + sx;
    }
    // Both accepted format pairs use the same bytes per pixel, so source bytes equal target bytes.
    if (copied) {
      std::memcpy(target.Row(static_cast<int>(y)) + x0 * targetBytes, pixels,
                  static_cast<size_t>(count) * sourceBytes);
      continue;
    }
    BlendSpan(source.Format(), pixels, rowMarks, target.Format(),
              target.Row(static_cast<int>(y)) + x0 * targetBytes, count);
  }
}

RECT BlitBox(const Blit& blit, int targetWidth, int targetHeight) {
  // Each edge is clamped into the target. A blit at −5 with width 20 on a target 10 wide gives
  // left 0 and right 10. One that misses completely collapses to an empty box.
  const auto x = [&](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, 0, targetWidth)); };
  const auto y = [&](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, 0, targetHeight)); };
  return RECT{x(blit.left), y(blit.top), x(blit.left + blit.width), y(blit.top + blit.height)};
}

}  // namespace plat::d3d8
