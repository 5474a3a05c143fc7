// The progress record: fresh values, the per-game setters and their refusals, the overall level,
// and copies into the saved record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/PlayerData.h"

namespace {

// Every field in declaration order, for comparing whole records.
std::vector<int64_t> Fields(const PlayerData& record) {
  // Order is signedIn, then eleven values per game (firstTime, level, gameFlag, highScore,
  // gameValue, the five level flags, gameValue2), then hubCounter, newResult, saveSlot and
  // galleryFlag.
  std::vector<int64_t> fields{record.signedIn};
  for (const GameProgress& game : record.games) {
    fields.insert(fields.end(), {game.firstTime, game.level, game.gameFlag, game.highScore, game.gameValue});
    fields.insert(fields.end(), std::begin(game.levelFlags), std::end(game.levelFlags));
    fields.push_back(game.gameValue2);
  }
  fields.insert(fields.end(), {record.hubCounter, record.newResult, record.saveSlot, record.galleryFlag});
  return fields;
}

std::vector<int64_t> FreshFields() {
  std::vector<int64_t> fields{0};
  for (uint32_t i = 0; i < PlayerData::kGameCount; ++i) {
    // Each fresh game has firstTime 1, level 1, gameFlag 0, highScore 0, gameValue 1, five zero
    // level flags and gameValue2 0, in the order Fields lists them.
    fields.insert(fields.end(), {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0});
  }
  // saveSlot is compared as 4294967295 once widened to int64, so the fresh slot must not widen to
  // a negative number.
  fields.insert(fields.end(), {0, 0, 0xFFFFFFFF, 0});
  return fields;
}

// Every field changed from its fresh value.
void Scribble(PlayerData& record) {
  record.signedIn = 1;
  for (GameProgress& game : record.games) {
    // Each game gets firstTime 0, level 4, gameFlag 1, highScore 900, gameValue 3, level flags {1,
    // 1, 0, 1, 1} and gameValue2 2.
    game = {0, 4, 1, 900, 3, {1, 1, 0, 1, 1}, 2};
  }
  record.hubCounter = 1234;
  record.newResult = 1;
  record.saveSlot = 2;
  record.galleryFlag = 1;
}

}  // namespace

TEST(PlayerData, AFreshRecordHoldsTheStartingValues) {
  EXPECT_EQ(Fields(PlayerData()), FreshFields());
  EXPECT_EQ(Fields(ActivePlayerData), FreshFields());
  EXPECT_EQ(Fields(CurrentPlayer::Instance()), FreshFields());
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 1);
  EXPECT_EQ(CurrentPlayer::Instance().freshProfile, 1);
}

TEST(PlayerData, TheSettersStoreIntoTheirEntryAndRefuseOtherIds) {
  PlayerData record;
  // Ids 0, 9 and 22 are accepted; the loop below finds 23 to be the first refused.
  record.SetPlayersLevel(0, 3);
  record.SetPlayersFirstTime(9, 0);
  record.SetPlayersHighScore(22, 4500);
  PlayerData expected;
  expected.games[0].level = 3;
  expected.games[9].firstTime = 0;
  expected.games[22].highScore = 4500;
  EXPECT_EQ(Fields(record), Fields(expected));

  // Each refusal says so on the trace, naming the record's source, the id and the setter.
  setenv("PILO_TRACE", "1", 1);
  for (const uint32_t id : {23u, 24u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    testing::internal::CaptureStderr();
    record.SetPlayersLevel(id, 6);
    record.SetPlayersFirstTime(id, 0);
    record.SetPlayersHighScore(id, 1);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Fields(record), Fields(expected));
    // The id is shown as a signed int, so 0x80000000 appears as -2147483648 and 0xFFFFFFFF as -1.
    const std::string shown = std::to_string(static_cast<int>(id));
    EXPECT_THAT(trace, testing::MatchesRegex(
                           "SaveData\\([0-9]+\\):GameID \\(" + shown +
                           "\\) was outside array bounds in SetPlayersLevel\\(\\)\\.\n"
                           "SaveData\\([0-9]+\\):GameID \\(" +
                           shown +
                           "\\) was outside array bounds in SetPlayersFirstTime\\(\\)\\.\n"
                           "SaveData\\([0-9]+\\):GameID \\(" +
                           shown + "\\) was outside array bounds in SetPlayersHighScore\\(\\)\\.\n"));
  }
  unsetenv("PILO_TRACE");
}

// The lowest of the five levels less two: {5, 4, 3, 6, 6} gives 3 - 2 = 1. Results never exceed 4,
// as the 9s and the largest ints show, and never fall below the lowest int: kIntMin + 3 gives
// kIntMin + 1, while kIntMin + 1 would go under and stays at kIntMin.
TEST(PlayerData, TheOverallLevelIsTheLowestOfFiveGamesLessTwo) {
  constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  const struct {
    std::vector<int32_t> levels;  // games 10, 11, 13, 14 and 15
    int32_t overall;
  } cases[] = {
      {{1, 1, 1, 1, 1}, -1},
      {{6, 6, 6, 6, 3}, 1},
      {{6, 6, 6, 6, 6}, 4},
      {{6, 0, 6, 6, 6}, -2},
      {{9, 9, 9, 9, 9}, 4},
      {{5, 4, 3, 6, 6}, 1},
      {{6, 6, -7, 6, 6}, -9},
      // A save holds any word: the lowest ones stop at the lowest int instead of overflowing.
      {{6, 6, 6, 6, kIntMin}, kIntMin},
      {{kIntMin + 1, 6, 6, 6, 6}, kIntMin},
      {{6, kIntMin + 2, 6, 6, 6}, kIntMin},
      {{6, 6, kIntMin + 3, 6, 6}, kIntMin + 1},
      {{kIntMax, kIntMax, kIntMax, kIntMax, kIntMax}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.levels));
    PlayerData record;
    for (size_t i = 0; i < c.levels.size(); ++i)
      record.SetPlayersLevel(PlayerData::kOverallLevelGames[i], c.levels[i]);
    // The other games are not part of it.
    record.SetPlayersLevel(9, -50);
    record.SetPlayersLevel(12, -50);
    EXPECT_EQ(record.GetOverallLevel(), c.overall);
  }
  // A fresh record has every level at 1, giving 1 - 2 = -1.
  EXPECT_EQ(PlayerData().GetOverallLevel(), -1);
}

TEST(PlayerData, AssigningIntoTheSavedRecordKeepsItsOwnFlags) {
  // The saved record has captionsOn and freshProfile beyond the PlayerData fields; AssignByValue
  // copies every field that Fields lists but leaves these two as they were.
  CurrentPlayer& saved = CurrentPlayer::Instance();
  saved.captionsOn = 0;
  saved.freshProfile = 0;
  Scribble(ActivePlayerData);
  saved.AssignByValue(ActivePlayerData);
  EXPECT_EQ(Fields(saved), Fields(ActivePlayerData));
  EXPECT_EQ(saved.captionsOn, 0);
  EXPECT_EQ(saved.freshProfile, 0);

  // A new profile inherits nothing of the one before, high scores and second values included.
  saved.Reset();
  // Reset brings back every fresh value and sets both flags to 1.
  EXPECT_EQ(Fields(saved), FreshFields());
  EXPECT_EQ(saved.captionsOn, 1);
  EXPECT_EQ(saved.freshProfile, 1);
}
