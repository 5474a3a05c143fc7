// Whether an X server listens where a display name points, and the retry a refused open gets.
#include "platform/win/kernel/DisplayReach.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// The time a probe may still spend waiting on one thing, counted only while it waits: a try's open,
// which takes what time it takes, between two of the probe's waits does not eat into it.
struct WaitBudget {
  std::chrono::nanoseconds left = std::chrono::milliseconds(kDisplayProbeLimitMs);
};

// What is left, rounded up to whole milliseconds; 0 once spent.
int RemainingMs(const WaitBudget& budget) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(budget.left).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Runs wait (given the milliseconds left) and takes the time it took off the budget; the errno that
// wait left is kept.
template <typename Wait>
auto Spend(WaitBudget& budget, Wait wait) {
  const auto start = std::chrono::steady_clock::now();
  const auto result = wait(RemainingMs(budget));
  const int error = errno;
  budget.left -= std::chrono::steady_clock::now() - start;
  errno = error;
  return result;
}

enum class Wait { kReady, kTimedOut, kFailed };

// Waits for the socket to be ready for `events`, as long as the budget lets it: a spent budget still
// sees what is there already.
Wait WaitFor(int fd, short events, WaitBudget& budget) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = Spend(budget, [&](int milliseconds) { return poll(&entry, 1, milliseconds); });
    if (ready > 0) return Wait::kReady;
    if (ready == 0) return Wait::kTimedOut;
    if (errno != EINTR) return Wait::kFailed;
  }
}

// The socket address a connection is made to.
struct Endpoint {
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = AF_UNSPEC;
};

enum class Reach {
  kConnected,
  kNobody,  // nothing listens there (or, on TCP, nothing answered within the wait)
  kBusy,    // a local server listens, but its queue had no room within the wait: it takes no connection
};

struct Connection {
  int fd = -1;
  Reach reach = Reach::kNobody;
  Endpoint endpoint;
};

// A local connect is made or refused at once, or waits for room in a full queue (the queue of a
// server that has stopped taking connections stays full for good): the send timeout bounds that wait
// on Linux, which then fails with EAGAIN. Never zero, which would be no bound at all.
void BoundLocalConnect(int fd, int milliseconds) {
  const long micros = std::max(1L, static_cast<long>(milliseconds) * 1000L);
  const timeval limit{micros / 1000000L, micros % 1000000L};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

// A connected stream socket to `endpoint`, waiting no longer than the budget lets it: a TCP connection
// to a host that drops the packets would otherwise hold the caller for the system's two minutes, a
// local one to a server whose queue is full for as long as it stays full. A signal that interrupts
// the wait says nothing of the server: a local connect is made again (Linux leaves the socket
// unconnected then), a TCP one goes on by itself and is waited for.
Connection ConnectWithin(const Endpoint& endpoint, WaitBudget& budget) {
  Connection connection;
  connection.endpoint = endpoint;
  const bool local = endpoint.family == AF_UNIX;
  const int fd = socket(endpoint.family, SOCK_STREAM | SOCK_CLOEXEC | (local ? 0 : SOCK_NONBLOCK), 0);
  if (fd < 0) return connection;
  const auto* address = reinterpret_cast<const sockaddr*>(&endpoint.address);
  const auto connectOnce = [&](int milliseconds) {
    if (local) BoundLocalConnect(fd, milliseconds);
    return Connect(fd, address, endpoint.length);
  };
  int made = Spend(budget, connectOnce);
  while (local && made != 0 && errno == EINTR) made = Spend(budget, connectOnce);
  bool connected = made == 0;
  if (local && !connected && (errno == EAGAIN || errno == EINPROGRESS)) connection.reach = Reach::kBusy;
  if (!local && !connected && (errno == EINPROGRESS || errno == EINTR) &&
      WaitFor(fd, POLLOUT, budget) == Wait::kReady) {
    int error = 0;
    socklen_t size = sizeof(error);
    connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
  if (!connected) {
    close(fd);
    return connection;
  }
  connection.fd = fd;
  connection.reach = Reach::kConnected;
  return connection;
}

// The X library tries Linux's abstract socket first, then the socket file, and so does this, so that
// the probe's connection waits in the same queue as the open's. A full queue is the server's answer:
// the file leads to the same server.
Connection ConnectToLocalServer(int number, WaitBudget& budget) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  Connection connection;
  for (const bool abstract : {true, false}) {
    Endpoint endpoint;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    std::memcpy(&endpoint.address, &address, sizeof(address));
    endpoint.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    endpoint.family = AF_UNIX;
    connection = ConnectWithin(endpoint, budget);
    if (connection.reach != Reach::kNobody) return connection;
  }
  return connection;
}

// Each address of the host is given kDisplayProbeLimitMs of its own to take the connection.
Connection ConnectToRemoteServer(const std::string& host, int number) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  Connection connection;
  if (getaddrinfo(host.c_str(), std::to_string(kFirstDisplayPort + number).c_str(), &hints, &found) != 0)
    return connection;
  for (const addrinfo* each = found; each && connection.reach != Reach::kConnected; each = each->ai_next) {
    if (each->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Endpoint endpoint;
    std::memcpy(&endpoint.address, each->ai_addr, each->ai_addrlen);
    endpoint.length = each->ai_addrlen;
    endpoint.family = each->ai_family;
    WaitBudget budget;
    connection = ConnectWithin(endpoint, budget);
  }
  freeaddrinfo(found);
  return connection;
}

// A connection to the server of a local or remote display. A local server's full queue is waited on
// as long as `budget` lets it.
Connection ConnectToServer(const DisplayAddress& address, WaitBudget& budget) {
  if (address.where == Where::kLocal) return ConnectToLocalServer(address.number, budget);
  if (address.where == Where::kRemote) return ConnectToRemoteServer(address.host, address.number);
  return {};
}

enum class Answer { kAnswered, kDropped, kSilent };

// Sends a connection setup for protocol version 0, which every X server refuses without looking at
// authorisation and without taking the connection as a client, and waits for the first byte back. A
// server with no room for another client says so as it takes the connection and closes it, so the
// answer is looked for even when the setup could not be sent.
Answer AskForSetup(int fd, WaitBudget& budget) {
  const unsigned char setup[12] = {'l'};  // byte order, then version 0.0 and no authorisation
  send(fd, setup, sizeof(setup), MSG_NOSIGNAL);
  const Wait wait = WaitFor(fd, POLLIN, budget);
  if (wait == Wait::kTimedOut) return Answer::kSilent;
  if (wait != Wait::kReady) return Answer::kDropped;
  unsigned char status = 0;
  ssize_t got = recv(fd, &status, 1, 0);
  while (got < 0 && errno == EINTR) got = recv(fd, &status, 1, 0);
  return got == 1 ? Answer::kAnswered : Answer::kDropped;
}

// Asks on a new connection to where `held` reached: whether the server answers at all, now. One it
// has no room for, or one it does not take within the budget, is left unanswered.
Answer AskOnNewConnection(const Connection& held, WaitBudget& budget) {
  const Connection question = ConnectWithin(held.endpoint, budget);
  if (question.reach == Reach::kBusy) return Answer::kSilent;
  if (question.reach != Reach::kConnected) return Answer::kDropped;
  const Answer answer = AskForSetup(question.fd, budget);
  close(question.fd);
  return answer;
}

}  // namespace

bool IsDisplayServerListening(const char* display) {
  const DisplayAddress address = ParseDisplay(display);
  if (address.where == Where::kUnknown) return true;
  WaitBudget budget;
  const Connection connection = ConnectToServer(address, budget);
  if (connection.fd >= 0) close(connection.fd);
  return connection.reach != Reach::kNobody;
}

DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open) {
  return OpenDisplayRetryingRefused(display, open, [](uint32_t milliseconds) { Sleep(milliseconds); });
}

DisplayOpenResult OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open,
                                             const std::function<void(uint32_t)>& pause) {
  const DisplayAddress address = ParseDisplay(display);
  const bool probed = address.where == Where::kLocal || address.where == Where::kRemote;
  for (size_t retry = 0;; ++retry) {
    Answer answer = Answer::kSilent;
    if (!probed) {
      if (open()) return DisplayOpenResult::kOpened;
      if (address.where == Where::kNowhere) return DisplayOpenResult::kNoServer;
    } else {
      // All the waits of a try on the server's answers share one budget.
      WaitBudget answers;
      // Made first, so that the server takes it ahead of the question's and the open's connections.
      const Connection held = ConnectToServer(address, answers);
      if (held.reach == Reach::kNobody)
        return open() ? DisplayOpenResult::kOpened : DisplayOpenResult::kNoServer;
      // The open's own wait for the server's answer has no end: a server that does not answer a
      // question of ours now is not opened.
      if (held.reach == Reach::kConnected) answer = AskOnNewConnection(held, answers);
      if (answer == Answer::kAnswered) {
        if (open()) {
          close(held.fd);
          return DisplayOpenResult::kOpened;
        }
        answer = AskForSetup(held.fd, answers);
      }
      if (held.fd >= 0) close(held.fd);
      if (answer == Answer::kAnswered) return DisplayOpenResult::kRefused;
    }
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

void EndForLostDisplay(const char* line) {
  const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
  static_cast<void>(written);
  _exit(kDisplayLostStatus);
}

}  // namespace plat::win
