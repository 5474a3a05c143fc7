// The program's own connection to the X server, held from its first look at the display on.
#include "platform/win/user/DisplayConnection.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/win/kernel/DisplayReach.h"

namespace plat::win {
namespace {

Display* gHeld = nullptr;
DisplayOpenResult gHeldResult = DisplayOpenResult::kNoServer;

}  // namespace

namespace detail {

// _exit, not exit: this runs inside Xlib, called from the middle of a frame (an event pump, a
// picture's copy), with the node, the movie and the music part way through their work and SDL's
// sound thread still mixing. exit would run the destructors of static objects under that thread and
// behind the frame's back. Nothing is lost by leaving them: the trace goes to stderr, which holds no
// buffer; a save is written whole to a temporary file and renamed over the old one on this same
// thread, so none is under way here; the single-instance lock and every other file and device go
// with the process.
int EndOnLostDisplay(Display*) {
  static constexpr char kLine[] = "ERROR: The display went away; the game ends.\n";
  const ssize_t written = write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
  static_cast<void>(written);
  _exit(kDisplayLostStatus);
}

}  // namespace detail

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
  if (gHeld) XSetIOErrorHandler(&detail::EndOnLostDisplay);
  return gHeldResult;
}

void ReleaseXDisplayForTesting() {
  if (gHeld) XCloseDisplay(gHeld);
  gHeld = nullptr;
  gHeldResult = DisplayOpenResult::kNoServer;
}

}  // namespace plat::win
