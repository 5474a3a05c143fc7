// The player's progress record.
#include "framework/progress/PlayerData.h"

#include <algorithm>
#include <limits>

#include "core/Trace.h"

namespace {

// The trace line names the record's source as "SaveData", with the refusing setter's line, as the
// high-score setter's line has always read; the two other setters' refusals read the same way.
bool IsGameId(uint32_t gameId, const char* setter, unsigned line) {
  if (gameId < PlayerData::kGameCount) return true;
  Qel::Trace("SaveData(%u):GameID (%d) was outside array bounds in %s().\n", line, static_cast<int>(gameId),
             setter);
  return false;
}

}  // namespace

void PlayerData::SetPlayersLevel(uint32_t gameId, int32_t level) {
  if (IsGameId(gameId, "SetPlayersLevel", __LINE__)) games[gameId].level = level;
}

void PlayerData::SetPlayersFirstTime(uint32_t gameId, uint8_t value) {
  if (IsGameId(gameId, "SetPlayersFirstTime", __LINE__)) games[gameId].firstTime = value;
}

void PlayerData::SetPlayersHighScore(uint32_t gameId, uint32_t score) {
  if (IsGameId(gameId, "SetPlayersHighScore", __LINE__)) games[gameId].highScore = score;
}

int32_t PlayerData::GetOverallLevel() const {
  int32_t lowest = 6;
  for (const uint32_t id : kOverallLevelGames) lowest = std::min(lowest, games[id].level);
  // A save can hold any level word: one too low to take 2 from gives the lowest int, which every
  // caller treats as it treats the -2 of a level 0.
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  return lowest < kLowest + 2 ? kLowest : lowest - 2;
}
