// SDL's video mode as a test sees it.
#include "support/SdlScreen.h"

#include <SDL.h>

namespace test {

bool CurrentScreenMode(ScreenMode& mode) {
  const SDL_Surface* screen = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoSurface() : nullptr;
  if (!screen) return false;
  mode =
      ScreenMode{screen->w, screen->h, screen->format->BitsPerPixel, (screen->flags & SDL_FULLSCREEN) != 0};
  return true;
}

}  // namespace test
