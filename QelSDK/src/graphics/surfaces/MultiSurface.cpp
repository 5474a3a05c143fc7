// A tiled surface: an image larger than the device allows, held as a grid of device surfaces that
// draws as one.
#include "graphics/surfaces/MultiSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "graphics/surfaces/DisplayDevice.h"
#include "graphics/surfaces/SurfaceOps.h"

namespace Qel {
namespace {

// Answered when a tile is missing or no tiles exist, and used to refuse a tiled destination.
constexpr int kDrawFailed = 1;

int32_t CopyTiles(DrawingSurface* source, DrawingSurface* destination, const Rect* sourceRect,
                  const Rect* destinationRect) {
  // This is registered for a tiled source. A source that is not a MultiSurface answers 0 and draws
  // nothing.
  auto* tiled = dynamic_cast<MultiSurface*>(source);
  return tiled ? tiled->Draw(destination, sourceRect, destinationRect, false) : 0;
}

int32_t BlitTiles(DrawingSurface* source, DrawingSurface* destination, const Rect* sourceRect,
                  const Rect* destinationRect) {
  auto* tiled = dynamic_cast<MultiSurface*>(source);
  return tiled ? tiled->Draw(destination, sourceRect, destinationRect, true) : 0;
}

int32_t RefuseTiledDestination(DrawingSurface*, DrawingSurface* destination, const Rect*, const Rect*) {
  // A tiled surface cannot be drawn onto, since its LockBits gives no memory. Any other
  // destination answers 0 with nothing drawn.
  return dynamic_cast<MultiSurface*>(destination) ? kDrawFailed : 0;
}

// An image coordinate of the source rectangle mapped into the destination rectangle: positions scale
// with the sizes, so that scaled tiles meet edge to edge.
int32_t Map(int32_t at, int32_t sourceStart, int32_t destinationStart, float scale) {
  // The offset from the source start is scaled, truncated toward zero and added to the destination
  // start. The work is done in double, with a 64-bit difference, so extreme coordinates cannot
  // overflow before the clamp to int32. For example, at 128, source start 0, destination start 10
  // and scale 0.5 give 74.
  const double mapped = static_cast<double>(destinationStart) +
                        std::trunc(static_cast<double>(int64_t{at} - sourceStart) * scale);
  return static_cast<int32_t>(
      std::clamp(mapped, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

}  // namespace

std::unique_ptr<MultiSurface> MultiSurface::Create(DisplayDevice* device, int tileWidth, int tileHeight,
                                                   const void* pixels, int width, int height, int pitch,
                                                   const PixelFormat& format, int kind,
                                                   const Color* colorKey) {
  // An empty image or tile size gives null.
  if (width < 1 || height < 1 || tileWidth < 1 || tileHeight < 1) return nullptr;
  // This is a ceiling division in 64 bits. For example, a width of 300 with tiles 128 wide gives 3
  // columns.
  const int columns = static_cast<int>((int64_t{width} + tileWidth - 1) / tileWidth);
  const int rows = static_cast<int>((int64_t{height} + tileHeight - 1) / tileHeight);
  std::unique_ptr<MultiSurface> tiled(new MultiSurface(width, height, columns, tileWidth, tileHeight));
  const auto tileSize = [&](int r, int c) {
    // Edge tiles shrink to what is left of the image. Column 2 in the example above is min(128,
    // 300 - 256) = 44 wide.
    return std::pair<int, int>(
        static_cast<int>(std::min<int64_t>(tileWidth, int64_t{width} - int64_t{c} * tileWidth)),
        static_cast<int>(std::min<int64_t>(tileHeight, int64_t{height} - int64_t{r} * tileHeight)));
  };
  // Sizes are listed row by row, the same order in which the tiles are created below, as
  // BeginSurfaceGroup expects.
  std::vector<std::pair<int, int>> sizes;
  sizes.reserve(static_cast<size_t>(rows) * columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) sizes.push_back(tileSize(r, c));
  }
  tiled->m_tiles.reserve(sizes.size());
  // The tiles are made, used and freed together: one block for their pixels spares an allocation
  // and a free of each, and keeps them in the order they are drawn.
  if (device) device->BeginSurfaceGroup(sizes, format, kind);
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const auto [w, h] = sizes[static_cast<size_t>(r) * columns + c];
      // This points at the tile's top-left pixel in the source. Each tile reads its rows at the
      // whole image's pitch, so the image is never cut into separate buffers first.
      const uint8_t* start =
          bytes + int64_t{r} * tileHeight * pitch + int64_t{c} * tileWidth * format.GetBytesPerPixel();
      // With no device, or when creation fails, a null tile keeps its slot, so the index stays row
      // * columns + column. Draw reports kDrawFailed for such a tile.
      DrawingSurface* tile =
          device ? device->CreateSurfaceFromPixels(start, w, h, pitch, format, kind, colorKey) : nullptr;
      tiled->m_tiles.emplace_back(tile);
    }
  }
  // The group is closed even when some tiles failed.
  if (device) device->EndSurfaceGroup();
  return tiled;
}

void MultiSurface::RegisterSurfaceOps() {
  // Types are keyed by their typeid names. Ops registered here must be removed with
  // UnregisterSurfaceOps, using the same pairs.
  const char* tiled = typeid(MultiSurface).name();
  const char* any = typeid(DrawingSurface).name();
  RegisterCopyOp(tiled, any, CopyTiles);
  RegisterBlitOp(tiled, any, BlitTiles);
  RegisterCopyOp(any, tiled, RefuseTiledDestination);
  RegisterBlitOp(any, tiled, RefuseTiledDestination);
}

void MultiSurface::UnregisterSurfaceOps() {
  const char* tiled = typeid(MultiSurface).name();
  const char* any = typeid(DrawingSurface).name();
  UnregisterCopyOp(tiled, any);
  UnregisterBlitOp(tiled, any);
  UnregisterCopyOp(any, tiled);
  UnregisterBlitOp(any, tiled);
}

int MultiSurface::Draw(DrawingSurface* destination, const Rect* sourceRect, const Rect* destinationRect,
                       bool blit) {
  const Rect whole(0, 0, m_width, m_height);
  const Rect s = sourceRect ? *sourceRect : whole;
  // An empty or inverted source rectangle draws nothing and succeeds, before the tiles are even
  // checked.
  if (s.Width() <= 0 || s.Height() <= 0) return 0;
  if (m_tiles.empty()) return kDrawFailed;
  // With no destination rectangle, the whole destination is used. A null destination gives a
  // rectangle of size 0.
  const Rect d = destinationRect ? *destinationRect
                                 : Rect(0, 0, destination ? destination->GetWidth() : 0,
                                        destination ? destination->GetHeight() : 0);
  // These are scale factors per axis. For example, 256 source columns drawn into 128 give 0.5.
  const float sx = static_cast<float>(d.Width()) / static_cast<float>(s.Width());
  const float sy = static_cast<float>(d.Height()) / static_cast<float>(s.Height());

  // Only the tiles the source rectangle overlaps inside the image are drawn.
  Rect visible;
  // The source rectangle is clipped to the image, so tile indexes computed below stay in range.
  Rect::Intersect(s, whole, visible);
  if (visible.IsEmpty()) return 0;
  const int rows = static_cast<int>(m_tiles.size() / m_columns);
  const int firstColumn = visible.Left() / m_tileWidth;
  // Right and Bottom are exclusive, hence the -1. The result is also clamped to the last column or
  // row.
  const int lastColumn = std::min((visible.Right() - 1) / m_tileWidth, m_columns - 1);
  const int firstRow = visible.Top() / m_tileHeight;
  const int lastRow = std::min((visible.Bottom() - 1) / m_tileHeight, rows - 1);

  int result = 0;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const int x0 = c * m_tileWidth;
      const int y0 = r * m_tileHeight;
      Rect part;
      // The cell of an edge tile may reach past the image, but visible does not, so the part
      // always lies in real pixels.
      Rect::Intersect(visible, Rect(x0, y0, x0 + m_tileWidth, y0 + m_tileHeight), part);
      if (part.IsEmpty()) continue;
      DrawingSurface* tile = m_tiles[static_cast<size_t>(r) * m_columns + c].get();
      // A missing tile marks the draw as failed, but the remaining tiles are still drawn.
      if (!tile) {
        result = kDrawFailed;
        continue;
      }
      const Rect local(part.Left() - x0, part.Top() - y0, part.Right() - x0, part.Bottom() - y0);
      // Both edges of each part go through Map, so a tile's right edge and its neighbour's left
      // edge map to the same value and scaled tiles meet without gaps.
      const Rect placed(Map(part.Left(), s.Left(), d.Left(), sx), Map(part.Top(), s.Top(), d.Top(), sy),
                        Map(part.Right(), s.Left(), d.Left(), sx), Map(part.Bottom(), s.Top(), d.Top(), sy));
      const int status = blit ? tile->BlitRectTo(destination, &local, &placed)
                              : tile->CopyRectTo(destination, &local, &placed);
      // Any nonzero status overwrites the result, so the last failure is what gets returned.
      if (status != 0) result = status;
    }
  }
  return result;
}

void MultiSurface::GetBaseTypeNames(std::vector<std::string>& names) const {
  // Only DrawingSurface is named as a base.
  names.emplace_back(typeid(DrawingSurface).name());
}

void MultiSurface::GetPixelFormat(PixelFormat& format) const {
  // The format is taken from the first tile, since every tile was made with the format given to
  // Create. It is kPixelFormatNone when that tile is missing.
  format = !m_tiles.empty() && m_tiles.front() ? m_tiles.front()->GetPixelFormat() : kPixelFormatNone;
}

int MultiSurface::SetColorKey(const Color& key) {
  int result = 0;
  for (const auto& tile : m_tiles) {
    // The key is set on every present tile. The result is the last tile's answer, or 0 when there
    // are no tiles.
    if (tile) result = tile->SetColorKey(key);
  }
  return result;
}

void MultiSurface::GetColorKey(Color& key) const {
  // The key is the first tile's. A default Color is used when that tile is missing.
  key = !m_tiles.empty() && m_tiles.front() ? m_tiles.front()->GetColorKey() : Color();
}

uint8_t* MultiSurface::LockBits(const Rect*, int& pitch, uint32_t) {
  // A tiled surface has no memory of its own to lock, so Lock fails and the lock state stays 0.
  pitch = 0;
  return nullptr;
}

}  // namespace Qel
