// The engine's own display device for targets below the game: SDL's dummy driver in software surfaces,
// with every kind of surface the sprite readers make, so that no X server is needed.
#pragma once

#include <cstdlib>

#include "core/PixelFormat.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/display/SDLSurface.h"
#include "graphics/surfaces/CompressedSurface.h"
#include "graphics/surfaces/MultiSurface.h"

namespace fuzzinput {

// True when the device is open at this size and format; a target that gets false runs no input.
inline bool OpenDummyDevice(Qel::SDLDisplayDevice& device, int width, int height, Qel::PixelFormat format) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Qel::SDLSurface::RegisterSurfaceOps();
  Qel::MultiSurface::RegisterSurfaceOps();
  Qel::CompressedSurface::RegisterSurfaceOps();
  int mode = Qel::SDLDisplayDevice::kSurfaceModeSoftware;
  return device.Open(width, height, format, false, &mode) == 0;
}

}  // namespace fuzzinput
