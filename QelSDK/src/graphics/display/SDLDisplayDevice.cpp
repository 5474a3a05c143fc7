// The SDL display device: draws through SDL 1.2 into the video surface and makes SDL surfaces.
#include "graphics/display/SDLDisplayDevice.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "graphics/display/GammaRamp.h"
#include "graphics/display/LastDisplayError.h"
#include "graphics/display/SDLConversions.h"
#include "graphics/display/SDLFrameRecord.h"
#include "graphics/display/SDLSurface.h"
#include "graphics/surfaces/ConvertPixels.h"
#include "graphics/surfaces/SurfaceRegistry.h"
#include "platform/win/user/Gamma.h"

// Last: it brings in the X11 headers and their unprefixed macros.
#include <SDL_syswm.h>

namespace Qel {
namespace {

// SDL 1.2 keeps a surface's pitch in 16 bits and computes the pixel buffer size in an int: a size beyond
// either would be allocated short and overrun by every blit.
bool FitsSdlSurface(int width, int height, int bitsPerPixel) {
  // Only whole-byte depths are accepted, and rows are padded to 4 bytes: 5 pixels at 24 bits are
  // 15 bytes, and (15 + 3) & ~3 = 16. At 32 bits a width of 20000 needs 80000 bytes per row, over
  // 65535, and is refused.
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  if (width < 0 || height < 0) return false;
  const int64_t rowBytes = (int64_t{width} * (bitsPerPixel / 8) + 3) & ~int64_t{3};
  return rowBytes <= UINT16_MAX && rowBytes * height <= INT32_MAX;
}

// Surfaces that must not blend keep their alpha channel but have SDL copy it like any other bits.
void ApplyAlphaMode(SDL_Surface* surface, bool alphaBlending) {
  // SDL_SetAlpha with flags 0 turns per-surface alpha blending off. A blending device leaves the
  // surface as SDL created it.
  if (!alphaBlending) SDL_SetAlpha(surface, 0, SDL_ALPHA_OPAQUE);
}

bool IsPageFlipped(const SDL_Surface* screen) {
  return (screen->flags & SDL_HWSURFACE) && (screen->flags & SDL_DOUBLEBUF);
}

// The alpha mask is not checked, so any 32-bit format with these colour masks and no palette
// counts.
bool IsX8R8G8B8(const SDL_PixelFormat& f) {
  return f.BitsPerPixel == 32 && f.Rmask == 0xFF0000u && f.Gmask == 0xFF00u && f.Bmask == 0xFFu && !f.palette;
}

// When the allocation fails, the surface is freed so nothing is left behind, out-of-memory is
// recorded and null is returned.
SDLSurface* Wrap(SDL_Surface* surface) {
  auto* wrapper = new (std::nothrow) SDLSurface(surface);
  if (!wrapper) {
    SDL_FreeSurface(surface);
    SetLastDisplayError(kDisplayErrorOutOfMemory);
  }
  return wrapper;
}

}  // namespace

SDLDisplayDevice::SDLDisplayDevice() = default;

// The screen wrapper only borrows the video surface, which SDL frees itself when the video mode goes.
SDLDisplayDevice::~SDLDisplayDevice() = default;

int SDLDisplayDevice::DoOpen(int width, int height, const PixelFormat& format, bool fullScreen,
                             const void* openParameters) {
  // An open device refuses a second open before the video mode is touched.
  if (m_screen) return kResultFailed;
  // openParameters, when given, points at an int surface mode. An unknown mode fails before any
  // SDL call.
  const int mode = openParameters ? *static_cast<const int*>(openParameters) : kSurfaceModeHardware;
  Uint32 flags = 0;
  bool alphaBlending = false;
  switch (mode) {
    case kSurfaceModeHardware:
      flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
      break;
    case kSurfaceModeSoftware:
      break;
    case kSurfaceModeSoftwareAlpha:
      alphaBlending = true;
      break;
    default:
      return kResultFailed;
  }
  if (fullScreen) flags |= SDL_FULLSCREEN;

  // May set m_display when a 16-bit request is met with a 32-bit screen.
  SDL_Surface* video = SetVideoMode(width, height, format.GetBitsPerPixel(), flags);
  if (!video) return kResultSetVideoModeFailed;
  // With m_display set, the engine draws into a software R5G6B5 surface owned by its wrapper, and
  // Show widens it onto the display. Each failure clears m_display so that nothing is widened.
  if (m_display) {
    // SDL picks R5G6B5 for a 16-bit screen of its own: so does the screen drawn in its place.
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!screen) {
      m_display = nullptr;
      return kResultSetVideoModeFailed;
    }
    m_screen.reset(new (std::nothrow) SDLSurface(screen));
    if (!m_screen) {
      SDL_FreeSurface(screen);
      m_display = nullptr;
      return kResultNoScreenWrapper;
    }
  } else {
    // The video surface is borrowed: SDL frees it with the video mode.
    m_screen.reset(new (std::nothrow) SDLSurface(video, SDLSurface::Ownership::kBorrowed));
    if (!m_screen) return kResultNoScreenWrapper;
  }
  // A real page flip draws on the frame before last, which no record of the last frame describes.
  if (!IsPageFlipped(video)) {
    // If this allocation fails, m_record stays null and the screen has no record, so DoPresent
    // shows every frame whole.
    m_record.reset(new (std::nothrow) SDLFrameRecord(m_screen->GetSDLSurface()));
    m_screen->SetFrameRecord(m_record.get());
  }
  m_alphaBlending = alphaBlending;
  // The screen is registered only once it is fully set up.
  SurfaceRegistry::Instance()->Register(m_screen.get());
  return 0;
}

// A 16-bit request is widened when the desktop is X8R8G8B8 or testing forces it. The 32-bit screen
// is kept only if it is not page-flipped, is X8R8G8B8 and has exactly the requested size, because
// Show copies rectangles one to one. Otherwise the mode is set again at the requested depth.
SDL_Surface* SDLDisplayDevice::SetVideoMode(int width, int height, int bitsPerPixel, Uint32 flags) {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  const bool widen =
      bitsPerPixel == 16 && (m_widenForTesting || (info && info->vfmt && IsX8R8G8B8(*info->vfmt)));
  if (widen) {
    SDL_Surface* video = SDL_SetVideoMode(width, height, 32, flags);
    // A page-flipped screen is drawn whole where it lies, and another format is SDL's to convert.
    if (video && !IsPageFlipped(video) && IsX8R8G8B8(*video->format) && video->w == width &&
        video->h == height) {
      m_display = video;
      return video;
    }
  }
  return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
}

int SDLDisplayDevice::GetWidth() const {
  return m_screen ? m_screen->GetWidth() : 0;
}

int SDLDisplayDevice::GetHeight() const {
  return m_screen ? m_screen->GetHeight() : 0;
}

// When widened, this is the R5G6B5 drawing surface's format, not the display's.
PixelFormat SDLDisplayDevice::DoGetPixelFormat() const {
  return m_screen ? m_screen->GetPixelFormat() : kPixelFormatNone;
}

uint32_t SDLDisplayDevice::GetCapabilities() const {
  return m_screen && m_alphaBlending ? kCapsAlphaBlending : 0;
}

// A null area fills the whole screen. The colour is mapped through the drawing surface's format,
// which is R5G6B5 when widened. With a record, the fill goes through it.
int SDLDisplayDevice::DoFillRect(const Rect* area, const Color& color) {
  if (!m_screen) return kResultFailed;
  SDL_Surface* screen = m_screen->GetSDLSurface();
  SDL_Rect sdlArea;
  if (area) sdlArea = ToSdlRect(*area);
  const Uint32 pixel = SDL_MapRGB(screen->format, color.Red(), color.Green(), color.Blue());
  const int filled = m_record ? m_record->Fill(area ? &sdlArea : nullptr, pixel)
                              : SDL_FillRect(screen, area ? &sdlArea : nullptr, pixel);
  return filled == 0 ? 0 : kResultFailed;
}

int SDLDisplayDevice::DoBeginFrame() {
  return 0;
}

int SDLDisplayDevice::DoEndFrame() {
  return 0;
}

// The engine draws into the screen wrapper, which is the 16-bit drawing surface when widened.
DrawingSurface* SDLDisplayDevice::DoGetBackBuffer() {
  return m_screen.get();
}

// Collects the rectangles to show in m_shown, then Show puts them on screen. m_shown is cleared
// first so that rectangles from the last present are never shown again.
int SDLDisplayDevice::DoPresent() {
  if (!m_screen) return kResultFailed;
  SDL_Surface* screen = m_screen->GetSDLSurface();
  m_shown.clear();
  // A real page flip shows the other buffer, whole (and so does a screen left without its record).
  if (!m_record) {
    m_shown.push_back({0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)});
    return SDL_Flip(screen) == 0 ? 0 : kResultFailed;
  }
  bool compared = false;
  // When the record compared the frame, its one changed rectangle is shown. An empty rectangle
  // leaves m_shown empty, and Show returns 0 without updating.
  const plat::win::RECT changed = m_record->EndFrame(compared);
  if (compared) {
    m_shownRows.Forget();
    if (changed.right > changed.left && changed.bottom > changed.top) {
      m_shown.push_back({static_cast<Sint16>(changed.left), static_cast<Sint16>(changed.top),
                         static_cast<Uint16>(changed.right - changed.left),
                         static_cast<Uint16>(changed.bottom - changed.top)});
    }
  } else {
    // Otherwise rows are compared straight from the pixels, with the surface locked only where SDL
    // requires it. Pitch padding is left out: 640 pixels at 2 bytes compare 1280 bytes per row.
    // Each run becomes a full-width band that starts at row run.first and is run.count rows high.
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return kResultFailed;
    const auto& runs =
        m_shownRows.Take(static_cast<const uint8_t*>(screen->pixels), screen->pitch,
                         static_cast<size_t>(screen->w) * screen->format->BytesPerPixel, screen->h);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    for (const ShownRows::Run& run : runs) {
      m_shown.push_back({0, static_cast<Sint16>(run.first), static_cast<Uint16>(screen->w),
                         static_cast<Uint16>(run.count)});
    }
  }
  return Show();
}

// Without m_display, the rectangles are updated where they lie. With it, each is widened from 2 to
// 4 bytes per pixel at the same position: a rectangle at x 10, y 3 starts 3 pitches plus 20 bytes
// into the drawing surface and 3 display pitches plus 40 bytes into the display. The display has
// the drawing surface's size, so the same rectangles are then updated there.
int SDLDisplayDevice::Show() {
  if (m_shown.empty()) return 0;
  if (!m_display) {
    SDL_UpdateRects(m_screen->GetSDLSurface(), static_cast<int>(m_shown.size()), m_shown.data());
    return 0;
  }
  const SDL_Surface* screen = m_screen->GetSDLSurface();
  if (SDL_MUSTLOCK(m_display) && SDL_LockSurface(m_display) != 0) return kResultFailed;
  const auto* from = static_cast<const uint8_t*>(screen->pixels);
  auto* to = static_cast<uint8_t*>(m_display->pixels);
  for (const SDL_Rect& r : m_shown) {
    WidenR5G6B5AsSDL(r.w, r.h, from + ptrdiff_t{r.y} * screen->pitch + ptrdiff_t{r.x} * 2, screen->pitch,
                     to + ptrdiff_t{r.y} * m_display->pitch + ptrdiff_t{r.x} * 4, m_display->pitch);
  }
  if (SDL_MUSTLOCK(m_display)) SDL_UnlockSurface(m_display);
  SDL_UpdateRects(m_display, static_cast<int>(m_shown.size()), m_shown.data());
  return 0;
}

int SDLDisplayDevice::DoSetGamma(float red, float green, float blue) {
  if (!m_screen) return kResultFailed;
  // SDL_SetGamma signals failure with -1; only then is the ramp set through the window system.
  if (SDL_SetGamma(red, green, blue) != -1) return 0;

  SDL_SysWMinfo info;
  // SDL_GetWMInfo reads the version fields, so they are filled first; any result other than 1
  // means no window information and fails.
  info.version.major = 1;
  info.version.minor = 2;
  info.version.patch = 4;
  if (SDL_GetWMInfo(&info) != 1) return kResultFailed;
  uint16_t ramp[3][kGammaRampSize];
  // Each channel is built from its own gain, in the red, green, blue order of the ramp array.
  BuildGammaRamp(red, ramp[0]);
  BuildGammaRamp(green, ramp[1]);
  BuildGammaRamp(blue, ramp[2]);
  // SDL's one window covers the display whose ramp is set, so the screen's device context reaches it.
  plat::win::HDC dc = plat::win::GetDC(nullptr);
  const plat::win::BOOL applied = plat::win::SetDeviceGammaRamp(dc, ramp);
  plat::win::ReleaseDC(nullptr, dc);
  return applied ? 0 : kResultFailed;
}

DrawingSurface* SDLDisplayDevice::DoCreateSurface(int width, int height, const PixelFormat& format,
                                                  int kind) {
  // Without a screen there is no open device; the last display error records why null is returned.
  if (!m_screen) {
    SetLastDisplayError(kDisplayErrorNoDevice);
    return nullptr;
  }
  Uint32 flags = 0;
  switch (kind) {
    case kSurfaceDefault:
      flags = SDL_SWSURFACE;
      break;
    case kSurfaceImage:
    case kSurfaceManaged:
      flags = SDL_HWSURFACE;
      break;
    default:
      SetLastDisplayError(kDisplayErrorBadKind);
      return nullptr;
  }
  // Checked before SDL allocates, so an oversized surface is refused instead of being made short.
  if (!FitsSdlSurface(width, height, format.GetBitsPerPixel())) {
    SetLastDisplayError(kDisplayErrorOther);
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurface(flags, width, height, format.GetBitsPerPixel(), format.GetRedMask(),
                           format.GetGreenMask(), format.GetBlueMask(), format.GetAlphaMask());
  if (!surface) {
    SetLastDisplayError(kDisplayErrorOther);
    return nullptr;
  }
  ApplyAlphaMode(surface, m_alphaBlending);
  return Wrap(surface);
}

DrawingSurface* SDLDisplayDevice::DoCreateSurfaceFromPixels(const void* pixels, int width, int height,
                                                            int pitch, const PixelFormat& format, int kind,
                                                            const Color* colorKey) {
  if (!m_screen) {
    SetLastDisplayError(kDisplayErrorNoDevice);
    return nullptr;
  }
  // The kind is settled before SDL is asked for anything, so that a refusal leaves nothing behind.
  Uint32 flags = 0;
  switch (kind) {
    case kSurfaceDefault:
    case kSurfaceImage:
      break;
    case kSurfaceManaged:
      flags = SDL_HWSURFACE;
      break;
    default:
      SetLastDisplayError(kDisplayErrorBadKind);
      return nullptr;
  }
  const int bitsPerPixel = format.GetBitsPerPixel();
  // Fits is checked first, so width times bytes per pixel is at most 65535 and cannot overflow.
  // The pitch must cover a row: width 100 at 24 bits needs at least 300.
  if (!pixels || !FitsSdlSurface(width, height, bitsPerPixel) || pitch < width * (bitsPerPixel / 8) ||
      pitch > UINT16_MAX) {
    SetLastDisplayError(kDisplayErrorOther);
    return nullptr;
  }
  // SDL only reads through the pointer here: the surface over the caller's memory is freed at once.
  SDL_Surface* borrowed = SDL_CreateRGBSurfaceFrom(const_cast<void*>(pixels), width, height, bitsPerPixel,
                                                   pitch, format.GetRedMask(), format.GetGreenMask(),
                                                   format.GetBlueMask(), format.GetAlphaMask());
  if (!borrowed) {
    SetLastDisplayError(kDisplayErrorOther);
    return nullptr;
  }
  // Converting into the borrowed surface's own format gives a copy whose pixels SDL owns, with the
  // flags the kind chose.
  SDL_Surface* copy = SDL_ConvertSurface(borrowed, borrowed->format, flags);
  SDL_FreeSurface(borrowed);
  if (!copy) {
    SetLastDisplayError(kDisplayErrorOther);
    return nullptr;
  }
  ApplyAlphaMode(copy, m_alphaBlending);
  SDLSurface* surface = Wrap(copy);
  // Transparent black counts as no key and is never set.
  if (surface && colorKey && *colorKey != Color::TransparentBlack(kPixelFormatA8R8G8B8)) {
    surface->SetColorKey(*colorKey);
  }
  return surface;
}

// This device loads neither image files nor image data; both return null without setting the last
// display error.
DrawingSurface* SDLDisplayDevice::CreateSurfaceFromImageFile(const char*, int, const Color*) {
  return nullptr;
}

DrawingSurface* SDLDisplayDevice::CreateSurfaceFromImageData(const void*, uint32_t, int, const Color*) {
  return nullptr;
}

Point2 SDLDisplayDevice::DoGetMousePosition() const {
  int x = 0;
  int y = 0;
  // The position comes from SDL's mouse state.
  SDL_GetMouseState(&x, &y);
  return Point2(x, y);
}

// The image and hot spot are ignored, and the call reports success.
int SDLDisplayDevice::SetCursorImage(DrawingSurface*, const Point2&) {
  return 0;
}

int SDLDisplayDevice::ShowCursor() {
  SDL_ShowCursor(SDL_ENABLE);
  return 0;
}

int SDLDisplayDevice::HideCursor() {
  SDL_ShowCursor(SDL_DISABLE);
  return 0;
}

}  // namespace Qel
