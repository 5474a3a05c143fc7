// Event objects: auto and manual reset, polls, timed waits, signals from another thread, closing.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/kernel/Events.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Timer.h"

using namespace plat::win;

namespace {
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// How often this thread has given the processor away of its own accord.
long VoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}
}  // namespace

TEST(Events, AnAutoResetEventReleasesOneWaitAndClears) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(SetEvent(event));  // signals do not add up
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(Events, AManualResetEventStaysSignalledUntilReset) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(Events, ATimedWaitEndsAtItsTimeoutOrAtTheSignalFromAnotherThread) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  Clock::time_point start = Clock::now();
  EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
  EXPECT_GE(ElapsedMs(start), 50);

  start = Clock::now();
  std::thread setter([event] {
    Sleep(30);
    SetEvent(event);
  });
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  EXPECT_GE(ElapsedMs(start), 25);
  setter.join();
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // the wait took the signal
  EXPECT_TRUE(CloseHandle(event));
}

TEST(Events, ManySignalsFromAnotherThreadAreNeverLostBetweenPolls) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  ASSERT_NE(done, nullptr);
  // Each signal waits until the poller took the previous one, so every one must be seen.
  constexpr int kSignals = 200;
  HANDLE taken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::thread setter([&] {
    for (int i = 0; i < kSignals; ++i) {
      SetEvent(event);
      WaitForSingleObject(taken, INFINITE);
    }
    SetEvent(done);
  });
  int seen = 0;
  while (WaitForSingleObject(done, 0) == WAIT_TIMEOUT) {
    if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) {
      ++seen;
      SetEvent(taken);
    }
  }
  setter.join();
  EXPECT_EQ(seen, kSignals);
  for (HANDLE handle : {event, done, taken}) EXPECT_TRUE(CloseHandle(handle));
}

TEST(Events, AZeroWaitAnswersWithoutGivingUpTheProcessor) {
  // The game polls its sound events twice a frame; a poll that slept would hand the core away each
  // time, whatever the event's state.
  HANDLE autoReset = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE manualReset = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(autoReset, nullptr);
  ASSERT_NE(manualReset, nullptr);
  constexpr int kPolls = 2000;
  int answered = 0;
  const long before = VoluntarySwitches();
  for (int i = 0; i < kPolls; ++i) {
    answered += WaitForSingleObject(autoReset, 0) == WAIT_TIMEOUT;
    answered += WaitForSingleObject(manualReset, 0) == WAIT_TIMEOUT;
  }
  const long switches = VoluntarySwitches() - before;
  EXPECT_EQ(answered, 2 * kPolls);
  EXPECT_EQ(switches, 0);
  for (HANDLE handle : {autoReset, manualReset}) EXPECT_TRUE(CloseHandle(handle));
}

TEST(Events, EachSignalOfAnAutoResetEventIsTakenOnceBetweenAPollerAndASleeper) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  std::atomic<int> taken{0};
  std::atomic<bool> stop{false};
  // One side polls, the other sleeps in short timed waits, both taking the same signals.
  const auto take = [&](DWORD milliseconds) {
    while (!stop.load()) {
      if (WaitForSingleObject(event, milliseconds) == WAIT_OBJECT_0) taken.fetch_add(1);
    }
  };
  std::thread poller(take, 0);
  std::thread sleeper(take, 1);
  constexpr int kSignals = 2000;
  bool lost = false;
  for (int i = 0; i < kSignals && !lost; ++i) {
    SetEvent(event);
    const Clock::time_point since = Clock::now();
    while (taken.load() <= i && !lost) lost = ElapsedMs(since) > 5000;
  }
  stop.store(true);
  poller.join();
  sleeper.join();
  EXPECT_FALSE(lost);
  // A signal that both sides took shows as one more.
  EXPECT_EQ(taken.load(), kSignals);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(Events, EventsShareTheHandleTableWithFilesAndMutexes) {
  HANDLE file =
      CreateFileA("a.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_NE(event, file);

  // A file is no event, and an event no file.
  EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DWORD put = 0;
  EXPECT_FALSE(WriteFile(event, "x", 1, &put, nullptr));

  EXPECT_TRUE(CloseHandle(event));
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_TRUE(WriteFile(file, "x", 1, &put, nullptr));
  EXPECT_TRUE(CloseHandle(file));
}

TEST(Events, NamedEventsAreRefused) {
  EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "Shared"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
