// Whether an X server listens where a display name points, and the short retry a refused open gets.
#pragma once

#include <cstdint>
#include <functional>

namespace plat::win {

// Tries after the first that a refused open gets, and the pause before each: a server that resets
// takes a few milliseconds, and a display that refuses for good costs the start under 0.2 s.
inline constexpr int kRefusedDisplayRetries = 8;
inline constexpr uint32_t kRefusedDisplayPauseMs = 20;

// True when something accepts a connection on the socket the X display name points at: a local
// display (":0", "unix:0", ":0.1") on Linux's abstract socket or its file in /tmp/.X11-unix, a
// remote one ("host:10.0") on TCP port 6000 + its number. A name of another form is taken as
// listening, so that it gets the bounded retry rather than none. False for a null or empty name
// and for one without a display number.
bool IsDisplayServerListening(const char* display);

// Calls open until it reports success. An X server resets when its last client leaves and turns
// away whoever connects meanwhile, without a word, so a failed open is made again after a short
// pause, a few times, while a server listens on the display's socket; with nothing listening there
// (no server, or DISPLAY unset) the first failure is the answer, at once. True when open succeeded.
bool OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open);

}  // namespace plat::win
