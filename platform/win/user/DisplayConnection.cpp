// The program's own connection to the X server, held from its first look at the display on.
#include "platform/win/user/DisplayConnection.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/win/kernel/DisplayReach.h"

namespace plat::win {
namespace {

Display* gHeld = nullptr;
DisplayOpenResult gHeldResult = DisplayOpenResult::kNoServer;

}  // namespace

Display* OpenXDisplay(DisplayOpenResult* result) {
  const char* name = std::getenv("DISPLAY");
  Display* display = nullptr;
  const DisplayOpenResult opened =
      !name || !*name ? DisplayOpenResult::kNoServer : OpenDisplayRetryingRefused(name, [&] {
        display = XOpenDisplay(name);
        return display != nullptr;
      });
  if (result) *result = opened;
  return display;
}

DisplayOpenResult HoldXDisplay() {
  if (!gHeld) gHeld = OpenXDisplay(&gHeldResult);
  return gHeldResult;
}

void ReleaseXDisplayForTesting() {
  if (gHeld) XCloseDisplay(gHeld);
  gHeld = nullptr;
  gHeldResult = DisplayOpenResult::kNoServer;
}

}  // namespace plat::win
