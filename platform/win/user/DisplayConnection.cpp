// The program's own connection to the X server, held from its first look at the display on.
#include "platform/win/user/DisplayConnection.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/win/kernel/DisplayReach.h"

namespace plat::win {
namespace {

Display* gHeld = nullptr;
// A failure kept for the DISPLAY it was met on.
std::optional<DisplayOpenResult> gFailure;
std::string gFailedName;

// An open of the display DISPLAY names, unless one already failed there in a way that is kept: every
// failure of the program's own connection, or a server found silent or dropping by any open. Each
// open of such a display waits out the retries again (10.5 s on a silent one) and asks a refusing
// server again (the X library prints its refusal each time), and no answer would change meanwhile.
DisplayOpenResult OpenUnlessFailedBefore(const std::function<bool()>& open, bool keepEveryFailure) {
  const char* name = std::getenv("DISPLAY");
  const std::string named = name ? name : "";
  if (gFailure && named == gFailedName) return *gFailure;
  const DisplayOpenResult result =
      named.empty() ? DisplayOpenResult::kNoServer : OpenDisplayRetryingRefused(name, open);
  const bool unreachable = result == DisplayOpenResult::kSilent || result == DisplayOpenResult::kDropped;
  if (result != DisplayOpenResult::kOpened && (keepEveryFailure || unreachable)) {
    gFailure = result;
    gFailedName = named;
  }
  return result;
}

}  // namespace

namespace detail {

// Ended at once: this runs inside Xlib, called from the middle of a frame (an event pump, a
// picture's copy), with the node, the movie and the music part way through their work and SDL's
// sound thread still mixing. exit would run the destructors of static objects under that thread and
// behind the frame's back. Nothing is lost by leaving them: the trace goes to stderr, which holds no
// buffer; a save is written whole to a temporary file and renamed over the old one on this same
// thread, so none is under way here; the single-instance lock and every other file and device go
// with the process.
int EndOnLostDisplay(Display*) {
  EndForLostDisplay("ERROR: The display went away; the game ends.\n");
}

}  // namespace detail

Display* OpenXDisplay(DisplayOpenResult* result) {
  const char* name = std::getenv("DISPLAY");
  Display* display = nullptr;
  const DisplayOpenResult opened = OpenUnlessFailedBefore(
      [&] {
        display = XOpenDisplay(name);
        return display != nullptr;
      },
      true);
  if (result) *result = opened;
  return display;
}

DisplayOpenResult OpenOnXDisplay(const std::function<bool()>& open) {
  return OpenUnlessFailedBefore(open, false);
}

DisplayOpenResult HoldXDisplay() {
  if (!gHeld) {
    DisplayOpenResult result = DisplayOpenResult::kNoServer;
    gHeld = OpenXDisplay(&result);
    if (!gHeld) return result;
  }
  XSetIOErrorHandler(&detail::EndOnLostDisplay);
  return DisplayOpenResult::kOpened;
}

void ReleaseXDisplayForTesting() {
  if (gHeld) XCloseDisplay(gHeld);
  gHeld = nullptr;
  gFailure.reset();
  gFailedName.clear();
}

}  // namespace plat::win
