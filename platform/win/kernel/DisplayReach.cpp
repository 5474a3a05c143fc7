// Whether an X server listens where a display name points, and the retry a refused open gets.
#include "platform/win/kernel/DisplayReach.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/win/kernel/Timer.h"

namespace plat::win {
namespace {

constexpr int kFirstDisplayPort = 6000;
constexpr int kLastDisplayNumber = 65535 - kFirstDisplayPort;

detail::ConnectFn gConnect = nullptr;

int Connect(int fd, const sockaddr* address, socklen_t length) {
  return gConnect ? gConnect(fd, address, length) : connect(fd, address, length);
}

enum class Where { kNowhere, kLocal, kRemote, kUnknown };

struct DisplayAddress {
  Where where = Where::kNowhere;
  std::string host;
  int number = 0;
};

// "[protocol/][host]:number[.screen]", as the X library reads DISPLAY.
DisplayAddress ParseDisplay(const char* display) {
  DisplayAddress address;
  if (!display || !*display) return address;
  std::string text = display;
  std::string protocol;
  const size_t slash = text.find('/');
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return address;
  if (slash != std::string::npos && slash != 0 && slash < colon) {
    protocol = text.substr(0, slash);
    text = text.substr(slash + 1);
  }
  const size_t split = text.rfind(':');
  const std::string host = text.substr(0, split);
  const std::string rest = text.substr(split + 1);
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits > 5 || (digits < rest.size() && rest[digits] != '.')) return address;
  address.number = std::stoi(rest.substr(0, digits));
  if (address.number > kLastDisplayNumber) return address;
  // DECnet's "host::0", a bracketed or bare IPv6 address, a launcher's socket path: tried as given.
  if (host.find(':') != std::string::npos || (!host.empty() && host[0] == '/')) {
    address.where = Where::kUnknown;
    return address;
  }
  const bool localProtocol = protocol == "unix" || protocol == "local";
  const bool networkProtocol = protocol == "tcp" || protocol == "inet" || protocol == "inet6";
  if (!protocol.empty() && !localProtocol && !networkProtocol) {
    address.where = Where::kUnknown;
  } else if (localProtocol || (!networkProtocol && (host.empty() || host == "unix"))) {
    address.where = Where::kLocal;
  } else {
    address.where = Where::kRemote;
    address.host = host.empty() ? "localhost" : host;
  }
  return address;
}

enum class Wait { kReady, kTimedOut, kFailed };

// Waits for the socket to be ready for `events`, kDisplayProbeLimitMs at most.
Wait WaitFor(int fd, short events) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = poll(&entry, 1, kDisplayProbeLimitMs);
    if (ready > 0) return Wait::kReady;
    if (ready == 0) return Wait::kTimedOut;
    if (errno != EINTR) return Wait::kFailed;
  }
}

// A connected stream socket, or -1. A TCP connection is given kDisplayProbeLimitMs to be made: a
// host that drops the packets would otherwise hold the caller for the system's two minutes. A local
// one is made or refused at once, or waits for room in a full queue as the X library's own does. A
// signal that interrupts the wait says nothing of the server: a local connect is made again (Linux
// leaves the socket unconnected then), a TCP one goes on by itself and is waited for.
int ConnectWithin(const sockaddr* socketAddress, socklen_t length, int family) {
  const bool local = family == AF_UNIX;
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | (local ? 0 : SOCK_NONBLOCK), 0);
  if (fd < 0) return -1;
  int made = Connect(fd, socketAddress, length);
  while (local && made != 0 && errno == EINTR) made = Connect(fd, socketAddress, length);
  if (made == 0) return fd;
  if (!local && (errno == EINPROGRESS || errno == EINTR) && WaitFor(fd, POLLOUT) == Wait::kReady) {
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
  }
  close(fd);
  return -1;
}

// The X library tries Linux's abstract socket first, then the socket file, and so does this, so that
// the probe's connection waits in the same queue as the open's.
int ConnectToLocalServer(int number) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const int fd = ConnectWithin(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX);
    if (fd >= 0) return fd;
  }
  return -1;
}

int ConnectToRemoteServer(const std::string& host, int number) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(kFirstDisplayPort + number).c_str(), &hints, &found) != 0)
    return -1;
  int fd = -1;
  for (const addrinfo* each = found; each && fd < 0; each = each->ai_next) {
    fd = ConnectWithin(each->ai_addr, each->ai_addrlen, each->ai_family);
  }
  freeaddrinfo(found);
  return fd;
}

// A connection to the server of a local or remote display, or -1 when nothing listens there.
int ConnectToServer(const DisplayAddress& address) {
  if (address.where == Where::kLocal) return ConnectToLocalServer(address.number);
  if (address.where == Where::kRemote) return ConnectToRemoteServer(address.host, address.number);
  return -1;
}

enum class Answer { kAnswered, kDropped, kSilent };

// Sends a connection setup for protocol version 0, which every X server refuses without looking at
// authorisation and without taking the connection as a client, and waits for the first byte back. A
// server with no room for another client says so as it takes the connection and closes it, so the
// answer is looked for even when the setup could not be sent.
Answer AskForSetup(int fd) {
  const unsigned char setup[12] = {'l'};  // byte order, then version 0.0 and no authorisation
  send(fd, setup, sizeof(setup), MSG_NOSIGNAL);
  const Wait wait = WaitFor(fd, POLLIN);
  if (wait == Wait::kTimedOut) return Answer::kSilent;
  if (wait != Wait::kReady) return Answer::kDropped;
  unsigned char status = 0;
  ssize_t got = recv(fd, &status, 1, 0);
  while (got < 0 && errno == EINTR) got = recv(fd, &status, 1, 0);
  return got == 1 ? Answer::kAnswered : Answer::kDropped;
}

}  // namespace

bool IsDisplayServerListening(const char* display) {
  const DisplayAddress address = ParseDisplay(display);
  if (address.where == Where::kUnknown) return true;
  const int fd = ConnectToServer(address);
  if (fd < 0) return false;
  close(fd);
  return true;
}

DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open) {
  return OpenDisplayRetryingRefused(display, open, [](uint32_t milliseconds) { Sleep(milliseconds); });
}

DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open,
                                             const std::function<void(uint32_t)>& pause) {
  const DisplayAddress address = ParseDisplay(display);
  const bool probed = address.where == Where::kLocal || address.where == Where::kRemote;
  for (size_t retry = 0;; ++retry) {
    // Made before the open's connection, so that the server takes it first.
    const int probe = probed ? ConnectToServer(address) : -1;
    const bool opened = open();
    const Answer answer = !opened && probe >= 0 ? AskForSetup(probe) : Answer::kSilent;
    if (probe >= 0) close(probe);
    if (opened) return DisplayOpenResult::kOpened;
    if (address.where == Where::kNowhere || (probed && probe < 0)) return DisplayOpenResult::kNoServer;
    if (answer == Answer::kAnswered) return DisplayOpenResult::kRefused;
    if (retry == kRefusedDisplayPausesMs.size()) {
      if (!probed) return DisplayOpenResult::kNoServer;
      return answer == Answer::kSilent ? DisplayOpenResult::kSilent : DisplayOpenResult::kDropped;
    }
    pause(kRefusedDisplayPausesMs[retry]);
  }
}

std::string DisplayOpenFailureText(const char* display, DisplayOpenResult result) {
  if (result == DisplayOpenResult::kOpened) return {};
  if (!display || !*display) return "DISPLAY is not set";
  const std::string named = std::string("DISPLAY \"") + display + "\"";
  switch (result) {
    case DisplayOpenResult::kRefused:
      return "the X server on " + named + " refused the connection";
    case DisplayOpenResult::kDropped:
      return "the X server on " + named + " kept dropping the connection";
    case DisplayOpenResult::kSilent:
      return "the X server on " + named + " did not answer";
    case DisplayOpenResult::kOpened:
    case DisplayOpenResult::kNoServer:
      break;
  }
  return "no X server answers on " + named;
}

namespace detail {

void SetProbeConnectForTesting(ConnectFn connect) {
  gConnect = connect;
}

}  // namespace detail

}  // namespace plat::win
