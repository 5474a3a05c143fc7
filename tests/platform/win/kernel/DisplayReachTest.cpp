// Whether an X server listens where a display name points, and the retry a refused open gets.
#include <arpa/inet.h>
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

// The open of a test: each call gives the next of its results (the last one again past their end),
// and notes how many connections the display's server had taken by then, and on which try (after how
// many of the pauses it is shown).
class ScriptedOpen {
public:
  ScriptedOpen(const test::DisplaySocket* server, std::vector<bool> results,
               const std::vector<uint32_t>* pauses = nullptr)
      : m_server(server), m_results(std::move(results)), m_pauses(pauses) {}

  bool operator()() {
    const bool opened = m_results[std::min(m_calls, m_results.size() - 1)];
    ++m_calls;
    if (m_server && m_pauses) {
      m_taken.push_back(m_server->Taken());
      m_tryTaken.push_back(static_cast<int>(2 * (m_pauses->size() + 1)));
    }
    return opened;
  }

  size_t Calls() const { return m_calls; }
  // The connections the server had taken when each open was made.
  const std::vector<int>& Taken() const { return m_taken; }
  // Two for each try up to the open's: each try's held connection and its question's.
  const std::vector<int>& TwoATry() const { return m_tryTaken; }

private:
  const test::DisplaySocket* m_server;
  std::vector<bool> m_results;
  const std::vector<uint32_t>* m_pauses;
  size_t m_calls = 0;
  std::vector<int> m_taken;
  std::vector<int> m_tryTaken;
};

std::vector<uint32_t> FirstPauses(size_t count) {
  return {kRefusedDisplayPausesMs.begin(), kRefusedDisplayPausesMs.begin() + static_cast<ptrdiff_t>(count)};
}

}  // namespace

// A server is opened only once it has answered the question of the try: one that leaves it unanswered
// (stopped, too busy) or drops it (resetting) is asked again after growing pauses, and never opened
// while it does, for the X library's open would wait for its answer for good. An open that fails is
// made again only when the server dropped or left unanswered the connection held ahead of it (a reset
// took the open's too), not when it refused it, nor where nothing listens: a start without a display
// or with a server that says no must fail at once.
TEST(DisplayReach, AServerIsOpenedOnlyOnceItAnswersAndRetriedOnlyWhileItDoesNot) {
  const int number = test::FreeDisplayNumber();
  const std::string display = ":" + std::to_string(number);
  const size_t tries = kRefusedDisplayPausesMs.size() + 1;
  using A = test::ProbeAnswer;
  // The server's answers to the questions in the order they are asked: on each try the question
  // before the open, then, after an open that failed, the one on the connection held ahead of it.
  std::vector<A> resetsUntilTheLastTry;
  for (size_t retry = 1; retry < tries; ++retry)
    resetsUntilTheLastTry.insert(resetsUntilTheLastTry.end(), {A::kRefuse, A::kDrop});
  resetsUntilTheLastTry.push_back(A::kRefuse);
  struct Case {
    const char* what;
    bool listening;
    std::vector<A> answers;
    std::vector<bool> opens;
    DisplayOpenResult result;
    size_t calls;
    size_t tries;
  };
  const Case cases[] = {
      {"opens at once", true, {A::kRefuse}, {true}, DisplayOpenResult::kOpened, 1, 1},
      {"opens after resets",
       true,
       {A::kRefuse, A::kDrop, A::kRefuse, A::kDrop, A::kRefuse},
       {false, false, true},
       DisplayOpenResult::kOpened,
       3,
       3},
      {"opens at the last try",
       true,
       resetsUntilTheLastTry,
       {false, false, false, false, false, false, false, true},
       DisplayOpenResult::kOpened,
       tries,
       tries},
      // Never opened: the server dropped every question, or left the last one unanswered.
      {"resets on every try", true, {A::kDrop}, {true}, DisplayOpenResult::kDropped, 0, tries},
      {"stopped", true, {A::kIgnore}, {true}, DisplayOpenResult::kSilent, 0, tries},
      {"too busy to answer, then resets",
       true,
       {A::kIgnore, A::kDrop},
       {true},
       DisplayOpenResult::kDropped,
       0,
       tries},
      {"too busy to answer, then answers",
       true,
       {A::kIgnore, A::kRefuse},
       {true},
       DisplayOpenResult::kOpened,
       1,
       2},
      {"refuses", true, {A::kRefuse, A::kRefuse}, {false}, DisplayOpenResult::kRefused, 1, 1},
      {"refuses after a reset",
       true,
       {A::kRefuse, A::kDrop, A::kRefuse, A::kRefuse},
       {false, false},
       DisplayOpenResult::kRefused,
       2,
       2},
      {"stops answering after a failed open, then opens",
       true,
       {A::kRefuse, A::kIgnore, A::kRefuse},
       {false, true},
       DisplayOpenResult::kOpened,
       2,
       2},
      {"no server", false, {}, {false}, DisplayOpenResult::kNoServer, 1, 1},
      {"no server, but opens", false, {}, {true}, DisplayOpenResult::kOpened, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<test::DisplaySocket> server;
    if (c.listening) {
      ASSERT_TRUE(server.emplace(number).Listening());
      server->AnswerProbes(c.answers);
    }
    std::vector<uint32_t> pauses;
    ScriptedOpen open(server ? &*server : nullptr, c.opens, &pauses);
    EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(open),
                                         [&](uint32_t milliseconds) { pauses.push_back(milliseconds); }),
              c.result);
    EXPECT_EQ(open.Calls(), c.calls);
    EXPECT_EQ(pauses, FirstPauses(c.tries - 1));
    // Each open comes once its try's held connection and its question's were taken: a reset that drops
    // the open's connection drops the held one too.
    EXPECT_EQ(open.Taken(), open.TwoATry());
  }
}

// A local server whose queue stays full takes no connection: a connect would wait for room as long as
// it stays so, which for a stopped server is for good. The probe waits its limit, then takes the
// server for one that does not answer, and never opens it.
TEST(DisplayReach, AServerWhoseQueueStaysFullIsGivenUpOnAfterTheLimit) {
  const int number = test::FreeDisplayNumber();
  const std::string display = ":" + std::to_string(number);
  test::DisplaySocket server(number, 0);  // room for one connection, never taken
  ASSERT_TRUE(server.Listening());
  const int filler = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  ASSERT_EQ(connect(filler, reinterpret_cast<const sockaddr*>(&address), length), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(IsDisplayServerListening(display.c_str()));
  double elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, kDisplayProbeLimitMs * 0.9);
  EXPECT_LT(elapsed, kDisplayProbeLimitMs * 3.0);
  ScriptedOpen open(nullptr, {true});
  std::vector<uint32_t> pauses;
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(open),
                                       [&](uint32_t milliseconds) { pauses.push_back(milliseconds); }),
            DisplayOpenResult::kSilent);
  elapsed = MillisecondsSince(start);
  EXPECT_EQ(open.Calls(), 0u);
  EXPECT_EQ(pauses, FirstPauses(kRefusedDisplayPausesMs.size()));
  // One limit a try, not one per connection the try makes.
  const double tries = static_cast<double>(kRefusedDisplayPausesMs.size() + 1);
  EXPECT_GE(elapsed, tries * kDisplayProbeLimitMs * 0.9);
  EXPECT_LT(elapsed, tries * kDisplayProbeLimitMs * 1.9);
  close(filler);
}

TEST(DisplayReach, WithoutAServerTheFirstFailureIsTheAnswerAtOnce) {
  const int number = test::FreeDisplayNumber();
  for (const std::string& display : {std::string(), std::string(":"), ":" + std::to_string(number)}) {
    SCOPED_TRACE("DISPLAY=\"" + display + "\"");
    ScriptedOpen open(nullptr, {false});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(open)), DisplayOpenResult::kNoServer);
    EXPECT_LT(MillisecondsSince(start), static_cast<double>(kRefusedDisplayPausesMs[0]));
    EXPECT_EQ(open.Calls(), 1u);
  }
  ScriptedOpen open(nullptr, {false});
  EXPECT_EQ(OpenDisplayRetryingRefused(nullptr, std::ref(open)), DisplayOpenResult::kNoServer);
  EXPECT_EQ(open.Calls(), 1u);
}

// A display name the probe cannot reach gets the whole schedule, and is
// then said to have no server, as before the probe knew better.
TEST(DisplayReach, ANameOnlyTheXLibraryKnowsGetsEveryPause) {
  ScriptedOpen open(nullptr, {false});
  std::vector<uint32_t> pauses;
  EXPECT_EQ(OpenDisplayRetryingRefused("host::0", std::ref(open), [&](uint32_t ms) { pauses.push_back(ms); }),
            DisplayOpenResult::kNoServer);
  EXPECT_EQ(open.Calls(), kRefusedDisplayPausesMs.size() + 1);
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
  ScriptedOpen open(nullptr, {false});
  EXPECT_EQ(OpenDisplayRetryingRefused(display.c_str(), std::ref(open), [](uint32_t) {}),
            DisplayOpenResult::kRefused);
  EXPECT_EQ(gInterruptions, 1);
  EXPECT_EQ(open.Calls(), 1u);
  detail::SetProbeConnectForTesting(nullptr);
}
