// The program's own connection to the X server, held from its first look at the display on.
#pragma once

struct _XDisplay;

namespace plat::win {

// Opens a connection to the X server DISPLAY names, a refused open tried again after a short pause
// (OpenDisplayRetryingRefused), and keeps it to the end of the process. SDL's X11 start connects,
// lets go and connects again at once, and an X server whose only client that was resets in between
// and turns the second connection away: a kiosk session started for the game alone, an Xvfb
// without -noreset. Held from the first look at the display on, this connection keeps the server
// from seeing its last client leave while the game starts, falls back to another display or shows
// its last box. True when the connection is held (now or already); false without DISPLAY or a
// server that answers.
bool HoldXDisplay();

// A connection of its own for whoever keeps it (the message box's toolkit), a refused open tried
// again as above; null when DISPLAY is unset or empty or no server answers.
_XDisplay* OpenXDisplay();

// Test seam: the held connection closed, as a new process finds it.
void ReleaseXDisplayForTesting();

}  // namespace plat::win
