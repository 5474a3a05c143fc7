// Whether an X server listens where a display name points, and the retry a refused open gets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/kernel/DisplayReach.h"

using namespace plat::win;

namespace {

// A socket that listens where a local X display of that number would, under Linux's abstract name,
// as the X server makes it; closed with the object.
class AbstractDisplaySocket {
public:
  explicit AbstractDisplaySocket(int number) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    m_listening = m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                  listen(m_fd, 64) == 0;  // never accepted: room for every probe
  }
  ~AbstractDisplaySocket() {
    if (m_fd >= 0) close(m_fd);
  }
  AbstractDisplaySocket(const AbstractDisplaySocket&) = delete;
  AbstractDisplaySocket& operator=(const AbstractDisplaySocket&) = delete;
  bool Listening() const { return m_listening; }

private:
  int m_fd = -1;
  bool m_listening = false;
};

// A display number whose abstract socket nobody holds, so that the test can listen there itself.
int FreeDisplayNumber() {
  for (int number = 4000 + static_cast<int>(getpid() % 1000);; ++number) {
    AbstractDisplaySocket probe(number);
    if (probe.Listening()) return number;
  }
}

// Fails the first `refusals` calls, then succeeds; counts them all.
struct RefusingOpen {
  int refusals;
  int calls = 0;
  bool operator()() { return ++calls > refusals; }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(DisplayReach, ADisplayListensOnlyWhereItsNameAndNumberPoint) {
  const int number = FreeDisplayNumber();
  const int other = number + 1;
  AbstractDisplaySocket server(number);
  ASSERT_TRUE(server.Listening());
  const std::string n = std::to_string(number);
  const std::string o = std::to_string(other);
  struct Case {
    std::string display;
    bool listening;
  };
  const Case cases[] = {
      {":" + n, true},
      {":" + n + ".0", true},
      {"unix:" + n, true},
      {"unix/:" + n + ".1", true},
      {"local/anyhost:" + n, true},
      {":" + o, false},
      {"unix:" + o + ".0", false},
      {"", false},
      {":", false},
      {":x", false},
      {":" + n + "x", false},
      {n, false},
      {":123456", false},
      // Not this machine's socket files: TCP, where nothing listens on the loopback at this number.
      {"tcp/:" + n, false},
      // Forms only the X library knows are left to the bounded retry.
      {"host::" + n, true},
      {"[::1]:" + n, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DISPLAY=\"" + c.display + "\"");
    EXPECT_EQ(IsDisplayServerListening(c.display.c_str()), c.listening);
  }
  EXPECT_FALSE(IsDisplayServerListening(nullptr));
}

TEST(DisplayReach, ARemoteDisplayListensOnItsTcpPort) {
  // A loopback port of the display range that is free here stands for the remote server.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  int number = -1;
  for (int candidate = 500; candidate < 600 && number < 0; ++candidate) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + candidate));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) number = candidate;
  }
  ASSERT_GE(number, 0) << "no free port between 6500 and 6599";
  ASSERT_EQ(listen(fd, 64), 0);
  const std::string n = std::to_string(number);
  for (const std::string& display : {"127.0.0.1:" + n, "127.0.0.1:" + n + ".0", "tcp/127.0.0.1:" + n}) {
    SCOPED_TRACE(display);
    EXPECT_TRUE(IsDisplayServerListening(display.c_str()));
  }
  close(fd);
  EXPECT_FALSE(IsDisplayServerListening(("127.0.0.1:" + n).c_str()));
}

// A refused open is made again while the server listens, a bounded number of times, and not at all
// where nothing listens: a start without a display must fail at once.
TEST(DisplayReach, ARefusedOpenIsRetriedOnlyWhileAServerListens) {
  const int number = FreeDisplayNumber();
  const std::string display = ":" + std::to_string(number);
  struct Case {
    const char* what;
    bool listening;
    int refusals;
    bool opens;
    int calls;
  };
  const Case cases[] = {
      {"opens at once", true, 0, true, 1},
      {"opens after a reset", true, 2, true, 3},
      {"opens at the last retry", true, kRefusedDisplayRetries, true, kRefusedDisplayRetries + 1},
      {"refuses for good", true, 1000, false, kRefusedDisplayRetries + 1},
      {"no server", false, 1000, false, 1},
      {"no server, but opens", false, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<AbstractDisplaySocket> server;
    if (c.listening) {
      ASSERT_TRUE(server.emplace(number).Listening());
    }
    RefusingOpen open{c.refusals};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(open)), c.opens);
    const double elapsed = MillisecondsSince(start);
    EXPECT_EQ(open.calls, c.calls);
    // Each retry waits its pause first; the failure with nothing listening waits for none.
    EXPECT_GE(elapsed, (c.calls - 1) * static_cast<double>(kRefusedDisplayPauseMs));
    if (!c.listening) {
      EXPECT_LT(elapsed, static_cast<double>(kRefusedDisplayPauseMs));
    }
  }
}

TEST(DisplayReach, WithoutADisplayNameTheFirstFailureIsTheAnswer) {
  for (const char* display : {static_cast<const char*>(nullptr), "", ":"}) {
    SCOPED_TRACE(display ? display : "(null)");
    RefusingOpen open{1000};
    EXPECT_FALSE(OpenDisplayRetryingRefused(display, std::ref(open)));
    EXPECT_EQ(open.calls, 1);
  }
}
