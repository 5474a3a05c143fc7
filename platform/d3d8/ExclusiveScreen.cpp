// The screen a full-screen device takes: SDL's full-screen video mode, and the window's own mode kept.
#include "platform/d3d8/ExclusiveScreen.h"

#include <SDL.h>

#include <climits>

#include "platform/d3d8/PixelCodec.h"

namespace plat::d3d8 {
namespace {

// A video mode as SDL_SetVideoMode takes it.
struct VideoMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  Uint32 flags = 0;
};

struct Screen {
  const void* owner = nullptr;
  D3DDISPLAYMODE mode{};
  VideoMode window;  // put back when the screen is given back
};

Screen gScreen;

SDL_Surface* VideoSurface() {
  return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoSurface() : nullptr;
}

bool Shows(const VideoMode& wanted) {
  const SDL_Surface* screen = VideoSurface();
  return screen && screen->w == wanted.width && screen->h == wanted.height &&
         screen->format->BitsPerPixel == wanted.bitsPerPixel && (screen->flags & SDL_FULLSCREEN) != 0;
}

bool SetMode(const VideoMode& mode) {
  return SDL_SetVideoMode(mode.width, mode.height, mode.bitsPerPixel, mode.flags) != nullptr;
}

VideoMode FullScreenMode(const D3DDISPLAYMODE& mode) {
  const FormatInfo* info = FindFormat(mode.Format);
  return VideoMode{static_cast<int>(mode.Width), static_cast<int>(mode.Height), info ? info->bytes * 8 : 0,
                   SDL_SWSURFACE | SDL_FULLSCREEN};
}

}  // namespace

HRESULT TakeScreen(const void* owner, const D3DDISPLAYMODE& mode) {
  SDL_Surface* screen = VideoSurface();
  if (!owner || (gScreen.owner && gScreen.owner != owner) || !screen || !FindFormat(mode.Format) ||
      mode.Width == 0 || mode.Height == 0 || mode.Width > INT_MAX || mode.Height > INT_MAX) {
    return D3DERR_NOTAVAILABLE;
  }
  const VideoMode wanted = FullScreenMode(mode);
  // A device that takes the screen again after losing it keeps the window's mode it first found.
  // The window is a software surface on the desktop, whatever flags SDL's driver reports for it.
  const VideoMode window = gScreen.owner == owner
                               ? gScreen.window
                               : VideoMode{screen->w, screen->h, screen->format->BitsPerPixel, SDL_SWSURFACE};
  if (!Shows(wanted) && !SetMode(wanted)) {
    // SDL may have dropped the old mode on the way: the window must not be left without one.
    if (!VideoSurface()) SetMode(window);
    return D3DERR_NOTAVAILABLE;
  }
  gScreen = Screen{owner, mode, window};
  return D3D_OK;
}

void GiveScreenBack(const void* owner) {
  if (!owner || gScreen.owner != owner) return;
  const VideoMode window = gScreen.window;
  gScreen = Screen{};
  const SDL_Surface* screen = VideoSurface();
  if (screen && (screen->flags & SDL_FULLSCREEN)) SetMode(window);
}

bool HoldsScreen(const void* owner) {
  return owner && gScreen.owner == owner && Shows(FullScreenMode(gScreen.mode));
}

bool HeldScreenMode(D3DDISPLAYMODE* mode) {
  if (!mode || !HoldsScreen(gScreen.owner)) return false;
  *mode = gScreen.mode;
  return true;
}

}  // namespace plat::d3d8
