// The game's screen for the benchmarks: 800 x 600, 16 bits, software surfaces under whatever SDL video
// driver is set (the dummy one unless the caller named another).
#pragma once

#include <cstdlib>

#include "core/PixelFormat.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/display/SDLSurface.h"

namespace bench {

// True when the device is open on the game's screen.
inline bool OpenGameScreen(Qel::SDLDisplayDevice& device) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Qel::SDLSurface::RegisterSurfaceOps();
  const int mode = Qel::SDLDisplayDevice::kSurfaceModeSoftware;
  return device.Open(800, 600, Qel::kPixelFormatR5G6B5, false, &mode) == 0;
}

}  // namespace bench
