// The program's own connection to the X server, held from its first look at the display on.
#include "platform/win/user/DisplayConnection.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/win/kernel/DisplayReach.h"

namespace plat::win {
namespace {

Display* gHeld = nullptr;

}  // namespace

Display* OpenXDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  Display* display = nullptr;
  OpenDisplayRetryingRefused(name, [&] {
    display = XOpenDisplay(name);
    return display != nullptr;
  });
  return display;
}

bool HoldXDisplay() {
  if (!gHeld) gHeld = OpenXDisplay();
  return gHeld != nullptr;
}

void ReleaseXDisplayForTesting() {
  if (gHeld) XCloseDisplay(gHeld);
  gHeld = nullptr;
}

}  // namespace plat::win
