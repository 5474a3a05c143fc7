// The program's seams for repeatable runs, read only from the environment.
#include "framework/app/RunSeams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/Trace.h"
#include "platform/win/kernel/Timer.h"

namespace {

// Caps PILO_FRAME_MS, so "1000" is taken and "1001" refused.
constexpr unsigned long kMaxFrameStep = 1000;

// -1 means the clock is read, 0 means time stands still, and above 0 is the milliseconds added per
// frame.
int32_t gFrameStep = -1;
// The count that FrameTime hands out as the system time once installed.
uint32_t gFrameTime = 0;

uint32_t FrameTime() {
  return gFrameTime;
}

// The whole text as a number (decimal, or hexadecimal after "0x") no larger than max.
bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  // Must start with a digit, because strtoul would accept a sign or leading blanks: "-1", "+5" and
  // " 5" are all refused here.
  if (!text || *text < '0' || *text > '9') return false;  // no sign, no blanks
  // Base 10 unless "0x": a leading 0 is not taken as octal.
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  // After "0x" the same check applies, so "0x" alone and "0x-1" are refused.
  if (*digits == '\0' || *digits == '-' || *digits == '+' || *digits == ' ') return false;
  // Cleared so that an ERANGE seen below comes from this call only.
  errno = 0;
  char* end = nullptr;
  value = std::strtoul(digits, &end, hex ? 16 : 10);
  // Every character must be used, so "12ms" fails; "0x1F" gives 31.
  return errno == 0 && end != digits && *end == '\0' && value <= max;
}

}  // namespace

unsigned int StartSeed() {
  const char* text = std::getenv("PILO_SEED");
  unsigned long seed = 0;
  if (text && ParseNumber(text, 0xFFFFFFFFul, seed)) {
    Qel::Trace("INFO: PILO_SEED: the random generator is seeded with %lu instead of the time.\n", seed);
    return static_cast<unsigned int>(seed);
  }
  if (text)
    Qel::Trace(
        "WARN: PILO_SEED '%s' is not a number from 0 to 4294967295; the time seeds the random generator.\n",
        text);
  return static_cast<unsigned int>(std::time(nullptr));
}

void InstallFrameTime() {
  const char* text = std::getenv("PILO_FRAME_MS");
  if (!text) return;
  unsigned long step = 0;
  if (!ParseNumber(text, kMaxFrameStep, step)) {
    Qel::Trace("WARN: PILO_FRAME_MS '%s' is not a number from 0 to %lu; the clock is read.\n", text,
               kMaxFrameStep);
    return;
  }
  // The step is at most 1000, so it fits the signed field.
  gFrameStep = static_cast<int32_t>(step);
  gFrameTime = 0;
  plat::win::SetTimeSourceForTesting(&FrameTime);
  Qel::Trace("INFO: PILO_FRAME_MS: the system time moves by %lu ms a frame instead of reading the clock.\n",
             step);
}

void AdvanceFrameTime() {
  // With step 0 the time stays where it is, and with -1 nothing was installed.
  if (gFrameStep > 0) gFrameTime += static_cast<uint32_t>(gFrameStep);
}

int32_t GetFrameTimeStep() {
  return gFrameStep;
}

void ResetFrameTimeForTesting() {
  if (gFrameStep >= 0) plat::win::SetTimeSourceForTesting(nullptr);
  gFrameStep = -1;
  gFrameTime = 0;
}

bool FramePacingOff() {
  const char* text = std::getenv("PILO_NO_PACING");
  if (!text) return false;
  // Only exactly "1" counts; "01" or "true" is traced and leaves pacing on.
  if (std::strcmp(text, "1") == 0) {
    Qel::Trace("INFO: PILO_NO_PACING: frames run as fast as they come.\n");
    return true;
  }
  Qel::Trace("WARN: PILO_NO_PACING '%s' is not 1; frames are paced.\n", text);
  return false;
}
