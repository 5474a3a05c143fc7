// The program's own connection to the X server, held from its first look at the display on.
#pragma once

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
// a server listening there; kRefused when the server turned the connection away.
DisplayOpenResult HoldXDisplay();

// A connection of its own for whoever keeps it (the message box's toolkit), tried again as above;
// null when DISPLAY is unset or empty or no server lets it open, with the reason in `result`.
_XDisplay* OpenXDisplay(DisplayOpenResult* result = nullptr);

// Test seam: the held connection closed, as a new process finds it.
void ReleaseXDisplayForTesting();

}  // namespace plat::win
