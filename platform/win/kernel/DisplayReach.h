// Whether an X server listens where a display name points, and the retry a refused open gets.
#pragma once

#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace plat::win {

// The pauses before each try after the first that an open turned away by a resetting server gets:
// doubling from 20 ms, since a reset takes milliseconds on a quiet machine and far longer on a busy
// one. Eight tries at most, with 2.54 s of pauses between them; a server that refuses with an answer
// is asked once, and a display where nothing listens costs no pause at all. The pauses are not all a
// failed open costs: see OpenDisplayRetryingRefused.
inline constexpr std::array<uint32_t, 7> kRefusedDisplayPausesMs = {20, 40, 80, 160, 320, 640, 1280};

// How long a probe of a display's socket waits for a TCP connection to be made (to each address its
// host name gives), and, separately, how long one try of an open waits in all for the server: for room
// in a local server's full queue, for a connection of its question, for the answers to its questions.
// A remote host that drops the packets, or a server that takes connections and never answers (a
// stopped one, one whose queue stays full), must not hold the start.
inline constexpr int kDisplayProbeLimitMs = 1000;

// True when something accepts a connection on the socket the X display name points at: a local
// display (":0", "unix:0", ":0.1") on Linux's abstract socket or its file in /tmp/.X11-unix, a
// remote one ("host:10.0") on TCP port 6000 + its number, within kDisplayProbeLimitMs; a local
// server whose queue stays full for that long listens too. A name of another form is taken as
// listening, so that it gets the bounded retry rather than none. False for a null or empty name and
// for one without a display number.
bool IsDisplayServerListening(const char* display);

enum class DisplayOpenResult {
  kOpened,
  kNoServer,  // nothing listens on the display's socket (or DISPLAY names none)
  kRefused,   // a server listens and answered the connection with a refusal (no authorisation, too
              // many clients)
  // After the last try, a server listens but was not opened, and the last try's question was:
  kDropped,  // closed unanswered (a server that resets each time, a socket that takes every connection
             // and closes it)
  kSilent,   // left unanswered for kDisplayProbeLimitMs (a server too busy to answer, a stopped one,
             // one that takes no more connections)
};

// Calls open until it reports success, on a display whose server answers. The X library's open waits
// for the server's answer to its connection without end, so a try asks first, on a connection of its
// own, for a connection setup every server refuses, and makes the open only when the refusal comes
// back within kDisplayProbeLimitMs: a server that leaves the question unanswered (stopped, too busy)
// or drops it (resetting) is not opened on that try. An X server resets when its last client leaves
// and drops the connections it has taken but not yet answered, without a word, so a try that did not
// open is made again, after the pauses of kRefusedDisplayPausesMs, while a server listens on the
// display's socket. During each open a second connection of the probe's own waits on that socket,
// made before the question's and the open's and so taken before them; an open that fails is followed
// by the same question on it. A refusal that comes back shows the server has not reset since it took
// that connection, nor so since it took the open's: the open was turned away for a reason that lasts
// (no authorisation, too many clients) and is not made again. An answer dropped, or left unanswered,
// may have gone with a reset, so the try is made again. With nothing listening (no server, or DISPLAY
// unset) the open is made once and its failure is the answer, at once. `pause` sleeps for the
// milliseconds it is given (Sleep; tests record the pauses instead). An interrupted connect of the
// probe is made again: a signal that comes while it waits says nothing of the server.
// What a failed open costs, at most: one try where nothing listens or a server refuses; eight where
// the server keeps dropping or leaving the questions unanswered, that is 2.54 s of pauses, plus on
// each try up to kDisplayProbeLimitMs of waiting for the server and, on a remote display, as much
// again for the probe's TCP connection to each address of the host: up to 18.5 s in all on a remote
// display with one address, 10.5 s on a local one. The open's own time comes on top of that, on the
// tries where the server answered: XOpenDisplay's connect to a remote host that drops the packets
// waits the system's two minutes, and a server that stops answering between the question and the
// open holds it for good.
DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open);
DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open,
                                             const std::function<void(uint32_t)>& pause);

// Why an open of `display` came to `result`, as the player reads it after "No display could be
// created: " or "The settings dialog cannot be shown: ": "DISPLAY is not set", "no X server answers on
// DISPLAY ":0"", "the X server on DISPLAY ":0" refused the connection", and so on; empty for kOpened.
// The game and the settings tool both say it in these words.
std::string DisplayOpenFailureText(const char* display, DisplayOpenResult result);

// The status a program ends with when its display goes away under it: one that no signal gives.
inline constexpr int kDisplayLostStatus = 1;
// Ends the program whose display went away, from inside the X library's handler of a broken
// connection: writes the line (whole, with its newline) to stderr and leaves with kDisplayLostStatus
// by _exit, so that no destructor of a static object runs and talks to the display again or runs
// behind the back of what the handler interrupted.
[[noreturn]] void EndForLostDisplay(const char* line);

namespace detail {
// Test seam: the connect the probe makes its connections with (the system's when null), so that a
// test can plant an interrupted one.
using ConnectFn = int (*)(int fd, const sockaddr* address, socklen_t length);
void SetProbeConnectForTesting(ConnectFn connect);
}  // namespace detail

}  // namespace plat::win
