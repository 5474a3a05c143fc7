// The ride's node in the game's frames on the generator's content: activation and every write to the
// game entry, the required objects and the level data, the score display, the level selector, the
// gameplay timers, the progress bar, the vortex and its misses, the won levels with their prizes and
// closing movie, and the way out to the hub.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Game7Stage.h"
#include "framework/app/MoviePlayer.h"
#include "framework/clickables/GameButton.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/sound/CCSound.h"
#include "game7/Game7LevelProgress.h"
#include "game7/Game7LevelSelector.h"
#include "game7/Game7PointsDisplay.h"

namespace {

using test::Game7Entry;
using test::Shown;

// Gives the engine sound's id, or an empty string when the sound or its engine sound is null, so a
// test can compare the current comment line by id even when none is set.
std::string NameOf(const GameSound* sound) {
  return sound && sound->GetEngineSound() ? sound->GetEngineSound()->GetId() : "";
}

// Adds two helpers for playing through a win and waiting out movies. All other stage control comes
// from test::Game7Stage.
class Game7 : public test::Game7Stage {
protected:
  // Plays the level to its win: the vortex catches the turtle and its animation runs out.
  void WinCurrentLevel() {
    // The level must first reach play, or there is no vortex to swim into.
    ASSERT_TRUE(RunUntilPlaying());
    SwimIntoVortex();
    // Reaching the vortex moves the node into IN_VORTEX. The win only lands once the node leaves
    // that state, in the next step.
    ASSERT_EQ(m_game->GetState(), Game7Node::IN_VORTEX);
    // Waits for the vortex animation to run out. In the tests below the state then becomes
    // START_LEVEL, or PLAYING_MOVIE when a prize is due.
    ASSERT_TRUE(RunUntil([&] { return m_game->GetState() != Game7Node::IN_VORTEX; }));
  }
  // True once the movie player has stopped within RunUntil's limits. False if a movie is still
  // playing when they run out.
  bool RunUntilNoMovie() {
    return RunUntil([] { return !MoviePlayer::Instance().IsPlaying(); });
  }
};

// On a first visit the saved level word 4 and the success flag are reset. The last played level,
// gameValue 1, is kept.
TEST_F(Game7, AFirstVisitOpensLevelOneClearsSuccessAndStartsTheLevelOfTheSave) {
  Game7Entry().firstTime = 1;
  Game7Entry().level = 4;
  Game7Entry().gameFlag = 1;
  Game7Entry().gameValue = 1;
  StartGame();
  // The node's name, as the game reports it.
  EXPECT_STREQ(m_game->GetName(), "Rudura Zizuru 2");
  EXPECT_EQ(Game7Entry().level, 1);
  EXPECT_EQ(Game7Entry().gameFlag, 0);
  EXPECT_EQ(Game7Entry().gameValue, 1u);
  EXPECT_EQ(m_game->GetLevelIndex(), 0);
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  // Quitting stays blocked while the level is still starting.
  EXPECT_FALSE(m_game->IsQuitAllowed());
  // Level 1 of 1 open: no left arrow, the right one shown but disabled.
  EXPECT_FALSE(Shown(m_game->FindObject("Sliderleft")));
  // The right arrow is cast to GameButton so its enabled state can be read. A plain object has no
  // enabled state.
  auto* right = dynamic_cast<GameButton*>(m_game->FindObject("Sliderright"));
  EXPECT_TRUE(Shown(right));
  EXPECT_FALSE(right->IsEnabled());
  EXPECT_EQ(Banner()->GetLevel(), 1);
  // The turtle waits at the data's start place; the vortex off the screen.
  EXPECT_FLOAT_EQ(Turtle().GetX(), 200.0f);
  EXPECT_FLOAT_EQ(Turtle().GetY(), 300.0f);
  EXPECT_EQ(Turtle().GetAnimationId(), 10u);
  EXPECT_FLOAT_EQ(Vortex()->GetX(), 1000.0f);
  EXPECT_EQ(Vortex()->GetAnimationId(), 1u);
}

// The level word, 20 open levels, is never changed by a revisit. The last played level, gameValue,
// picks the start index, and that index plus one is written back.
TEST_F(Game7, ALaterVisitStartsAtTheLastLevelPlayedAndSavedLevelsOutsideTheTableAtLevelOne) {
  struct Case {
    uint32_t saved;
    int32_t index;
  };
  // For example, 7 starts at index 6. The values 0, 21 and 0xFFFFFFFF fall outside the 20-level
  // table, so play starts at index 0 and gameValue becomes 1.
  const Case cases[] = {{7, 6}, {20, 19}, {1, 0}, {0, 0}, {21, 0}, {0xFFFFFFFFu, 0}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // Each case starts from a default entry, so nothing from the previous case carries over.
    Game7Entry() = GameProgress();
    Game7Entry().firstTime = 0;
    Game7Entry().level = 20;
    Game7Entry().gameValue = c.saved;
    Revisit();
    EXPECT_EQ(m_game->GetLevelIndex(), c.index);
    EXPECT_EQ(Game7Entry().gameValue, static_cast<uint32_t>(c.index + 1));
    EXPECT_EQ(Game7Entry().level, 20);
    EXPECT_EQ(Banner()->GetLevel(), c.index + 1);
  }
}

// A last level below 10 shows one digit at x 165, with the tens digit parked at x 1000. From 10
// on, the ones digit moves to 172.5 and the tens digit shows at 157.5. The left arrow shows above
// level 1, and the right arrow hides at level 20.
TEST_F(Game7, TheSelectorShowsOneOrTwoDigitsAndItsArrowsFollowTheOpenLevel) {
  constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  struct Case {
    uint32_t last;
    int32_t open;
    bool left, right, rightEnabled;
    float onesX;
    float tensX;
  };
  // For example, {1, 3} is level 1 played with 3 open, so the right arrow is enabled. {9, 9}
  // leaves it shown but disabled, because no level past 9 is open.
  const Case cases[] = {
      {1, 1, false, true, false, 165.0f, 1000.0f},
      {1, 3, false, true, true, 165.0f, 1000.0f},
      {9, 9, true, true, false, 165.0f, 1000.0f},
      {10, 12, true, true, true, 172.5f, 157.5f},
      {19, 20, true, true, true, 172.5f, 157.5f},
      {20, 20, true, false, false, 172.5f, 157.5f},
      // A save holds any level word: the lowest opens no level past the first, the highest all.
      {1, kIntMin, false, true, false, 165.0f, 1000.0f},
      {7, kIntMin, true, true, false, 165.0f, 1000.0f},
      {1, kIntMax, false, true, true, 165.0f, 1000.0f},
      {19, kIntMax, true, true, true, 172.5f, 157.5f},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    Game7Entry().firstTime = 0;
    Game7Entry().level = c.open;
    Game7Entry().gameValue = c.last;
    Revisit();
    EXPECT_EQ(Shown(m_game->FindObject("Sliderleft")), c.left);
    auto* right = dynamic_cast<GameButton*>(m_game->FindObject("Sliderright"));
    EXPECT_EQ(Shown(right), c.right);
    // An enabled state is only checked on a right arrow that is shown.
    if (c.right) {
      EXPECT_EQ(right->IsEnabled(), c.rightEnabled);
    }
    EXPECT_FLOAT_EQ(Object("SliderOnesNum")->GetX(), c.onesX);
    // The ones digit's picture is the last level mod 10. For example, 19 shows 9 here and 1 in the
    // tens.
    EXPECT_EQ(Object("SliderOnesNum")->GetAnimationId(), c.last % 10);
    EXPECT_FLOAT_EQ(Object("SliderTensNum")->GetX(), c.tensX);
    if (c.last >= 10) {
      EXPECT_EQ(Object("SliderTensNum")->GetAnimationId(), c.last / 10);
    }
  }
}

// From level 2 with 3 open, the right arrow moves to index 2. It also clears the score, restarts
// in START_LEVEL and saves gameValue 3.
TEST_F(Game7, TheArrowsChangeTheLevelWithinTheOpenOnesClearTheScoreAndRestart) {
  Game7Entry().firstTime = 0;
  Game7Entry().level = 3;
  Game7Entry().gameValue = 2;
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  // A nonzero score makes the clearing visible.
  m_game->SetScoreForTesting(40);
  GenericObject* left = m_game->FindObject("Sliderleft");
  GenericObject* right = m_game->FindObject("Sliderright");
  m_game->OnObjectClicked(right);
  EXPECT_EQ(m_game->GetLevelIndex(), 2);
  EXPECT_EQ(ShownScore(), 0);
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  EXPECT_EQ(Game7Entry().gameValue, 3u);
  // Level 3 is the last open one.
  m_game->SetScoreForTesting(40);
  m_game->OnObjectClicked(right);
  EXPECT_EQ(m_game->GetLevelIndex(), 2);
  EXPECT_EQ(ShownScore(), 40);
  // Index 2 goes to 1 and then 0. The third click stays at 0, because there is no level before the
  // first.
  for (int32_t expected : {1, 0, 0}) {
    m_game->OnObjectClicked(left);
    EXPECT_EQ(m_game->GetLevelIndex(), expected);
  }
  EXPECT_EQ(Banner()->GetLevel(), 1);
  EXPECT_EQ(Game7Entry().gameValue, 1u);
}

// The right arrow steps only within the open levels, whatever level word the save holds.
TEST_F(Game7, TheRightArrowStepsWithinTheOpenLevelsOfAnySavedWord) {
  // Starting from level 2, each case gives the index the right arrow leads to. The minimum and
  // negative level words keep the turtle on level 2, while the maximum lets it step to level 3.
  const struct {
    int32_t open;
    int32_t index;  // after the click, from level 2
  } cases[] = {
      {std::numeric_limits<int32_t>::min(), 1},
      {std::numeric_limits<int32_t>::min() + 1, 1},
      {-1, 1},
      {std::numeric_limits<int32_t>::max(), 2},
  };
  StartGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    Game7Entry().firstTime = 0;
    Game7Entry().level = c.open;
    Game7Entry().gameValue = 2;
    Revisit();
    // The click comes during play, so the state does not block it.
    ASSERT_TRUE(RunUntilPlaying());
    // Clicked directly, as a disabled arrow is not: the step itself must hold the limit.
    m_game->OnObjectClicked(m_game->FindObject("Sliderright"));
    EXPECT_EQ(m_game->GetLevelIndex(), c.index);
    // Stepping never rewrites the saved level word.
    EXPECT_EQ(Game7Entry().level, c.open);
  }
}

// While the turtle is knocked out, the arrow click leaves the level, state, score and saved
// gameValue as they were.
TEST_F(Game7, AKnockedOutTurtleKeepsItsLevelWhenAnArrowIsClicked) {
  Game7Entry().firstTime = 0;
  Game7Entry().level = 3;
  Game7Entry().gameValue = 1;
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  m_game->SetScoreForTesting(40);
  m_game->SetStateForTesting(Game7Node::KNOCKED_OUT);
  m_game->OnObjectClicked(m_game->FindObject("Sliderright"));
  EXPECT_EQ(m_game->GetLevelIndex(), 1);
  EXPECT_EQ(m_game->GetState(), Game7Node::KNOCKED_OUT);
  EXPECT_EQ(ShownScore(), 40);
  EXPECT_EQ(Game7Entry().gameValue, 1u);
}

// Each score shows only as many digits as it has. The rest are parked at x 1000.
TEST_F(Game7, TheScoreShowsOneToFiveDigitsRightAligned) {
  StartGame();
  const char* const names[] = {"PointsOnesNum", "PointsTensNum", "PointsHundredsNum", "PointsThousandsNum",
                               "PointsTenThousandsNum"};
  struct Case {
    int32_t score;
    std::vector<uint32_t> digits;  // ones first
  };
  // For 250000, the top digit is held at 9 and does not wrap. The value 25 mod 10 would have shown
  // 5.
  const Case cases[] = {
      {0, {0}},
      {9, {9}},
      {10, {0, 1}},
      {99, {9, 9}},
      {100, {0, 0, 1}},
      {999, {9, 9, 9}},
      {1000, {0, 0, 0, 1}},
      {9999, {9, 9, 9, 9}},
      {10000, {0, 0, 0, 0, 1}},
      {43210, {0, 1, 2, 3, 4}},
      {250000, {0, 0, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    m_game->SetScoreForTesting(c.score);
    for (size_t d = 0; d < 5; ++d) {
      SpriteObject* digit = Object(names[d]);
      if (d < c.digits.size()) {
        // The x positions come from the display's own table, indexed ones first. All digits share
        // y 558.
        EXPECT_FLOAT_EQ(digit->GetX(), Game7Node::PointsDisplay::kX[d]) << d;
        EXPECT_FLOAT_EQ(digit->GetY(), 558.0f) << d;
        EXPECT_EQ(digit->GetAnimationId(), c.digits[d]) << d;
      } else {
        EXPECT_FLOAT_EQ(digit->GetX(), 1000.0f) << d;
      }
    }
  }
}

// Before play the release timer holds 180000 ms. Once the banner ends, the release delay lies
// within the level's [min, max) interval and the animate delay within [200, 700) ms. The chatter
// delay starts at exactly 3500 ms.
TEST_F(Game7, TheBannersEndArmsTheTimersWithinTheLevelsIntervals) {
  StartGame();
  const uint32_t before = m_game->GetReleaseDelay();
  EXPECT_EQ(before, 180000u);
  ASSERT_TRUE(RunUntilPlaying());
  const Game7Node::LevelSettings& level = m_game->CurrentLevel();
  EXPECT_GE(m_game->GetReleaseDelay(), static_cast<uint32_t>(level.m_minReleaseTime));
  EXPECT_LT(m_game->GetReleaseDelay(), static_cast<uint32_t>(level.m_maxReleaseTime));
  EXPECT_GE(m_game->GetAnimateDelay(), 200u);
  EXPECT_LT(m_game->GetAnimateDelay(), 700u);
  EXPECT_EQ(m_game->GetChatterDelay(), 3500u);
  // Every restart of the release timer draws from the interval again.
  for (int i = 0; i < 20; ++i) {
    // After each Frame(500) the release delay is drawn again from the interval. The chatter delay
    // stays within [3500, 5000) ms.
    Frame(500);
    EXPECT_GE(m_game->GetReleaseDelay(), static_cast<uint32_t>(level.m_minReleaseTime));
    EXPECT_LT(m_game->GetReleaseDelay(), static_cast<uint32_t>(level.m_maxReleaseTime));
    EXPECT_GE(m_game->GetChatterDelay(), 3500u);
    EXPECT_LT(m_game->GetChatterDelay(), 5000u);
  }
  // The chatter timer speaks the first chatter line.
  EXPECT_EQ(StartsOf("3540"), 1u);
}

// A 600 ms duration for every level gives a bar step of 600 / 6 = 100 ms. That makes six pictures,
// 0 to 5, before the level's time is up.
TEST_F(Game7, TheBarStepsThroughTheLevelAndTheVortexCrossesWhenTimeIsUp) {
  SetLevelLine("LevelDuration", AllLevels("LevelDuration", "600"));
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  SpriteObject* bar = Object("ProgressBar");
  EXPECT_EQ(bar->GetAnimationId(), 0u);
  const uint32_t start = m_game->GetLevelStartTime();
  std::vector<uint32_t> seen;
  ASSERT_TRUE(RunUntil(
      [&] {
        // A picture is only recorded when it changes, so seen lists each picture once, in order.
        if (seen.empty() || seen.back() != bar->GetAnimationId()) seen.push_back(bar->GetAnimationId());
        // The loop stops when a new level start time is set, which marks the end of the level's
        // time.
        return m_game->GetLevelStartTime() != start;
      },
      100, 10));
  // Steps of 100 ms: each picture once the elapsed steps pass it by more than one.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(StartsOf("VortexOnScreen") == 1);
  SpriteObject* vortex = Vortex();
  // The expected vortex speed is the level's combined speed less 75.
  const float speed = m_game->CurrentLevel().CombinedSpeed() - 75.0f;
  EXPECT_FLOAT_EQ(vortex->GetSpeed(), speed);
  const auto& heights = m_game->GetLevelTable()->GetVortexHeights();
  // The vortex's y must be one of the table's vortex heights.
  EXPECT_NE(std::find(heights.begin(), heights.end(), vortex->GetY()), heights.end());
  EXPECT_FLOAT_EQ(vortex->GetX(), 1000.0f);
}

// The first two misses bring the vortex back with its own comment line, and the second also resets
// the bar. From the third miss on the level restarts, and the miss count keeps growing across
// restarts.
TEST_F(Game7, TwoMissedVorticesComeBackAndTheThirdAndLaterRestartTheLevel) {
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  SpriteObject* vortex = Vortex();
  // A miss is staged by placing the vortex left of the screen, at rest, and running one frame.
  const auto miss = [&] {
    vortex->SetPosition(-100.0f, 300.0f);
    vortex->SetVelocity(0.0f, 0.0f);
    Frame();
  };
  miss();
  EXPECT_EQ(m_game->GetVortexMisses(), 1);
  EXPECT_EQ(NameOf(m_game->GetCommentLine()), "3505");
  EXPECT_FLOAT_EQ(vortex->GetX(), 1000.0f);
  EXPECT_EQ(m_game->GetState(), Game7Node::IDLE);
  miss();
  EXPECT_EQ(m_game->GetVortexMisses(), 2);
  EXPECT_EQ(NameOf(m_game->GetCommentLine()), "3454");
  EXPECT_EQ(Object("ProgressBar")->GetAnimationId(), 0u);
  miss();
  EXPECT_EQ(m_game->GetVortexMisses(), 3);
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  ASSERT_TRUE(RunUntilPlaying());
  miss();
  // Restarting the level did not reset the count, so it reaches 4.
  EXPECT_EQ(m_game->GetVortexMisses(), 4);
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  // Reaching a vortex clears the count.
  ASSERT_TRUE(RunUntilPlaying());
  SwimIntoVortex();
  EXPECT_EQ(m_game->GetVortexMisses(), 0);
}

// Outside play, in the KNOCKED_OUT, IN_VORTEX and GAME_OVER states, a vortex left of the screen is
// not counted as a miss.
TEST_F(Game7, NoVortexIsMissedOutsidePlay) {
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  SpriteObject* vortex = Vortex();
  for (const Game7Node::State state : {Game7Node::KNOCKED_OUT, Game7Node::IN_VORTEX, Game7Node::GAME_OVER}) {
    SCOPED_TRACE(state);
    m_game->SetStateForTesting(state);
    vortex->SetPosition(-100.0f, 300.0f);
    vortex->SetVelocity(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(m_game->GetVortexMisses(), 0);
  }
}

// Reaching the vortex sets the success flag and adds 50 to the score, so 120 becomes 170. It also
// plays the vortex sound once and gives the turtle animation 13.
TEST_F(Game7, ReachingTheVortexScoresMarksSuccessAndWinsWhenItsAnimationEnds) {
  Game7Entry().firstTime = 0;
  Game7Entry().level = 9;
  Game7Entry().gameValue = 9;
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  m_game->SetScoreForTesting(120);
  SwimIntoVortex();
  EXPECT_EQ(Game7Entry().gameFlag, 1);
  EXPECT_EQ(ShownScore(), 170);
  EXPECT_EQ(StartsOf("vortex"), 1u);
  EXPECT_EQ(Turtle().GetAnimationId(), 13u);
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() != Game7Node::IN_VORTEX; }));
  // Level 9 has no prize: level 10 starts at once, the score kept and now the high score.
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  // Index 9 is level 10. Both the open level word and the last played level now read 10.
  EXPECT_EQ(m_game->GetLevelIndex(), 9);
  EXPECT_EQ(Game7Entry().level, 10);
  EXPECT_EQ(Game7Entry().gameValue, 10u);
  EXPECT_EQ(ShownScore(), 170);
  EXPECT_EQ(Game7Entry().highScore, 170u);
  // A score above the old high score is saved and marked as a new result.
  EXPECT_EQ(ActivePlayerData.newResult, 1);
  EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
}

// A final score of 100 + 50 = 150 stays below the saved 500, so the high score is kept and no new
// result is marked.
TEST_F(Game7, ALowerScoreLeavesTheHighScore) {
  Game7Entry().highScore = 500;
  Game7Entry().firstTime = 0;
  Game7Entry().level = 9;
  Game7Entry().gameValue = 9;
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  m_game->SetScoreForTesting(100);
  // Level 9 has no prize: its win starts level 10 at once with the score kept.
  SwimIntoVortex();
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() != Game7Node::IN_VORTEX; }));
  ASSERT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  EXPECT_EQ(ShownScore(), 150);
  EXPECT_EQ(Game7Entry().highScore, 500u);
  EXPECT_EQ(ActivePlayerData.newResult, 0);
}

// Levels 1 to 4 each play their prize movie and set their flag, and the level after each one
// opens. The prize movie for level 5 is tested separately.
TEST_F(Game7, EachOfTheFirstFourLevelsAwardsItsPrizeMovieOnce) {
  const char* const movies[] = {"Prize_Conch", "Prize_Sanddollar", "Prize_Anchor", "Prize_Ship"};
  Game7Entry().firstTime = 0;
  Game7Entry().level = 1;
  StartGame();
  for (int32_t index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    // Each case revisits at the level just opened by the win before it.
    Game7Entry().gameValue = static_cast<uint32_t>(index + 1);
    Revisit();
    WinCurrentLevel();
    EXPECT_EQ(m_game->GetState(), Game7Node::PLAYING_MOVIE);
    EXPECT_STREQ(MoviePlayer::Instance().GetName(), movies[index]);
    EXPECT_EQ(Game7Entry().levelFlags[index], 1);
    EXPECT_EQ(m_game->GetLevelIndex(), index + 1);
    EXPECT_EQ(Game7Entry().level, index + 2);
    ASSERT_TRUE(RunUntilNoMovie());
    EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
    EXPECT_EQ(Banner()->GetLevel(), index + 2);
    EXPECT_FALSE(m_game->IsFinalMoviePending());
  }
  // Again: no movie, straight on.
  Game7Entry().gameValue = 2;
  Revisit();
  WinCurrentLevel();
  EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  EXPECT_EQ(m_game->GetLevelIndex(), 2);
  EXPECT_EQ(Game7Entry().level, 5);
}

TEST_F(Game7, TheFifthPrizeIsFollowedByTheClosingMovieTwoLinesAndLevelSix) {
  Game7Entry().firstTime = 0;
  Game7Entry().level = 5;
  Game7Entry().gameValue = 5;
  StartGame();
  WinCurrentLevel();
  EXPECT_STREQ(MoviePlayer::Instance().GetName(), "Prize_Pearl");
  EXPECT_TRUE(m_game->IsFinalMoviePending());
  ASSERT_TRUE(RunUntil([] { return std::string(MoviePlayer::Instance().GetName()) == "TurtleFMV"; }));
  EXPECT_TRUE(m_game->IsAfterFinalMovie());
  ASSERT_TRUE(RunUntilNoMovie());
  EXPECT_EQ(StartsOf("6000"), 1u);
  EXPECT_EQ(m_game->GetState(), Game7Node::PLAYING_MOVIE);
  ASSERT_TRUE(RunUntil([&] { return StartsOf("6001") == 1; }));
  EXPECT_EQ(m_game->GetState(), Game7Node::PLAYING_MOVIE);
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game7Node::START_LEVEL; }));
  EXPECT_EQ(Banner()->GetLevel(), 6);
  EXPECT_EQ(Game7Entry().level, 6);
  EXPECT_EQ(Game7Entry().levelFlags[4], 1);

  // Won again: no movie, level 6 at once.
  Game7Entry().gameValue = 5;
  Revisit();
  WinCurrentLevel();
  EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  EXPECT_EQ(Banner()->GetLevel(), 6);
}

// Whether a prize movie, the closing movie or either line is missing, the run still reaches level
// 6 within 600 steps. It ends with both movie flags cleared and nothing playing.
TEST_F(Game7, MissingMoviesAndLinesNeitherRepeatNorHang) {
  struct Case {
    const char* removedMovie;
    bool removeFinal;
    const char* removedLine;
  };
  const Case cases[] = {
      {"Prize_Pearl", false, nullptr}, {nullptr, true, nullptr}, {"Prize_Pearl", true, nullptr},
      {nullptr, false, "6000"},        {nullptr, true, "6001"},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.removedMovie ? c.removedMovie : "-") + (c.removeFinal ? " TurtleFMV" : "") +
                 (c.removedLine ? c.removedLine : ""));
    // Each case starts from a default entry at level 5.
    Game7Entry() = GameProgress();
    Game7Entry().firstTime = 0;
    Game7Entry().level = 5;
    Game7Entry().gameValue = 5;
    Revisit();
    // Unreadable files stand for missing ones: the player cannot tell them apart.
    if (c.removedMovie) m_stage.AddFile(std::string(c.removedMovie) + ".bik", "not a movie");
    if (c.removeFinal) m_stage.AddFile("TurtleFMV.bik", "not a movie");
    if (c.removedLine) m_stage.AddFile(std::string(c.removedLine) + ".wav", "not a wave");
    WinCurrentLevel();
    ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game7Node::START_LEVEL; }, 600));
    EXPECT_EQ(Banner()->GetLevel(), 6);
    EXPECT_EQ(Game7Entry().levelFlags[4], 1);
    EXPECT_EQ(Game7Entry().level, 6);
    EXPECT_FALSE(m_game->IsFinalMoviePending());
    EXPECT_FALSE(m_game->IsAfterFinalMovie());
    EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
    // Nothing starts over on its own afterwards.
    Frames(50);
    EXPECT_EQ(Banner()->GetLevel(), 6);
    // Valid movies and lines are restored, so the next case removes only its own file.
    for (const char* name : {"Prize_Pearl.bik", "TurtleFMV.bik"})
      m_stage.AddFile(name, test::ReadFile("movie.tmp"));
    for (const char* name : {"6000", "6001"}) m_stage.AddWave(name, test::Tone(300));
  }
}

// Winning the last level replays level 20 and never moves past it. The level word and gameValue
// stay at 20.
TEST_F(Game7, WinningLevelTwentyStartsItAgain) {
  Game7Entry().firstTime = 0;
  Game7Entry().level = 20;
  Game7Entry().gameValue = 20;
  StartGame();
  WinCurrentLevel();
  EXPECT_EQ(m_game->GetLevelIndex(), 19);
  EXPECT_EQ(m_game->GetState(), Game7Node::START_LEVEL);
  EXPECT_EQ(Game7Entry().level, 20);
  EXPECT_EQ(Game7Entry().gameValue, 20u);
}

// The exit button ends the game at once. The node then hands over to another node, and the log
// must show node 6 being activated.
TEST_F(Game7, TheExitButtonHoldsTheTurtleStillAndLeavesForTheHub) {
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  m_game->OnObjectClicked(m_game->FindObject("exit1"));
  EXPECT_TRUE(m_game->IsLeaving());
  EXPECT_EQ(m_game->GetState(), Game7Node::GAME_OVER);
  // The log is cleared so only entries made after the exit are searched.
  test::NodeLog().clear();
  ASSERT_TRUE(RunUntil([] {
    return NodeManager::Instance().GetCurrentNode() &&
           !dynamic_cast<Game7Node*>(NodeManager::Instance().GetCurrentNode());
  }));
  // The pointer is dropped once the node is no longer the current one.
  m_game = nullptr;
  EXPECT_NE(std::find(test::NodeLog().begin(), test::NodeLog().end(), "activate 6"), test::NodeLog().end());
}

// With the game over, a moving turtle is stopped with animation 0 and the exit button is disabled.
// Over 100 frames the level start time does not change.
TEST_F(Game7, OverTheTurtleIsHeldStillAndTheExitButtonDisabled) {
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  Turtle().MoveToward(600.0f, 300.0f, 200.0f);
  Turtle().SetAnimation(4, 0);
  m_game->SetStateForTesting(Game7Node::GAME_OVER);
  Frame();
  EXPECT_EQ(Turtle().GetSpeed(), 0.0f);
  EXPECT_EQ(Turtle().GetAnimationId(), 0u);
  EXPECT_FALSE(dynamic_cast<GameButton*>(m_game->FindObject("exit1"))->IsEnabled());
  // No timer runs: the level never times out.
  const uint32_t start = m_game->GetLevelStartTime();
  Frames(100);
  EXPECT_EQ(m_game->GetLevelStartTime(), start);
}

// ---------------------------------------------------------------------------------------------
// Bad content

TEST_F(Game7, WithoutLevelDataTheGameEndsNamingIt) {
  // Removing the level data makes startup fail with a message naming the missing text file.
  RemoveTextFile(Game7Node::kLevelDataName);
  EXPECT_EQ(StartThrowing(), "Text data 'RuduraZizuru2Data' missing\n");
}

// Runs once for each object the room must hold.
class Game7RequiredObject : public test::Game7Stage, public testing::WithParamInterface<const char*> {};

// A missing object makes startup fail with a message naming the object and the room data.
TEST_P(Game7RequiredObject, MissingEndsTheGameNamingIt) {
  RemoveObject(GetParam());
  EXPECT_EQ(StartThrowing(),
            std::string("Object '") + GetParam() + "' missing from 'GAME7_RuduraZizuru_sdl'\n");
}

INSTANTIATE_TEST_SUITE_P(All, Game7RequiredObject,
                         testing::Values("Vortex", "livesMeter", "ProgressBar", "exit1", "banner", "help",
                                         "NavBar", "Sliderleft", "Sliderright", "SliderOnesNum",
                                         "SliderTensNum", "PointsOnesNum", "PointsTensNum",
                                         "PointsHundredsNum", "PointsThousandsNum", "PointsTenThousandsNum",
                                         "introBragoHead", "introZelkaTalkie", "introTovinHead"));

// Runs once for each object that must be of a set class.
class Game7ObjectOfAnotherClass : public test::Game7Stage, public testing::WithParamInterface<const char*> {};

TEST_P(Game7ObjectOfAnotherClass, EndsTheGameNamingIt) {
  // Changing the object's class to ambient makes startup fail with a message naming the object.
  ReplaceObjectClass(GetParam(), "ambient");
  EXPECT_EQ(StartThrowing(),
            std::string("Object '") + GetParam() + "' of 'GAME7_RuduraZizuru_sdl' is of another class\n");
}

INSTANTIATE_TEST_SUITE_P(All, Game7ObjectOfAnotherClass, testing::Values("Sliderright", "exit1", "banner"));

TEST_F(Game7, WithoutTheTurtlesSpriteTheGameEndsNamingIt) {
  // Removing the turtle's sprite makes startup fail with a message naming the sprite.
  RemoveSprite("BragoTurtle");
  EXPECT_EQ(StartThrowing(), "Failed to load sprite 'BragoTurtle'\n");
}

TEST_F(Game7, LevelsBreakingTheLimitsPlayOnWithoutDividingByZero) {
  // Empty lines give every level a duration and release interval of 0. From the table tests, that
  // gives a release delay of 0 and a bar step of 1 ms.
  for (const char* key : {"LevelDuration", "MinReleaseTime", "MaxReleaseTime"}) SetLevelLine(key, "");
  StartGame();
  ASSERT_TRUE(RunUntilPlaying());
  EXPECT_EQ(m_game->GetReleaseDelay(), 0u);
  // The level ends at once and its vortex crosses; the bar's step is 1 ms.
  Frames(20);
  // With a duration of 0 the level ends at once, so the vortex crosses within twenty frames.
  EXPECT_GE(StartsOf("VortexOnScreen"), 1u);
  EXPECT_EQ(m_game->GetLevelTable()->Level(0).BarStep(), 1u);
}

// A start position line in the room data does not reach the level table. The level data's own line
// is empty, so the turtle starts at x 0.
TEST_F(Game7, LevelKeysInTheRoomDataAreIgnored) {
  SetLevelLine("StartPositionX", "");
  for (auto& file : m_content.m_textFiles) {
    if (file.m_name == "GAME7_roomdata") file.m_lines.push_back("StartPositionX = 555");
  }
  StartGame();
  EXPECT_FLOAT_EQ(Turtle().GetX(), 0.0f);
}

}  // namespace
