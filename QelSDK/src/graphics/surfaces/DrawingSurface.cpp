// The drawing surface: every image the engine draws or draws on, with locking and table-driven copies and
// blits.
#include "graphics/surfaces/DrawingSurface.h"

#include "graphics/surfaces/SurfaceOps.h"
#include "graphics/surfaces/SurfaceRegistry.h"

namespace Qel {
namespace {

// The rectangle's top-left is position and its size is the source's. For example, a source
// rectangle 30 x 20 placed at (5, 7) gives (5, 7) to (35, 27).
Rect DestinationRect(const DrawingSurface& source, const Rect* sourceRect, const Point2& position) {
  const Point2 size = sourceRect ? Point2(sourceRect->Width(), sourceRect->Height())
                                 : Point2(source.GetWidth(), source.GetHeight());
  return Rect(position, position + size);
}

}  // namespace

// Leaving the registry here pairs with the registration DisplayDevice makes when it creates a
// surface.
DrawingSurface::~DrawingSurface() {
  SurfaceRegistry::Instance()->Unregister(this);
}

void DrawingSurface::GetBaseTypeNames(std::vector<std::string>&) const {}

// The base class draws no primitive; each one answers 1, meaning it cannot draw.
int DrawingSurface::DrawLine(const Point2&, const Point2&, int, const Color&) {
  return 1;
}

int DrawingSurface::DrawPolyline(const Point2*, int, int, const Color&) {
  return 1;
}

int DrawingSurface::DrawEllipse(const Rect*, int, const Color&, const Color&) {
  return 1;
}

int DrawingSurface::DrawPolygon(const Point2*, int, int, const Color&, const Color&) {
  return 1;
}

int DrawingSurface::DrawRectangle(const Rect*, int, const Color&, const Color&) {
  return 1;
}

// The value-returning form just calls the virtual out-parameter form.
PixelFormat DrawingSurface::GetPixelFormat() const {
  PixelFormat format;
  GetPixelFormat(format);
  return format;
}

Color DrawingSurface::GetColorKey() const {
  Color key;
  GetColorKey(key);
  return key;
}

bool DrawingSurface::HasColorKey() const {
  // A key equal to TransparentBlack counts as none, so a surface keyed to exactly that colour
  // reports no key.
  return GetColorKey() != Color::TransparentBlack(kPixelFormatA8R8G8B8);
}

uint8_t* DrawingSurface::Lock(const Rect* area, int& pitch, uint32_t flags) {
  if (IsLocked() || flags == 0) return nullptr;
  uint8_t* bits = LockBits(area, pitch, flags);
  // The flags are recorded only when LockBits gives memory, so a failed lock leaves the surface
  // unlocked.
  if (bits) m_lockState = flags;
  return bits;
}

int DrawingSurface::Unlock() {
  // Unlocking a surface that is not locked answers 0 without calling UnlockBits.
  if (!IsLocked()) return 0;
  const int result = UnlockBits();
  // The state is cleared even when UnlockBits fails, so the surface can be locked again.
  m_lockState = 0;
  return result;
}

int DrawingSurface::CopyRectTo(DrawingSurface* destination, const Rect* sourceRect,
                               const Rect* destinationRect) {
  // The operation is chosen by the pair of surface classes. With none registered, the answer is 1
  // and nothing is touched.
  const SurfaceOpFn op = LookupCopyOp(this, destination);
  return op ? op(this, destination, sourceRect, destinationRect) : 1;
}

int DrawingSurface::BlitRectTo(DrawingSurface* destination, const Rect* sourceRect,
                               const Rect* destinationRect) {
  const SurfaceOpFn op = LookupBlitOp(this, destination);
  return op ? op(this, destination, sourceRect, destinationRect) : 1;
}

int DrawingSurface::CopyTo(DrawingSurface* destination, const Rect* sourceRect, const Point2& position) {
  // The destination has the source's size, so these forms never ask the operation to resize.
  const Rect destinationRect = DestinationRect(*this, sourceRect, position);
  return CopyRectTo(destination, sourceRect, &destinationRect);
}

int DrawingSurface::BlitTo(DrawingSurface* destination, const Rect* sourceRect, const Point2& position) {
  const Rect destinationRect = DestinationRect(*this, sourceRect, position);
  return BlitRectTo(destination, sourceRect, &destinationRect);
}

}  // namespace Qel
