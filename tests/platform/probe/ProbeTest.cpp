// The probe calls against what Linux itself reports: processor features, clocks, scheduling, memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/probe/Cpu.h"
#include "platform/probe/MemoryStatus.h"
#include "platform/probe/PerformanceCounter.h"
#include "platform/probe/Priority.h"
#include "platform/win/kernel/Timer.h"

using namespace plat::probe;

#if defined(__x86_64__)
// Each step depends on the one before it. The identification flag must toggle, and function 0 must
// report a highest function of at least 1 before function 1 is asked for. Function 1's fourth
// register must have the time-stamp counter bit set, and only then is the counter read on both
// sides of a 5 ms sleep, where the second read must be strictly larger.
TEST(Probe, AnX86ProcessorHasCpuidAndATimeStampCounterThatAdvances) {
  EXPECT_TRUE(CanToggleIdentificationFlag());
  uint32_t registers[4] = {};
  Cpuid(0, registers);
  EXPECT_GE(registers[0], 1u);  // the highest function
  Cpuid(1, registers);
  EXPECT_NE(registers[3] & kCpuidTimeStampCounterBit, 0u);
  const uint64_t before = ReadTimeStampCounter();
  plat::win::Sleep(5);
  EXPECT_GT(ReadTimeStampCounter(), before);
}
#endif

// At one billion ticks a second a tick is one nanosecond. A 20 ms sleep must therefore span at
// least 20,000,000 ticks, and fewer than 5,000,000,000 (five seconds) bounds a badly stalled run.
TEST(Probe, ThePerformanceCounterCountsNanosecondsOfTheMonotonicClock) {
  LARGE_INTEGER frequency;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  LARGE_INTEGER before;
  LARGE_INTEGER after;
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  plat::win::Sleep(20);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  EXPECT_GE(after.QuadPart - before.QuadPart, 20000000);
  EXPECT_LT(after.QuadPart - before.QuadPart, 5000000000);
  // A null output is refused with FALSE rather than written through.
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

// The suite must start at the normal class, or the first assert stops the case. Real-time may be
// refused to a process without privilege, so its checks run only when the set succeeds. The
// original class is restored either way before the refusals are tried.
TEST(Probe, APriorityClassIsSetOrRefusedAndTheOldOneComesBack) {
  const DWORD original = GetPriorityClass(GetCurrentProcess());
  ASSERT_EQ(original, NORMAL_PRIORITY_CLASS);
  if (SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS)) {
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), REALTIME_PRIORITY_CLASS);
    ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
  }
  EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), original));
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), original);
  EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x80));  // a class the probes never ask for
  // A thread handle where a process is wanted is refused.
  EXPECT_FALSE(SetPriorityClass(GetCurrentThread(), NORMAL_PRIORITY_CLASS));
}

TEST(Probe, ThreadPrioritiesAreNiceValuesOutsideRealTime) {
  // The suite may itself run under nice: the thread starts at the level of its nice value, and lowering
  // one's own priority from there is always allowed.
  const int startNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  // Each row maps a nice value to the thread priority that stands for it.
  const struct {
    int nice;
    int priority;
  } kLevels[] = {{0, THREAD_PRIORITY_NORMAL},
                 {5, THREAD_PRIORITY_BELOW_NORMAL},
                 {10, THREAD_PRIORITY_LOWEST},
                 {19, THREAD_PRIORITY_IDLE}};
  // Only the row matching the starting nice value can be checked by reading, since nothing is set
  // yet.
  for (const auto& level : kLevels) {
    if (level.nice == startNice) {
      EXPECT_EQ(GetThreadPriority(GetCurrentThread()), level.priority);
    }
  }
  // Rows at or below the starting nice are skipped, and the rest are set in ascending nice order,
  // so each step only lowers priority. For example, from nice 5 the steps are 10 and then 19.
  for (const auto& level : kLevels) {
    if (level.nice <= startNice) continue;
    ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), level.priority)) << level.priority;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), level.nice);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), level.priority);
  }
  // A value of 7 matches none of the levels in the table and is refused.
  EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 7));
}

// The process mask must be nonempty and lie within the system mask. Narrowing to bit 0 is tried
// only when the first processor is in the mask. The saved mask is put back before an empty mask is
// checked to be refused.
TEST(Probe, TheAffinityMaskNarrowsToTheFirstProcessorAndComesBack) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  EXPECT_NE(process, 0u);
  EXPECT_EQ(process & ~system, 0u);
  if (process & 1) {
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), 1));
    DWORD_PTR narrowed = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &narrowed, &system));
    EXPECT_EQ(narrowed, 1u);
  }
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process));
  DWORD_PTR restored = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &restored, &system));
  EXPECT_EQ(restored, process);
  EXPECT_FALSE(SetProcessAffinityMask(GetCurrentProcess(), 0));
}

TEST(Probe, TheMemoryStatusHoldsTheWholeRamOfProcMeminfo) {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  uint64_t kilobytes = 0;
  while (meminfo >> name && name != "MemTotal:") meminfo.ignore(256, '\n');
  ASSERT_TRUE(meminfo >> kilobytes);
  MEMORYSTATUS status;
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
  // MemTotal is in kilobytes, so 16,000,000 kB must come out as 16,384,000,000 bytes.
  EXPECT_EQ(status.dwTotalPhys, kilobytes * 1024);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  // The page-file total counts physical memory too, so it is never below it.
  EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
}
