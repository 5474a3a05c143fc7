// Whether more than a given time has passed on the game clock since a start time.
#include "framework/nodes/HasTimeElapsed.h"

#include "framework/app/GameClock.h"

bool HasTimeElapsed(uint32_t start, uint32_t duration) {
  return GameClock::Instance().GetTime() - start > duration;
}
