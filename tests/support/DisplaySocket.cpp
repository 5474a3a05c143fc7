// A socket that listens where a local X display would, and a display number nobody holds.
#include "support/DisplaySocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace test {
namespace {

// A refusal as an X server sends it: status 0 ("Failed"), no reason, version 11.0, no more words.
constexpr unsigned char kSetupFailed[8] = {0, 0, 11, 0, 0, 0, 0, 0};
constexpr int kStopPollMs = 20;

}  // namespace

DisplaySocket::DisplaySocket(int number) {
  m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  m_listening = m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                listen(m_fd, 64) == 0;
}

DisplaySocket::~DisplaySocket() {
  m_stop = true;
  if (m_refuser.joinable()) m_refuser.join();
  if (m_fd >= 0) close(m_fd);
}

void DisplaySocket::RefuseEveryConnection() {
  if (!m_refuser.joinable()) m_refuser = std::thread([this] { Refuse(); });
}

void DisplaySocket::Refuse() {
  while (!m_stop) {
    pollfd entry{m_fd, POLLIN, 0};
    if (poll(&entry, 1, kStopPollMs) <= 0) continue;
    const int connection = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ++m_refused;  // counted before the client can read the answer
    send(connection, kSetupFailed, sizeof(kSetupFailed), MSG_NOSIGNAL);
    close(connection);
  }
}

int FreeDisplayNumber() {
  for (int number = 4000 + static_cast<int>(getpid() % 1000);; ++number) {
    DisplaySocket probe(number);
    if (probe.Listening()) return number;
  }
}

}  // namespace test
