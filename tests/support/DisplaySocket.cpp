// A socket that listens where a local X display would, and a display number nobody holds.
#include "support/DisplaySocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace test {
namespace {

// A refusal as an X server sends it: status 0 ("Failed"), no reason, version 11.0, no more words.
constexpr unsigned char kSetupFailed[8] = {0, 0, 11, 0, 0, 0, 0, 0};
constexpr int kStopPollMs = 20;
constexpr size_t kSetupHeaderBytes = 12;

}  // namespace

DisplaySocket::DisplaySocket(int number, int backlog) : m_number(number) {
  m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  m_listening = m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                listen(m_fd, backlog) == 0;
}

DisplaySocket::~DisplaySocket() {
  m_stop = true;
  if (m_refuser.joinable()) m_refuser.join();
  if (m_fd >= 0) close(m_fd);
}

void DisplaySocket::RefuseEveryConnection() {
  Start(Mode::kRefuse);
}

void DisplaySocket::DropEveryConnection() {
  Start(Mode::kDrop);
}

void DisplaySocket::HoldEveryConnection() {
  Start(Mode::kHold);
}

void DisplaySocket::AnswerProbes(std::vector<ProbeAnswer> answers) {
  if (answers.empty() || m_refuser.joinable()) return;
  m_answers = std::move(answers);
  Start(Mode::kScript);
}

void DisplaySocket::Start(Mode mode) {
  if (!m_refuser.joinable()) m_refuser = std::thread([this, mode] { Serve(mode); });
}

// One thread answers every connection, so that a client's, which waits for its answer, never waits
// behind a probe's, which may send its setup only once the client's open is over.
void DisplaySocket::Serve(Mode mode) {
  std::vector<int> unread;  // taken, their setup not read yet
  std::vector<int> held;    // left unanswered
  size_t questions = 0;     // the probes' questions read so far
  while (!m_stop) {
    std::vector<pollfd> entries{{m_fd, POLLIN, 0}};
    for (const int fd : unread) entries.push_back({fd, POLLIN, 0});
    if (poll(entries.data(), entries.size(), kStopPollMs) <= 0) continue;
    for (size_t i = entries.size() - 1; i >= 1; --i) {
      if (!entries[i].revents) continue;
      const int fd = entries[i].fd;
      unread.erase(unread.begin() + static_cast<ptrdiff_t>(i - 1));
      unsigned char setup[kSetupHeaderBytes] = {};
      const ssize_t got = recv(fd, setup, sizeof(setup), MSG_DONTWAIT);
      // Bytes 2 and 3 hold the major version: 0 is the probe's.
      const bool probe = got >= 4 && setup[2] == 0 && setup[3] == 0;
      const ProbeAnswer answer =
          probe ? m_answers[std::min(questions++, m_answers.size() - 1)] : ProbeAnswer::kDrop;
      if (answer == ProbeAnswer::kIgnore) {
        held.push_back(fd);
        continue;
      }
      if (answer == ProbeAnswer::kRefuse) {
        ++m_refused;
        send(fd, kSetupFailed, sizeof(kSetupFailed), MSG_NOSIGNAL);
      }
      close(fd);
    }
    if (!(entries[0].revents & POLLIN)) continue;
    const int connection = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ++m_taken;  // counted before the client can read the answer
    if (mode == Mode::kHold) {
      held.push_back(connection);
      continue;
    }
    if (mode == Mode::kScript) {
      unread.push_back(connection);
      continue;
    }
    if (mode == Mode::kRefuse) {
      ++m_refused;
      send(connection, kSetupFailed, sizeof(kSetupFailed), MSG_NOSIGNAL);
    }
    close(connection);
  }
  for (const int fd : unread) close(fd);
  for (const int fd : held) close(fd);
}

int FreeDisplayNumber() {
  for (int number = 4000 + static_cast<int>(getpid() % 1000);; ++number) {
    DisplaySocket probe(number);
    if (probe.Listening()) return number;
  }
}

}  // namespace test
