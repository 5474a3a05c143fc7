// Whether an X server listens where a display name points, and the short retry a refused open gets.
#include "platform/win/kernel/DisplayReach.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/win/kernel/Timer.h"

namespace plat::win {
namespace {

constexpr int kFirstDisplayPort = 6000;
constexpr int kLastDisplayNumber = 65535 - kFirstDisplayPort;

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

bool ConnectsTo(const sockaddr* socketAddress, socklen_t length, int family) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = connect(fd, socketAddress, length) == 0;
  close(fd);
  return connected;
}

// The X library tries Linux's abstract socket first, then the socket file, and so does this.
bool LocalServerListening(int number) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    if (ConnectsTo(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX)) return true;
  }
  return false;
}

bool RemoteServerListening(const std::string& host, int number) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(kFirstDisplayPort + number).c_str(), &hints, &found) != 0)
    return false;
  bool listening = false;
  for (const addrinfo* each = found; each && !listening; each = each->ai_next) {
    listening = ConnectsTo(each->ai_addr, each->ai_addrlen, each->ai_family);
  }
  freeaddrinfo(found);
  return listening;
}

}  // namespace

bool IsDisplayServerListening(const char* display) {
  const DisplayAddress address = ParseDisplay(display);
  switch (address.where) {
    case Where::kLocal:
      return LocalServerListening(address.number);
    case Where::kRemote:
      return RemoteServerListening(address.host, address.number);
    case Where::kUnknown:
      return true;
    case Where::kNowhere:
      break;
  }
  return false;
}

bool OpenDisplayRetryingRefused(const char* display, const std::function<bool()>& open) {
  for (int retry = 0;; ++retry) {
    if (open()) return true;
    if (retry == kRefusedDisplayRetries || !IsDisplayServerListening(display)) return false;
    Sleep(kRefusedDisplayPauseMs);
  }
}

}  // namespace plat::win
