// SDL's video mode as a test sees it, for suites that may not include SDL themselves.
#pragma once

namespace test {

struct ScreenMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool fullScreen = false;
  bool operator==(const ScreenMode&) const = default;
};

// The video mode SDL shows now; false while none is set (video not running, or no mode).
bool CurrentScreenMode(ScreenMode& mode);

}  // namespace test
