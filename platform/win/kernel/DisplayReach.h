// Whether an X server listens where a display name points, and the retry a refused open gets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace plat::win {

// The pauses before each try after the first that an open turned away by a resetting server gets:
// doubling from 20 ms, since a reset takes milliseconds on a quiet machine and far longer on a busy
// one. Eight tries at most, 2.54 s of pauses between them; a server that refuses with an answer
// is asked once, and a display where nothing listens costs no pause at all.
inline constexpr std::array<uint32_t, 7> kRefusedDisplayPausesMs = {20, 40, 80, 160, 320, 640, 1280};

// How long a probe of a display's socket waits for a TCP connection to be made, and for a server to
// answer a connection setup: a remote host that drops the packets must not hold the start.
inline constexpr int kDisplayProbeLimitMs = 1000;

// True when something accepts a connection on the socket the X display name points at: a local
// display (":0", "unix:0", ":0.1") on Linux's abstract socket or its file in /tmp/.X11-unix, a
// remote one ("host:10.0") on TCP port 6000 + its number, within kDisplayProbeLimitMs. A name of
// another form is taken as listening, so that it gets the bounded retry rather than none. False
// for a null or empty name and for one without a display number.
bool IsDisplayServerListening(const char* display);

enum class DisplayOpenResult {
  kOpened,
  kNoServer,  // nothing listens on the display's socket (or DISPLAY names none)
  kRefused,   // a server listens and answered the connection with a refusal (no authorisation, too
              // many clients), or dropped it on every try
};

// Calls open until it reports success. An X server resets when its last client leaves and drops the
// connections it has taken but not yet answered, without a word, so a failed open is made again,
// after the pauses of kRefusedDisplayPausesMs, while a server listens on the display's socket.
// During each open a connection of the probe's own waits on that socket, made before the open's
// and so taken before it: the probe then asks it for a connection setup the server must refuse. A
// refusal that comes back shows the server has not reset since it took the probe's connection, nor
// so since it took the open's: the open was turned away for a reason that lasts (no authorisation,
// too many clients) and is not made again. A probe connection dropped, or left unanswered for
// kDisplayProbeLimitMs, may have gone with a reset, so the open is made again. With nothing
// listening (no server, or DISPLAY unset) the first failure is the answer, at once. `pause` sleeps for the
// milliseconds it is given (Sleep; tests record the pauses instead).
DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open);
DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open,
                                             const std::function<void(uint32_t)>& pause);

}  // namespace plat::win
