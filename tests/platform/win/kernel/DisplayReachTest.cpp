// Whether an X server listens where a display name points, and the retry a refused open gets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/kernel/DisplayReach.h"
#include "support/DisplaySocket.h"

using namespace plat::win;

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(DisplayReach, ADisplayListensOnlyWhereItsNameAndNumberPoint) {
  const int number = test::FreeDisplayNumber();
  const int other = number + 1;
  test::DisplaySocket server(number);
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

TEST(DisplayReach, ATcpProbeGivesUpAfterItsLimit) {
  // A listener whose queue is full drops every new connection's first packet, as a host that does
  // not answer does: the probe's connect would wait for the system's two minutes.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(fd, 0), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  if (port <= 6000) GTEST_SKIP() << "the system gave port " << port << ", below the display range";
  const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(filler, reinterpret_cast<const sockaddr*>(&address), length), 0);
  const std::string display = "127.0.0.1:" + std::to_string(port - 6000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(IsDisplayServerListening(display.c_str()));
  const double elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, kDisplayProbeLimitMs * 0.9);
  EXPECT_LT(elapsed, kDisplayProbeLimitMs * 3.0);
  close(filler);
  close(fd);
}

TEST(DisplayReach, ThePausesDoubleFromTwentyMillisecondsToAboutTwoAndAHalfSeconds) {
  uint32_t total = 0;
  uint32_t expected = 20;
  for (size_t retry = 0; retry < kRefusedDisplayPausesMs.size(); ++retry) {
    SCOPED_TRACE("retry " + std::to_string(retry));
    EXPECT_EQ(kRefusedDisplayPausesMs[retry], expected);
    total += kRefusedDisplayPausesMs[retry];
    expected *= 2;
  }
  EXPECT_GE(total, 2400u);
  EXPECT_LE(total, 2600u);
}

namespace {

// What the display's server does while one open is made: the open either succeeds or fails, and
// the server either answers the probe's connection, drops it or leaves it waiting.
enum class Server { kOpens, kDrops, kAnswers, kIgnores };

// The opener of a test, also the server: each call plays the next step of `steps` (the last one
// again past their end) on the connections waiting at the listener, which it takes itself.
class ScriptedServer {
public:
  ScriptedServer(const test::DisplaySocket* listener, std::vector<Server> steps)
      : m_listener(listener), m_steps(std::move(steps)) {}

  bool operator()() {
    const Server step = m_steps[std::min(m_calls, m_steps.size() - 1)];
    ++m_calls;
    const int probe = m_listener ? TakeNewest() : -1;
    m_probeWaited.push_back(probe >= 0);
    if (step == Server::kAnswers && probe >= 0) {
      const unsigned char refused = 0;  // a connection setup's "Failed"
      EXPECT_EQ(send(probe, &refused, 1, MSG_NOSIGNAL), 1);
    }
    if (step == Server::kIgnores && probe >= 0) {
      m_ignored.push_back(probe);  // held open, unanswered, until the test ends
    } else if (probe >= 0) {
      close(probe);
    }
    return step == Server::kOpens;
  }

  ~ScriptedServer() {
    for (const int fd : m_ignored) close(fd);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  size_t Calls() const { return m_calls; }
  // Whether the probe's connection was already waiting when each open was made.
  const std::vector<bool>& ProbeWaited() const { return m_probeWaited; }

private:
  int TakeNewest() {
    fcntl(m_listener->Fd(), F_SETFL, O_NONBLOCK);  // takes what waits, never waits itself
    int newest = -1;
    for (;;) {
      const int fd = accept4(m_listener->Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return newest;
      if (newest >= 0) close(newest);
      newest = fd;
    }
  }

  const test::DisplaySocket* m_listener;
  std::vector<Server> m_steps;
  size_t m_calls = 0;
  std::vector<bool> m_probeWaited;
  std::vector<int> m_ignored;
};

std::vector<uint32_t> FirstPauses(size_t count) {
  return {kRefusedDisplayPausesMs.begin(), kRefusedDisplayPausesMs.begin() + static_cast<ptrdiff_t>(count)};
}

}  // namespace

// An open that a resetting server turned away (the probe's connection dropped with it) is made again
// after growing pauses; one that the server refused while it kept the probe's connection is not, nor
// is one where nothing listens: a start without a display or with a server that says no must fail at
// once.
TEST(DisplayReach, AnOpenIsRetriedOnlyWhileTheServerDropsConnectionsUnanswered) {
  const int number = test::FreeDisplayNumber();
  const std::string display = ":" + std::to_string(number);
  const size_t tries = kRefusedDisplayPausesMs.size() + 1;
  using S = Server;
  struct Case {
    const char* what;
    bool listening;
    std::vector<Server> steps;
    DisplayOpenResult result;
    size_t calls;
  };
  const Case cases[] = {
      {"opens at once", true, {S::kOpens}, DisplayOpenResult::kOpened, 1},
      {"opens after a reset", true, {S::kDrops, S::kDrops, S::kOpens}, DisplayOpenResult::kOpened, 3},
      {"opens at the last try",
       true,
       {S::kDrops, S::kDrops, S::kDrops, S::kDrops, S::kDrops, S::kDrops, S::kDrops, S::kOpens},
       DisplayOpenResult::kOpened,
       tries},
      // Nothing refused: the server dropped every connection, or left the last probe unanswered.
      {"resets on every try", true, {S::kDrops}, DisplayOpenResult::kDropped, tries},
      {"too busy to answer on every try", true, {S::kIgnores}, DisplayOpenResult::kSilent, tries},
      {"too busy to answer, then resets", true, {S::kIgnores, S::kDrops}, DisplayOpenResult::kDropped, tries},
      {"refuses", true, {S::kAnswers}, DisplayOpenResult::kRefused, 1},
      {"refuses after a reset", true, {S::kDrops, S::kAnswers}, DisplayOpenResult::kRefused, 2},
      {"too busy to answer the probe", true, {S::kIgnores, S::kOpens}, DisplayOpenResult::kOpened, 2},
      {"no server", false, {S::kDrops}, DisplayOpenResult::kNoServer, 1},
      {"no server, but opens", false, {S::kOpens}, DisplayOpenResult::kOpened, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<test::DisplaySocket> listener;
    if (c.listening) {
      ASSERT_TRUE(listener.emplace(number).Listening());
    }
    ScriptedServer server(listener ? &*listener : nullptr, c.steps);
    std::vector<uint32_t> pauses;
    EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(server),
                                         [&](uint32_t milliseconds) { pauses.push_back(milliseconds); }),
              c.result);
    EXPECT_EQ(server.Calls(), c.calls);
    EXPECT_EQ(pauses, FirstPauses(c.calls - 1));
    // The probe's connection waits in the queue ahead of the open's, so a reset that drops the open's
    // drops it too.
    EXPECT_EQ(server.ProbeWaited(), std::vector<bool>(server.Calls(), c.listening));
  }
}

TEST(DisplayReach, WithoutAServerTheFirstFailureIsTheAnswerAtOnce) {
  const int number = test::FreeDisplayNumber();
  for (const std::string& display : {std::string(), std::string(":"), ":" + std::to_string(number)}) {
    SCOPED_TRACE("DISPLAY=\"" + display + "\"");
    ScriptedServer server(nullptr, {Server::kDrops});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(server)), DisplayOpenResult::kNoServer);
    EXPECT_LT(MillisecondsSince(start), static_cast<double>(kRefusedDisplayPausesMs[0]));
    EXPECT_EQ(server.Calls(), 1u);
  }
  ScriptedServer server(nullptr, {Server::kDrops});
  EXPECT_EQ(OpenDisplayRetryingRefused(nullptr, std::ref(server)), DisplayOpenResult::kNoServer);
  EXPECT_EQ(server.Calls(), 1u);
}

// A display name the probe cannot reach gets the whole schedule, and is
// then said to have no server, as before the probe knew better.
TEST(DisplayReach, ANameOnlyTheXLibraryKnowsGetsEveryPause) {
  ScriptedServer server(nullptr, {Server::kDrops});
  std::vector<uint32_t> pauses;
  EXPECT_EQ(
      OpenDisplayRetryingRefused("host::0", std::ref(server), [&](uint32_t ms) { pauses.push_back(ms); }),
      DisplayOpenResult::kNoServer);
  EXPECT_EQ(server.Calls(), kRefusedDisplayPausesMs.size() + 1);
  EXPECT_EQ(pauses, FirstPauses(kRefusedDisplayPausesMs.size()));
}

// The words the game and the settings tool give the player for each way an open fails.
TEST(DisplayReach, EachFailureHasItsOwnWords) {
  using R = DisplayOpenResult;
  struct Case {
    const char* display;
    DisplayOpenResult result;
    const char* words;
  };
  const Case cases[] = {
      {nullptr, R::kNoServer, "DISPLAY is not set"},
      {"", R::kNoServer, "DISPLAY is not set"},
      {":4", R::kNoServer, "no X server answers on DISPLAY \":4\""},
      {":4", R::kRefused, "the X server on DISPLAY \":4\" refused the connection"},
      {"host:4.0", R::kDropped, "the X server on DISPLAY \"host:4.0\" kept dropping the connection"},
      {":4", R::kSilent, "the X server on DISPLAY \":4\" did not answer"},
      {":4", R::kOpened, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(DisplayOpenFailureText(c.display, c.result), c.words);
  }
}

namespace {

// A connect that a signal interrupts once before it waits, as one with no SA_RESTART handler is
// interrupted while a full queue holds it; then the system's.
int gInterruptions = 0;

int ConnectInterruptedOnce(int fd, const sockaddr* address, socklen_t length) {
  if (gInterruptions == 0) {
    ++gInterruptions;
    errno = EINTR;
    return -1;
  }
  return connect(fd, address, length);
}

}  // namespace

// A signal that comes while the probe connects says nothing of the server: the probe connects
// again, and a server that listens is not taken for one that is not there.
TEST(DisplayReach, AnInterruptedConnectIsMadeAgain) {
  const int number = test::FreeDisplayNumber();
  const std::string display = ":" + std::to_string(number);
  test::DisplaySocket server(number);
  ASSERT_TRUE(server.Listening());
  server.RefuseEveryConnection();
  detail::SetProbeConnectForTesting(ConnectInterruptedOnce);
  gInterruptions = 0;
  EXPECT_TRUE(IsDisplayServerListening(display.c_str()));
  EXPECT_EQ(gInterruptions, 1);
  gInterruptions = 0;
  ScriptedServer opener(nullptr, {Server::kDrops});
  EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(opener), [](uint32_t) {}),
            DisplayOpenResult::kRefused);
  EXPECT_EQ(gInterruptions, 1);
  EXPECT_EQ(opener.Calls(), 1u);
  detail::SetProbeConnectForTesting(nullptr);
}
