// The program's own connection to the X server, held from its first look at the display on.
#pragma once

#include <functional>

#include "platform/win/kernel/DisplayReach.h"

struct _XDisplay;

namespace plat::win {

// Opens a connection to the X server DISPLAY names, an open turned away by a resetting server tried
// again after a pause (OpenDisplayRetryingRefused), and keeps it to the end of the process. SDL's X11 start
// connects, lets go and connects again at once, and an X server whose only client that was resets in between
// and turns the second connection away: a kiosk session started for the game alone, an Xvfb
// without -noreset. Held from the first look at the display on, this connection keeps the server
// from seeing its last client leave while the game starts, falls back to another display or shows
// its last box. kOpened when the connection is held (now or already); kNoServer without DISPLAY or
// a server listening there; otherwise what the last try's probe met (kRefused, kDropped, kSilent),
// which DisplayOpenFailureText words. A failure is kept for the DISPLAY it was met on and is the
// answer, at once, to every later call and to OpenXDisplay: the fall-back to another display and the
// last box do not wait out the retries again, nor ask a refusing server again.
// Held, it also ends the program at once when a connection to the X server breaks (the server killed
// or reset under the program, a session that ends, a remote display dropped): one line on stderr,
//   ERROR: The display went away; the game ends.
// and status kDisplayLostStatus. Xlib's own handler would call exit, whose destructors of static
// objects would then run in the middle of a frame while the sound thread plays on. SDL's X11 driver
// chains to the handler it finds when its video starts, and FLTK 1.3 handed a display puts in none,
// so this one, installed before either, stays in force (FLTK 1.4 puts in its own whenever it opens a
// display: with 1.4 this one must be put back after the box's open). With SIGPIPE ignored
// (IgnoreBrokenPipes), a server that goes while the X library writes ends here too.
DisplayOpenResult HoldXDisplay();

// A connection of its own for whoever keeps it (the message box's toolkit), tried again as above;
// null when DISPLAY is unset or empty or no server lets it open, with the reason in `result`. Its
// failure is kept as HoldXDisplay's is.
_XDisplay* OpenXDisplay(DisplayOpenResult* result = nullptr);

// Another opener's open of the display DISPLAY names (SDL's video start), through
// OpenDisplayRetryingRefused: a display found silent or dropping connections by it, or by an open
// above, is not asked again this run. Its other failures are not kept: they may be the opener's own.
DisplayOpenResult OpenOnXDisplay(const std::function<bool()>& open);

// Test seam: the held connection closed and no failure kept, as a new process finds them.
void ReleaseXDisplayForTesting();

namespace detail {
// The handler HoldXDisplay installs, which Xlib calls with the connection that broke; it does not
// return.
int EndOnLostDisplay(_XDisplay* display);
}  // namespace detail

}  // namespace plat::win
