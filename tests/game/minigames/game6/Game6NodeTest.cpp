// The swim game's node on the generated content: activation, level choice and the objects it needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "Game6Stage.h"
#include "framework/objects/Background.h"
#include "game6/Game6Hud.h"
#include "game6/Game6Items.h"
#include "game6/Game6Pilo.h"

namespace {

using test::Game6Entry;

class Game6 : public test::Game6Stage {};

TEST_F(Game6, AFirstVisitSetsUpTheSeabedTheHudAndTheIntro) {
  StartGame();
  EXPECT_EQ(m_game->GetState(), Game6Node::FIRST_VISIT);
  EXPECT_EQ(Game6Entry().firstTime, 0);
  ASSERT_NE(m_game->GetGameHud(), nullptr);
  ASSERT_NE(Fish(), nullptr);
  for (int32_t i = 0; i < Game6Node::kPanelCount; ++i) {
    ASSERT_NE(m_game->GetBackground(i), nullptr);
    EXPECT_EQ(m_game->GetBackground(i)->GetX(), 800.0f * static_cast<float>(i));
  }
  EXPECT_EQ(m_game->GetTotalScore(), 0);
  EXPECT_EQ(m_game->GetTicksLeft(), Game6Node::kSegmentCount);
}

// A new player (overall level below 0) starts at level 1 with the level word 2; a saved word of
// levels won below 0 counts as none won.
TEST_F(Game6, ANewPlayerStartsAtLevelOneAndANegativeWonWordCountsAsNone) {
  Game6Entry().gameValue2 = static_cast<uint32_t>(-7);
  StartGame();
  EXPECT_EQ(m_game->GetLevel(), 0);
  EXPECT_EQ(Game6Entry().level, 2);
}

struct LevelChoice {
  const char* what;
  int32_t overall;
  uint32_t won;  // the saved word of levels won
  int32_t level;
  int32_t wordBefore;  // the game's level word as saved
  int32_t wordAfter;   // and as the start leaves it
};

void PrintTo(const LevelChoice& c, std::ostream* out) {
  *out << c.what;
}

class Game6Choice : public test::Game6Stage, public testing::WithParamInterface<LevelChoice> {};

// The level is the overall one, held back to the levels won. A saved word of levels won with its top
// bit set (a damaged save) counts as none won, not as a level before the first: the game starts at
// level 1 rather than at a level that does not exist. Once the overall level reaches the levels won,
// the game's own level word opens the level after them, so the forward arrow can reach it; a word
// already past them stays.
TEST_P(Game6Choice, TheLevelIsTheOverallOneHeldBackToTheLevelsWon) {
  const LevelChoice& c = GetParam();
  test::SetOverallLevel(c.overall);
  Game6Entry().gameValue2 = c.won;
  Game6Entry().level = c.wordBefore;
  StartGame();
  EXPECT_EQ(m_game->GetLevel(), c.level);
  EXPECT_EQ(Game6Entry().level, c.wordAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, Game6Choice,
    testing::Values(LevelChoice{"heldBack", 2, 1, 1, 0, 2}, LevelChoice{"overall", 2, 4, 2, 3, 3},
                    LevelChoice{"overallAtWon", 2, 2, 2, 2, 3},
                    LevelChoice{"overallAtWonWordAhead", 2, 2, 2, 5, 5},
                    LevelChoice{"noneWonFirstLevel", 0, 0, 0, 0, 1}, LevelChoice{"lastAtWon", 4, 4, 4, 4, 5},
                    LevelChoice{"allDone", 4, 5, 4, 5, 5}, LevelChoice{"wonBeyond", 4, 9, 4, 3, 3},
                    LevelChoice{"noneWon", 3, 0, 0, 0, 1},
                    LevelChoice{"damagedWord", 2, static_cast<uint32_t>(-7), 0, 0, 1},
                    LevelChoice{"topBitOnly", 4, 0x80000000u, 0, 0, 1}),
    [](const testing::TestParamInfo<LevelChoice>& test) { return test.param.what; });

TEST_F(Game6, TheScoreNeverPassesTheCap) {
  StartGame();
  // A scallop's 100 points on top of 99950.
  m_game->SetScoresForTesting(0, 99950);
  int32_t scallop = 0;
  while (Game6Node::ItemRecordOf(m_game->GetLevel(), scallop).kind != Game6Node::Game6Item::kScallop)
    ++scallop;
  ASSERT_TRUE(m_game->TouchItemForTesting(scallop));
  EXPECT_EQ(m_game->GetLevelScore() + m_game->GetTotalScore(), Game6Node::kScoreCap);
}

TEST_F(Game6, AMissingFishEndsTheStartWithItsName) {
  RemoveObject("G6_Pilo");
  EXPECT_NE(StartThrowing().find("G6_Pilo"), std::string::npos);
}

}  // namespace
