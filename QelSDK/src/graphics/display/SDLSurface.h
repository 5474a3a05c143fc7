// The SDL surface: a drawing surface over one SDL_Surface, blitted onto others through SDL.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/surfaces/DrawingSurface.h"

struct SDL_Surface;

namespace Qel {

class SDLFrameRecord;

class SDLSurface : public DrawingSurface {
public:
  // Whether the wrapper frees the SDL_Surface: the video surface belongs to SDL and is only borrowed.
  enum class Ownership { kOwned, kBorrowed };

  // surface may be null: such a wrapper reports an empty image and refuses every operation.
  explicit SDLSurface(SDL_Surface* surface, Ownership ownership = Ownership::kOwned);
  ~SDLSurface() override;

  // The surface-pair operations of this class: a blit onto another SDL surface; there is no copy.
  static void RegisterSurfaceOps();
  static void UnregisterSurfaceOps();

  // Anything that writes into it other than through this class (locks, fills, blits onto it) leaves the
  // blit twin below showing the old pixels.
  SDL_Surface* GetSDLSurface() const { return m_surface; }

  // The screen's wrapper has one: every draw onto it goes through the record, and every other read or
  // write of it tells the record first. Not owned; null for other surfaces.
  void SetFrameRecord(SDLFrameRecord* record) { m_frameRecord = record; }
  SDLFrameRecord* GetFrameRecord() const { return m_frameRecord; }
  // Moves on at every change of the pixels or the key and is never shared between surfaces, so two
  // draws of the same stamp draw the same pixels.
  uint64_t GetStamp() const { return m_stamp; }
  // The record that holds a draw of this surface until its frame ends: told before this surface
  // changes or goes.
  void SetHeldBy(SDLFrameRecord* record) { m_heldBy = record; }
  // Before the pixels or the key change other than through this wrapper's own calls.
  void Changing();
  // The SDL surface to blit from onto destination: a twin that SDL blits faster with exactly the pixels of
  // its plain blit of this one (keyed pixels in the destination's format, run-length encoded where the
  // runs are long), else the surface itself. Null without a surface.
  SDL_Surface* BlitSourceFor(const SDL_Surface& destination);
  // After a blit from this surface that drew something, from the surface BlitSourceFor gave.
  void Blitted(const SDL_Surface* from);

  void GetBaseTypeNames(std::vector<std::string>& names) const override;
  int GetWidth() const override;
  int GetHeight() const override;
  void GetPixelFormat(PixelFormat& format) const override;
  // SDL's result (0 on success); -1 without a surface.
  int SetColorKey(const Color& key) override;
  // TransparentBlack when no key was set.
  void GetColorKey(Color& key) const override;
  // Null when the area does not lie within the image.
  uint8_t* LockBits(const Rect* area, int& pitch, uint32_t flags) override;
  int UnlockBits() override;
  // Fills the area (the whole image when null) with the fill colour; 102 on failure.
  int DrawRectangle(const Rect* area, int penWidth, const Color& outline, const Color& fill) override;

  using DrawingSurface::GetColorKey;
  using DrawingSurface::GetPixelFormat;

private:
  // A new stamp, told first to the record that holds a draw of the surface.
  void NewContent();
  // Before SDL writes into the surface (through Changing): the twin would go stale, and a surface written
  // after its first blit is one that changes, whose pixels are not worth encoding again after every write.
  void WillBeWritten();

  struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
  };
  using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

  SDL_Surface* m_surface;
  Ownership m_ownership;
  SDLFrameRecord* m_frameRecord = nullptr;
  SDLFrameRecord* m_heldBy = nullptr;
  uint64_t m_stamp;
  // SDL encodes a surface for the format of the destination it blits onto and decodes it (losing bits
  // for per-pixel alpha) whenever that changes, so the encoding lives on a copy of the pixels, kept for
  // the format of the first destination that gains from it; m_surface stays as it was loaded.
  OwnedSurface m_runs;
  PixelFormat m_runsFor;
  // No twin is made any more: it would gain nothing, SDL would not encode it, or the pixels changed
  // after the first blit.
  bool m_runsRefused = false;
  // SDL was asked to encode the twin; a twin that only converts a keyed image is not encoded.
  bool m_runsEncoded = false;
  bool m_blitted = false;
};

}  // namespace Qel
