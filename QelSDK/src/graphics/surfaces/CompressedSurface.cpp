// A surface that holds a zlib-compressed image and becomes a device surface the first time its pixels
// are needed.
#include "graphics/surfaces/CompressedSurface.h"

#include <new>
#include <typeinfo>

#include "graphics/surfaces/CompressedSurfaceCompressedState.h"
#include "graphics/surfaces/SurfaceOps.h"

namespace Qel {
namespace {

// Result code returned by Forward, SetColorKey and the drawing calls when there is no state or no
// inner surface. It differs from the 0 that Forward returns when the side it checks is not a
// CompressedSurface at all.
constexpr int kNoSurface = 1;

// The inner surface of whichever side is the compressed one, or null with the side's verdict.
template <bool SourceSide>
int32_t Forward(DrawingSurface* source, DrawingSurface* destination, const Rect* sourceRect,
                const Rect* destinationRect, bool blit) {
  // The template flag picks which side was registered as the compressed one. dynamic_cast yields
  // null when that side is some other surface type.
  auto* compressed = dynamic_cast<CompressedSurface*>(SourceSide ? source : destination);
  // A side of the wrong type is reported as 0, and nothing is copied.
  if (!compressed) return 0;
  // The first copy or blit that involves a still-compressed surface inflates it here. A failed
  // inflation gives null and is tried again on the next call.
  DrawingSurface* inner = compressed->EnsureUncompressed();
  if (!inner) return kNoSurface;
  // Only the compressed side is swapped for its inner surface. The other side and both rects pass
  // through unchanged, so the pair is resolved again between the inner surface and the other one.
  DrawingSurface* from = SourceSide ? inner : source;
  DrawingSurface* to = SourceSide ? destination : inner;
  return blit ? from->BlitRectTo(to, sourceRect, destinationRect)
              : from->CopyRectTo(to, sourceRect, destinationRect);
}

// Each wrapper fixes the side and the operation, so four plain functions can be registered: copy
// from, copy onto, blit from and blit onto.
int32_t CopyFrom(DrawingSurface* s, DrawingSurface* d, const Rect* sr, const Rect* dr) {
  return Forward<true>(s, d, sr, dr, false);
}
int32_t CopyOnto(DrawingSurface* s, DrawingSurface* d, const Rect* sr, const Rect* dr) {
  return Forward<false>(s, d, sr, dr, false);
}
int32_t BlitFrom(DrawingSurface* s, DrawingSurface* d, const Rect* sr, const Rect* dr) {
  return Forward<true>(s, d, sr, dr, true);
}
int32_t BlitOnto(DrawingSurface* s, DrawingSurface* d, const Rect* sr, const Rect* dr) {
  return Forward<false>(s, d, sr, dr, true);
}

}  // namespace

// With nothrow new, a failed allocation leaves m_state null. Every accessor then gives its
// no-state answer: 0 sizes, kPixelFormatNone, a transparent black key or kNoSurface.
CompressedSurface::CompressedSurface(DisplayDevice* device, std::unique_ptr<uint8_t[]> bytes, uint32_t length,
                                     int width, int height, int pitch, const PixelFormat& format, int kind,
                                     const Color& colorKey, ImageCharge charge)
    : m_state(new (std::nothrow) CompressedState(device, std::move(bytes), length, width, height, pitch,
                                                 format, kind, colorKey, std::move(charge))) {}

CompressedSurface::~CompressedSurface() = default;

// Operations are keyed by typeid names. The compressed type is paired with the DrawingSurface name
// in both orders, so copies and blits in either direction reach Forward.
void CompressedSurface::RegisterSurfaceOps() {
  const char* compressed = typeid(CompressedSurface).name();
  const char* any = typeid(DrawingSurface).name();
  RegisterCopyOp(compressed, any, CopyFrom);
  RegisterCopyOp(any, compressed, CopyOnto);
  RegisterBlitOp(compressed, any, BlitFrom);
  RegisterBlitOp(any, compressed, BlitOnto);
}

// Removes the four pairs that RegisterSurfaceOps adds.
void CompressedSurface::UnregisterSurfaceOps() {
  const char* compressed = typeid(CompressedSurface).name();
  const char* any = typeid(DrawingSurface).name();
  UnregisterCopyOp(compressed, any);
  UnregisterCopyOp(any, compressed);
  UnregisterBlitOp(compressed, any);
  UnregisterBlitOp(any, compressed);
}

DrawingSurface* CompressedSurface::EnsureUncompressed() {
  if (!m_state) return nullptr;
  if (!m_state->IsUncompressed()) {
    // Decompress gives null on failure, and then m_state keeps the compressed bytes for a retry.
    // On success the CompressedState is destroyed as it is replaced.
    if (std::unique_ptr<DataState> next = m_state->Decompress(m_name)) m_state = std::move(next);
  }
  // After a state change this may still be null when the device made no surface. The state is now
  // uncompressed, so later calls skip Decompress.
  return m_state->GetSurface();
}

void CompressedSurface::GetBaseTypeNames(std::vector<std::string>& names) const {
  names.emplace_back(typeid(DrawingSurface).name());
}

// While compressed, this is the declared width, with no inflation. Afterwards it is the inner
// surface's width, or 0 if there is none.
int CompressedSurface::GetWidth() const {
  return m_state ? m_state->GetWidth() : 0;
}

int CompressedSurface::GetHeight() const {
  return m_state ? m_state->GetHeight() : 0;
}

int CompressedSurface::GetStorageWidth() const {
  // Reads the current surface without EnsureUncompressed, so this stays 0 until some other call
  // has inflated the image.
  const DrawingSurface* inner = m_state ? m_state->GetSurface() : nullptr;
  return inner ? inner->GetStorageWidth() : 0;
}

int CompressedSurface::GetStorageHeight() const {
  const DrawingSurface* inner = m_state ? m_state->GetSurface() : nullptr;
  return inner ? inner->GetStorageHeight() : 0;
}

void CompressedSurface::GetPixelFormat(PixelFormat& format) const {
  if (m_state) {
    m_state->GetPixelFormat(format);
  } else {
    format = kPixelFormatNone;
  }
}

// Before inflation, the key is stored and handed to the device when the inner surface is made.
// Afterwards it goes straight to the inner surface.
int CompressedSurface::SetColorKey(const Color& key) {
  return m_state ? m_state->SetColorKey(key) : kNoSurface;
}

void CompressedSurface::GetColorKey(Color& key) const {
  if (m_state) {
    m_state->GetColorKey(key);
  } else {
    // This is the same fallback key that UncompressedState reports when it has no surface.
    key = Color::TransparentBlack(kPixelFormatA8R8G8B8);
  }
}

uint8_t* CompressedSurface::LockBits(const Rect* area, int& pitch, uint32_t flags) {
  // Locking needs pixels, so it inflates first and returns null when that fails.
  DrawingSurface* inner = EnsureUncompressed();
  return inner ? inner->Lock(area, pitch, flags) : nullptr;
}

int CompressedSurface::UnlockBits() {
  // Unlocking never inflates. With no inner surface nothing can have been locked, so it reports 0.
  DrawingSurface* inner = m_state ? m_state->GetSurface() : nullptr;
  return inner ? inner->Unlock() : 0;
}

int CompressedSurface::DrawLine(const Point2& from, const Point2& to, int penWidth, const Color& color) {
  // Each drawing call inflates first and returns kNoSurface when there is no inner surface to draw
  // on.
  DrawingSurface* inner = EnsureUncompressed();
  return inner ? inner->DrawLine(from, to, penWidth, color) : kNoSurface;
}

int CompressedSurface::DrawPolyline(const Point2* points, int count, int penWidth, const Color& color) {
  DrawingSurface* inner = EnsureUncompressed();
  return inner ? inner->DrawPolyline(points, count, penWidth, color) : kNoSurface;
}

int CompressedSurface::DrawEllipse(const Rect* area, int penWidth, const Color& outline, const Color& fill) {
  DrawingSurface* inner = EnsureUncompressed();
  return inner ? inner->DrawEllipse(area, penWidth, outline, fill) : kNoSurface;
}

int CompressedSurface::DrawPolygon(const Point2* points, int count, int penWidth, const Color& outline,
                                   const Color& fill) {
  DrawingSurface* inner = EnsureUncompressed();
  return inner ? inner->DrawPolygon(points, count, penWidth, outline, fill) : kNoSurface;
}

int CompressedSurface::DrawRectangle(const Rect* area, int penWidth, const Color& outline,
                                     const Color& fill) {
  DrawingSurface* inner = EnsureUncompressed();
  return inner ? inner->DrawRectangle(area, penWidth, outline, fill) : kNoSurface;
}

}  // namespace Qel
