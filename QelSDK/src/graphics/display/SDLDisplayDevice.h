// The SDL display device: draws through SDL 1.2 into the video surface and makes SDL surfaces.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "graphics/display/ShownRows.h"
#include "graphics/surfaces/DisplayDevice.h"

namespace Qel {

class SDLFrameRecord;
class SDLSurface;

class SDLDisplayDevice : public DisplayDevice {
public:
  // Surface modes, passed to Open through an int: a hardware double-buffered screen, a software screen, or a
  // software screen on which alpha channels blend.
  static constexpr int kSurfaceModeHardware = 0;
  static constexpr int kSurfaceModeSoftware = 1;
  static constexpr int kSurfaceModeSoftwareAlpha = 2;

  // Result codes of this device.
  static constexpr int kResultFailed = 1;
  static constexpr int kResultNoScreenWrapper = 2;
  static constexpr int kResultSetVideoModeFailed = 101;

  SDLDisplayDevice();
  ~SDLDisplayDevice() override;

  int GetWidth() const override;
  int GetHeight() const override;
  // Alpha blending only with the alpha surface mode; never a hardware cursor.
  uint32_t GetCapabilities() const override;
  // This path decodes no image files: always null.
  DrawingSurface* CreateSurfaceFromImageFile(const char* fileName, int kind, const Color* colorKey) override;
  DrawingSurface* CreateSurfaceFromImageData(const void* data, uint32_t size, int kind,
                                             const Color* colorKey) override;
  int SetCursorImage(DrawingSurface* image, const Point2& hotspot) override;
  int ShowCursor() override;
  int HideCursor() override;

  // The areas the last present handed the display; a seam for the tests.
  const std::vector<SDL_Rect>& GetShownForTesting() const { return m_shown; }
  // Before Open: a 16-bit screen is shown through a 32-bit X8R8G8B8 display surface, as on a desktop of
  // that format, whatever the display is (the tests' dummy driver has an 8-bit one).
  void WidenForTesting() { m_widenForTesting = true; }

protected:
  // openParameters points to the surface mode (an int); null counts as the hardware mode.
  int DoOpen(int width, int height, const PixelFormat& format, bool fullScreen,
             const void* openParameters) override;
  PixelFormat DoGetPixelFormat() const override;
  int DoFillRect(const Rect* area, const Color& color) override;
  int DoBeginFrame() override;
  int DoEndFrame() override;
  DrawingSurface* DoGetBackBuffer() override;
  int DoPresent() override;
  // SDL's own gamma first; where SDL cannot, the ramp goes to the display through the window system.
  int DoSetGamma(float red, float green, float blue) override;
  DrawingSurface* DoCreateSurface(int width, int height, const PixelFormat& format, int kind) override;
  DrawingSurface* DoCreateSurfaceFromPixels(const void* pixels, int width, int height, int pitch,
                                            const PixelFormat& format, int kind,
                                            const Color* colorKey) override;
  Point2 DoGetMousePosition() const override;

private:
  // The video mode for a screen of the given depth: SDL's own surface in the display's format when the
  // present can widen into it (m_display is set then), else SDL's surface of that depth.
  SDL_Surface* SetVideoMode(int width, int height, int bitsPerPixel, Uint32 flags);
  // Hands SDL the areas of m_shown, widened into the display's surface first where there is one.
  int Show();

  // Declared before the screen, which names it, so that it goes after.
  std::unique_ptr<SDLFrameRecord> m_record;
  std::unique_ptr<SDLSurface> m_screen;
  // On a 32-bit desktop SDL would keep a 16-bit screen as a shadow and convert all it is handed through
  // its general blit, which costs a scrolling game most of its frame. The game draws into a 16-bit
  // surface of ours instead (the screen above), and the present widens what changed into SDL's own
  // surface, which SDL then only hands to the window system. Null when SDL's surface is the screen.
  SDL_Surface* m_display = nullptr;
  bool m_widenForTesting = false;
  bool m_alphaBlending = false;
  // A software screen is drawn and handed to the display only where it changed: the record knows where
  // from the draws of a frame it could compare with the last; otherwise its rows are compared.
  ShownRows m_shownRows;
  // Kept from present to present, which would otherwise allocate every frame.
  std::vector<SDL_Rect> m_shown;
};

}  // namespace Qel
