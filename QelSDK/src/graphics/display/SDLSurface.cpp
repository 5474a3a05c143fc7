// The SDL surface: a drawing surface over one SDL_Surface, blitted onto others through SDL.
#include "graphics/display/SDLSurface.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "graphics/display/SDLConversions.h"
#include "graphics/display/SDLFrameRecord.h"
#include "graphics/surfaces/SurfaceOps.h"

namespace Qel {
namespace {

constexpr int kBlitNoSurface = 1;
constexpr int kBlitFailed = -1;
constexpr int kFillFailed = 102;

// Never 0, so that no stamp is a default's.
std::atomic<uint64_t> gNextStamp{1};

uint64_t NewStamp() {
  return gNextStamp.fetch_add(1, std::memory_order_relaxed);
}

// SDL blends a 32-bit pixel onto R5G6B5 with five bits of its alpha and copies the ones whose top five
// bits are all set, where its run-length blit blends every alpha short of 255: the twin holds those as
// opaque so that both give the same pixels.
constexpr Uint8 kFirstOpaqueAlphaOn565 = 248;

bool IsArgb8888(const SDL_PixelFormat& f) {
  return f.BitsPerPixel == 32 && f.Rmask == 0xFF0000u && f.Gmask == 0xFF00u && f.Bmask == 0xFFu &&
         f.Amask == 0xFF000000u;
}

bool IsRgb565(const SDL_PixelFormat& f) {
  return f.BitsPerPixel == 16 && f.Rmask == 0xF800u && f.Gmask == 0x07E0u && f.Bmask == 0x001Fu &&
         f.Amask == 0;
}

enum class Runs { kNone, kOpaque, kColourKey, kAlpha };

// 16 bits, or 32 with the alpha channel, if any, in the top byte: a key value can be found among the colours.
bool IsPackedRgb(const SDL_PixelFormat& f) {
  if (f.palette) return false;
  return (f.BitsPerPixel == 16 && f.Amask == 0) ||
         (f.BitsPerPixel == 32 && (f.Amask == 0 || f.Amask == 0xFF000000u));
}

// Where a twin is known to draw what SDL's plain blit of the source draws (the tests compare the two): an
// opaque or colour-keyed image in the destination's format, and 32-bit per-pixel alpha onto R5G6B5,
// run-length encoded. SDL's per-pixel alpha blit ignores a colour key, so a keyed image blends as an
// unkeyed one.
Runs RunsFor(const SDL_Surface& source, const SDL_PixelFormat& destination) {
  const SDL_PixelFormat& format = *source.format;
  if ((source.flags & SDL_SRCALPHA) && format.Amask) {
    return IsArgb8888(format) && IsRgb565(destination) ? Runs::kAlpha : Runs::kNone;
  }
  if ((source.flags & SDL_SRCALPHA) || !IsPackedRgb(format) || !IsPackedRgb(destination)) return Runs::kNone;
  if (source.flags & SDL_SRCCOLORKEY) return Runs::kColourKey;
  // An opaque image gains only where SDL would convert it at every blit.
  const bool same = format.BitsPerPixel == destination.BitsPerPixel && format.Rmask == destination.Rmask &&
                    format.Gmask == destination.Gmask && format.Bmask == destination.Bmask;
  return same ? Runs::kNone : Runs::kOpaque;
}

Uint32 PixelOf(const SDL_Surface& surface, int x, int y) {
  const Uint8* row = static_cast<const Uint8*>(surface.pixels) + ptrdiff_t{y} * surface.pitch;
  return surface.format->BytesPerPixel == 2 ? reinterpret_cast<const Uint16*>(row)[x]
                                            : reinterpret_cast<const Uint32*>(row)[x];
}

void SetPixel(SDL_Surface& surface, int x, int y, Uint32 value) {
  Uint8* row = static_cast<Uint8*>(surface.pixels) + ptrdiff_t{y} * surface.pitch;
  if (surface.format->BytesPerPixel == 2) {
    reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(value);
  } else {
    reinterpret_cast<Uint32*>(row)[x] = value;
  }
}

// Takes the source's pixels converted as SDL's keyed blit converts them, and sets the pixels that blit
// skips (their colour is the key's, whatever their alpha) to a colour no drawn pixel has: the key's own
// colour may narrow onto a drawn one. Returns that colour, the twin's key.
Uint32 MarkKeyedPixels(const SDL_Surface& source, SDL_Surface& twin) {
  const Uint32 colours = ~source.format->Amask;
  const Uint32 key = source.format->colorkey & colours;
  const Uint32 twinColours = twin.format->BytesPerPixel == 2 ? 0xFFFFu : 0xFFFFFFu;
  std::vector<Uint32> drawn;
  drawn.reserve(static_cast<size_t>(source.w) * static_cast<size_t>(source.h));
  for (int y = 0; y < source.h; ++y) {
    for (int x = 0; x < source.w; ++x) {
      if ((PixelOf(source, x, y) & colours) != key) drawn.push_back(PixelOf(twin, x, y) & twinColours);
    }
  }
  std::sort(drawn.begin(), drawn.end());
  // There are more colours than pixels.
  Uint32 unused = twin.format->colorkey & twinColours;
  while (std::binary_search(drawn.begin(), drawn.end(), unused)) unused = (unused + 1) & twinColours;
  for (int y = 0; y < source.h; ++y) {
    for (int x = 0; x < source.w; ++x) {
      if ((PixelOf(source, x, y) & colours) == key) SetPixel(twin, x, y, unused);
    }
  }
  return unused;
}

void RaiseNearOpaqueAlphas(SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      const Uint32 pixel = PixelOf(surface, x, y);
      if ((pixel >> 24) >= kFirstOpaqueAlphaOn565) SetPixel(surface, x, y, pixel | 0xFF000000u);
    }
  }
}

// SDL's run-length blit pays for each run about what its plain blit pays for a few dozen pixels: on
// this machine it loses with a run every 64 pixels and wins with one every 128. Sprites with solid bodies
// have about one run a row.
constexpr int kPixelsPerRunWorthEncoding = 96;

// Whether the twin's pixels come in runs long enough for SDL's run-length blit to beat its plain one: a
// run is a stretch of drawn pixels (neither keyed nor clear) of one kind (opaque or blended).
bool RunsAreLong(const SDL_Surface& twin, Runs runs, Uint32 key) {
  const auto kind = [&](Uint32 pixel) {
    if (runs == Runs::kColourKey) return pixel == key ? 0 : 1;
    const Uint32 alpha = pixel >> 24;
    return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
  };
  int64_t count = 0;
  for (int y = 0; y < twin.h; ++y) {
    int last = 0;
    for (int x = 0; x < twin.w; ++x) {
      const int now = kind(PixelOf(twin, x, y));
      if (now != 0 && now != last) ++count;
      last = now;
    }
  }
  return count * kPixelsPerRunWorthEncoding <= int64_t{twin.w} * twin.h;
}

// The pixels as they are, without the key or flags: SDL's own conversion turns keyed pixels of an image
// with an alpha channel clear, where its per-pixel alpha blit draws them.
SDL_Surface* CopyOf(SDL_Surface* source) {
  const SDL_PixelFormat& f = *source->format;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, f.BitsPerPixel, f.Rmask,
                                           f.Gmask, f.Bmask, f.Amask);
  if (!copy) return nullptr;
  if (SDL_LockSurface(source) != 0) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  // A new software surface needs no lock.
  const size_t rowBytes = static_cast<size_t>(source->w) * f.BytesPerPixel;
  for (int y = 0; y < source->h; ++y) {
    std::memcpy(static_cast<Uint8*>(copy->pixels) + ptrdiff_t{y} * copy->pitch,
                static_cast<const Uint8*>(source->pixels) + ptrdiff_t{y} * source->pitch, rowBytes);
  }
  SDL_UnlockSurface(source);
  return copy;
}

// A copy of source that SDL blits onto destination at least as fast as source and draws the same pixels
// with: in the destination's format for an opaque or keyed image, which SDL otherwise converts pixel by
// pixel at every blit (an opaque copy in the same format is then a copy of rows),
// and run-length encoded (at its first blit) where that pays. Null when SDL cannot copy the source or the
// copy would gain nothing; encoded tells whether SDL is asked to encode it.
SDL_Surface* MakeTwin(SDL_Surface* source, const SDL_PixelFormat& destination, Runs runs, bool& encoded) {
  SDL_PixelFormat format = destination;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> twin(
      runs == Runs::kAlpha ? CopyOf(source) : SDL_ConvertSurface(source, &format, SDL_SWSURFACE),
      SDL_FreeSurface);
  if (!twin || SDL_LockSurface(twin.get()) != 0) return nullptr;
  if (SDL_LockSurface(source) != 0) {
    SDL_UnlockSurface(twin.get());
    return nullptr;
  }
  Uint32 key = 0;
  if (runs == Runs::kAlpha) {
    RaiseNearOpaqueAlphas(*twin);
  } else if (runs == Runs::kColourKey) {
    key = MarkKeyedPixels(*source, *twin);
  }
  encoded = runs != Runs::kOpaque && RunsAreLong(*twin, runs, key);
  SDL_UnlockSurface(source);
  SDL_UnlockSurface(twin.get());
  const bool converted = twin->format->BitsPerPixel != source->format->BitsPerPixel ||
                         twin->format->Rmask != source->format->Rmask ||
                         twin->format->Gmask != source->format->Gmask ||
                         twin->format->Bmask != source->format->Bmask;
  if (!encoded && !converted) return nullptr;
  const Uint32 rle = encoded ? SDL_RLEACCEL : 0;
  if (runs == Runs::kAlpha) {
    SDL_SetAlpha(twin.get(), SDL_SRCALPHA | rle, source->format->alpha);
  } else {
    // SDL turns on per-pixel alpha for every surface whose format has an alpha channel.
    SDL_SetAlpha(twin.get(), 0, SDL_ALPHA_OPAQUE);
    if (runs == Runs::kColourKey) SDL_SetColorKey(twin.get(), SDL_SRCCOLORKEY | rle, key);
  }
  return twin.release();
}

// Registered for (SDLSurface, SDLSurface) only, so both arguments are SDL surfaces. SDL clips, takes only
// the position of the destination rectangle, and applies the source's colour key and alpha.
int32_t BlitSDLSurface(DrawingSurface* source, DrawingSurface* destination, const Rect* sourceRect,
                       const Rect* destinationRect) {
  if (!source || !destination) return kBlitNoSurface;
  auto* fromWrapper = static_cast<SDLSurface*>(source);
  auto* toWrapper = static_cast<SDLSurface*>(destination);
  SDL_Surface* to = toWrapper->GetSDLSurface();
  if (!fromWrapper->GetSDLSurface() || !to) return kBlitFailed;
  SDL_Rect area;
  if (sourceRect) area = ToSdlRect(*sourceRect);
  SDL_Rect* s = sourceRect ? &area : nullptr;
  // Onto the screen the frame record draws, or holds the draw to compare it.
  if (SDLFrameRecord* record = toWrapper->GetFrameRecord()) {
    SDL_Rect place;
    if (destinationRect) place = ToSdlRect(*destinationRect);
    return record->Blit(*fromWrapper, s, destinationRect ? &place : nullptr) == 0 ? 0 : kBlitFailed;
  }
  // The screen as a source must hold what was drawn onto it.
  if (SDLFrameRecord* record = fromWrapper->GetFrameRecord()) record->Settle();
  toWrapper->Changing();
  SDL_Surface* from = fromWrapper->BlitSourceFor(*to);
  // SDL reads a missing destination rectangle as the corner; one of our own tells what was drawn.
  SDL_Rect at = destinationRect ? ToSdlRect(*destinationRect) : SDL_Rect{0, 0, 0, 0};
  if (SDL_UpperBlit(from, s, to, &at) != 0) return kBlitFailed;
  if (at.w > 0 && at.h > 0) fromWrapper->Blitted(from);
  return 0;
}

}  // namespace

SDLSurface::SDLSurface(SDL_Surface* surface, Ownership ownership)
    : m_surface(surface), m_ownership(ownership), m_stamp(NewStamp()) {}

void SDLSurface::SurfaceFree::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

SDLSurface::~SDLSurface() {
  if (m_heldBy) m_heldBy->SourceChanging(*this);
  if (m_surface && m_ownership == Ownership::kOwned) SDL_FreeSurface(m_surface);
  m_surface = nullptr;
}

void SDLSurface::RegisterSurfaceOps() {
  RegisterBlitOp(typeid(SDLSurface).name(), typeid(SDLSurface).name(), BlitSDLSurface);
}

void SDLSurface::UnregisterSurfaceOps() {
  UnregisterBlitOp(typeid(SDLSurface).name(), typeid(SDLSurface).name());
}

SDL_Surface* SDLSurface::BlitSourceFor(const SDL_Surface& destination) {
  if (m_runs) return m_runsFor == PixelFormatFromSDL(*destination.format) ? m_runs.get() : m_surface;
  if (!m_surface || m_runsRefused || m_ownership != Ownership::kOwned || m_surface->locked) return m_surface;
  const Runs runs = RunsFor(*m_surface, *destination.format);
  if (runs == Runs::kNone) return m_surface;
  m_runs.reset(MakeTwin(m_surface, *destination.format, runs, m_runsEncoded));
  if (!m_runs) {
    // Nothing to gain for this format now; the pixels are not looked at again.
    m_runsRefused = true;
    return m_surface;
  }
  m_runsFor = PixelFormatFromSDL(*destination.format);
  return m_runs.get();
}

void SDLSurface::Blitted(const SDL_Surface* from) {
  m_blitted = true;
  // SDL encodes at the first blit that draws something, or not at all.
  if (from == m_runs.get() && m_runsEncoded && !(m_runs->flags & SDL_RLEACCEL)) {
    m_runs.reset();
    m_runsRefused = true;
  }
}

void SDLSurface::WillBeWritten() {
  m_runs.reset();
  if (m_blitted) m_runsRefused = true;
}

void SDLSurface::GetBaseTypeNames(std::vector<std::string>& names) const {
  names.emplace_back(typeid(DrawingSurface).name());
}

int SDLSurface::GetWidth() const {
  return m_surface ? m_surface->w : 0;
}

int SDLSurface::GetHeight() const {
  return m_surface ? m_surface->h : 0;
}

void SDLSurface::GetPixelFormat(PixelFormat& format) const {
  format = m_surface ? PixelFormatFromSDL(*m_surface->format) : kPixelFormatNone;
}

void SDLSurface::Changing() {
  NewContent();
  // A write past this wrapper would leave the blit twin showing the old pixels.
  WillBeWritten();
}

void SDLSurface::NewContent() {
  if (m_heldBy) m_heldBy->SourceChanging(*this);
  m_stamp = NewStamp();
}

int SDLSurface::SetColorKey(const Color& key) {
  if (!m_surface) return -1;
  // The pixels stay as they are, so a twin for the new key is still worth making.
  NewContent();
  Color packed;
  key.ConvertTo(packed, GetPixelFormat());
  m_runs.reset();
  return SDL_SetColorKey(m_surface, SDL_SRCCOLORKEY, packed.GetPacked());
}

void SDLSurface::GetColorKey(Color& key) const {
  // SDL keeps a stale or zero key value while keying is off; zero unpacks to opaque black in a format
  // without alpha, which would pass for a real key.
  if (!m_surface || !(m_surface->flags & SDL_SRCCOLORKEY)) {
    key = Color::TransparentBlack(kPixelFormatA8R8G8B8);
    return;
  }
  key.Unpack(GetPixelFormat(), m_surface->format->colorkey);
}

uint8_t* SDLSurface::LockBits(const Rect* area, int& pitch, uint32_t flags) {
  if (!m_surface) return nullptr;
  // An area outside the image would hand out a pointer outside the pixels.
  if (area &&
      (area->Left() < 0 || area->Top() < 0 || area->Left() > area->Right() || area->Top() > area->Bottom() ||
       area->Right() > m_surface->w || area->Bottom() > m_surface->h)) {
    return nullptr;
  }
  // Only a lock that says it reads and not writes leaves the pixels as they were.
  const bool readOnly = (flags & kLockRead) && !(flags & kLockWrite);
  if (m_frameRecord) {
    if (readOnly) {
      m_frameRecord->Settle();
    } else {
      m_frameRecord->Forfeit();
    }
  }
  if (!readOnly) Changing();
  if (SDL_LockSurface(m_surface) != 0) return nullptr;
  pitch = m_surface->pitch;
  uint8_t* bits = static_cast<uint8_t*>(m_surface->pixels);
  if (area) {
    bits += static_cast<ptrdiff_t>(area->Top()) * m_surface->pitch +
            static_cast<ptrdiff_t>(area->Left()) * m_surface->format->BytesPerPixel;
  }
  return bits;
}

int SDLSurface::UnlockBits() {
  if (m_surface) SDL_UnlockSurface(m_surface);
  return 0;
}

int SDLSurface::DrawRectangle(const Rect* area, int, const Color&, const Color& fill) {
  if (!m_surface) return kFillFailed;
  SDL_Rect sdlArea;
  if (area) sdlArea = ToSdlRect(*area);
  const Uint32 pixel = SDL_MapRGB(m_surface->format, fill.Red(), fill.Green(), fill.Blue());
  if (m_frameRecord) return m_frameRecord->Fill(area ? &sdlArea : nullptr, pixel) == 0 ? 0 : kFillFailed;
  Changing();
  return SDL_FillRect(m_surface, area ? &sdlArea : nullptr, pixel) == 0 ? 0 : kFillFailed;
}

}  // namespace Qel
