// The display device: the one screen abstraction that opens the mode, owns the back buffer and makes
// surfaces.
#include "graphics/surfaces/DisplayDevice.h"

#include "core/EventManager.h"
#include "graphics/surfaces/SurfaceRegistry.h"

namespace Qel {

// The frame-begun event is posted before DoBeginFrame runs, so listeners hear of the frame even
// when the back end then refuses it. The back end's code is returned unchanged.
int DisplayDevice::BeginFrame() {
  EventManager::GetInstance()->PostEvent(kDisplayEvent, kDisplayEventFrameBegun, nullptr);
  return DoBeginFrame();
}

int DisplayDevice::EndFrame() {
  // The frame is ended first and its code is kept, so the event below is posted whatever
  // DoEndFrame answered.
  const int result = DoEndFrame();
  EventManager::GetInstance()->PostEvent(kDisplayEvent, kDisplayEventFrameEnded, nullptr);
  return result;
}

int DisplayDevice::SetGamma(float red, float green, float blue) {
  if (m_gammaHeld) return 1;
  return DoSetGamma(red, green, blue);
}

int DisplayDevice::SetGammaAndHold(float red, float green, float blue) {
  // The hold is dropped so that the call below reaches DoSetGamma. It is set again even when
  // applying failed, so later SetGamma calls are blocked until ReleaseGamma either way.
  m_gammaHeld = false;
  const int result = SetGamma(red, green, blue);
  m_gammaHeld = true;
  return result;
}

int DisplayDevice::ReleaseGamma(float red, float green, float blue) {
  // The hold is cleared before applying, so this ramp always reaches the back end.
  m_gammaHeld = false;
  return SetGamma(red, green, blue);
}

DrawingSurface* DisplayDevice::CreateSurface(int width, int height, int kind) {
  // The new surface takes the format the device reports now.
  return CreateSurface(width, height, GetPixelFormat(), kind);
}

DrawingSurface* DisplayDevice::CreateSurface(int width, int height, const PixelFormat& format, int kind) {
  DrawingSurface* surface = DoCreateSurface(width, height, format, kind);
  // Only surfaces that were made are registered; the DrawingSurface destructor takes each one out
  // again.
  if (surface) SurfaceRegistry::Instance()->Register(surface);
  return surface;
}

// Does nothing by default, which suits a device that keeps no pixel storage of its own.
void DisplayDevice::BeginSurfaceGroup(const std::vector<std::pair<int, int>>&, const PixelFormat&, int) {}

DrawingSurface* DisplayDevice::CreateSurfaceFromPixels(const void* pixels, int width, int height, int pitch,
                                                       const PixelFormat& format, int kind,
                                                       const Color* colorKey) {
  DrawingSurface* surface = DoCreateSurfaceFromPixels(pixels, width, height, pitch, format, kind, colorKey);
  if (surface) SurfaceRegistry::Instance()->Register(surface);
  return surface;
}

}  // namespace Qel
