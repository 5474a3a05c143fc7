// The submarine ball game played on the generated content: goals with their points, lines and the
// success byte, the last goal's high score and the bonus of the chances left, the prizes and the
// one-time movie with its lines, misses and the game over, the shark's growls and the room's creaks,
// a ball out of the room, jellyfish points, the fish's catch, throw and bounce, the hurry before the
// aim time, the level arrows, and the exit dialog that saves the game's progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Game5Stage.h"
#include "fixture-content/SpriteContent.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveGameManager.h"
#include "game5/GM5Actor.h"
#include "game5/GM5Ball.h"
#include "game5/GM5GarmoDoors.h"
#include "game5/GM5JellyFish.h"
#include "platform/win/user/Messages.h"
#include "support/SdlMouse.h"

namespace {

using Names = std::vector<std::string>;

constexpr Qel::Point2 kDoorCentres[3] = {{173, 149}, {411, 72}, {649, 145}};

class Play : public test::Game5Stage {
protected:
  // Starts at the level given, past its banner.
  void StartAt(int32_t level) {
    Entry().gameValue = static_cast<uint32_t>(level);
    StartGame();
    SkipIntroduction();
  }

  // Once the shark shows at its door, the ball flying into it.
  void ScoreGoal() {
    const Game5Node::GM5GarmoDoors& doors = m_game->GetDoorsForTesting();
    ASSERT_TRUE(FramesUntil([&] { return doors.IsSharkShowing() && test::IsShownObject(Shark()); }, 1000));
    const Qel::Point2 door = kDoorCentres[doors.GetDoor()];
    Fly(door.X(), door.Y(), 270);
    Step();
  }

  // Frames while the effects change, noting each one that starts.
  Names EffectsUntil(const std::function<bool()>& done, int limit = 1000) {
    Names effects;
    for (int i = 0; i < limit && !done(); ++i) {
      const size_t mark = Mark();
      Frame();
      for (size_t n = EffectsStartedSince(mark); n > 0; --n) effects.push_back(Effect());
    }
    return effects;
  }

  // The growls and creaks that started since the log was last cleared.
  struct SharkSounds {
    int growls = 0;
    int creaks = 0;
  };
  SharkSounds Heard() const {
    SharkSounds heard;
    for (const std::string& started : Started()) {
      if (started.rfind("Garmo_growl0", 0) == 0) ++heard.growls;
      if (started.rfind("sub_creak", 0) == 0) ++heard.creaks;
    }
    return heard;
  }
};

TEST_F(Play, GoalsScoreFiftyWithALineAndTheLastGoalTakesTheHighScoreBeforeTheBonus) {
  Entry().highScore = 120;
  StartAt(1);
  EXPECT_EQ(Entry().gameFlag, 0);
  ScoreGoal();
  EXPECT_EQ(Score(), 50);
  EXPECT_EQ(ScoreShown(), "---50");
  EXPECT_EQ(Entry().gameFlag, 1);
  EXPECT_EQ(State(), Game5Node::kBallLoaded);
  EXPECT_FALSE(m_game->GetBallForTesting().IsSpriteVisible());
  EXPECT_EQ(GoalsLeftShown(), 2);
  const std::set<uint32_t> encourage = {2549, 2550, 2551, 2552, 2553, 2554, 2555,
                                        2556, 2557, 2558, 2601, 2602, 2603};
  EXPECT_EQ(encourage.count(LastLine()), 1u) << LastLine();
  EXPECT_EQ(Effect(), "ball_load");
  ScoreGoal();
  EXPECT_EQ(Entry().highScore, 120u);
  EXPECT_EQ(ActivePlayerData.newResult, 0);
  ScoreGoal();
  EXPECT_EQ(Score(), 150);
  EXPECT_EQ(Entry().highScore, 150u);
  EXPECT_EQ(ActivePlayerData.newResult, 1);
  EXPECT_EQ(State(), Game5Node::kBonus);

  // Fifty points and a bell per chance left, then the happy movie; none is there, so the prize
  // follows (none either) and the next level starts.
  const Names effects = EffectsUntil([&] { return State() != Game5Node::kBonus; });
  EXPECT_EQ(effects, (Names{"bell", "bell", "bell"}));
  EXPECT_EQ(Score(), 300);
  EXPECT_EQ(ScoreShown(), "--300");
  EXPECT_EQ(Entry().highScore, 150u);
  EXPECT_EQ(m_movies->names, (Names{"Sub_Movie_Happy", "Prize_Conch"}));
  EXPECT_EQ(Entry().levelFlags[0], 1);
  EXPECT_EQ(LevelShown(), 2);
  EXPECT_EQ(Entry().level, 2);
  EXPECT_EQ(Entry().gameValue, 2u);
  EXPECT_EQ(State(), Game5Node::kLevelStart);
}

struct WinCase {
  int32_t level;
  bool prizeShown;
  Names movies;
  int32_t next;
  int32_t levelWord;
};

void PrintTo(const WinCase& c, std::ostream* out) {
  *out << "level " << c.level << (c.prizeShown ? " again" : " first");
}

class Wins : public Play, public testing::WithParamInterface<WinCase> {};

TEST_P(Wins, AWonLevelShowsItsPrizeOnceAndGoesOn) {
  const WinCase c = GetParam();
  Entry().level = c.level;
  if (c.prizeShown) Entry().levelFlags[std::min(c.level, 5) - 1] = 1;
  StartAt(c.level);
  for (int32_t goal = GoalsLeftShown(); goal > 0; --goal) ScoreGoal();
  ASSERT_EQ(State(), Game5Node::kBonus);
  ASSERT_TRUE(
      FramesUntil([&] { return LevelShown() != c.level || State() == Game5Node::kLevelStart; }, 1500));
  // The one-time movie's lines come before the next level.
  ASSERT_TRUE(FramesUntil([&] { return State() == Game5Node::kLevelStart; }, 1500));
  EXPECT_EQ(m_movies->names, c.movies);
  EXPECT_EQ(LevelShown(), c.next);
  EXPECT_EQ(Entry().level, c.levelWord);
  if (c.level <= 4) {
    EXPECT_EQ(Entry().levelFlags[c.level - 1], 1);
  }
  if (c.level == 5) {
    EXPECT_EQ(Entry().levelFlags[4], 1);
    EXPECT_FALSE(m_game->IsFmvPendingForTesting());
    const Names lines = NodeLinesSince(0);
    const bool spoke = std::find(lines.begin(), lines.end(), "6000") != lines.end() &&
                       std::find(lines.begin(), lines.end(), "6001") != lines.end();
    EXPECT_EQ(spoke, !c.prizeShown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prizes, Wins,
    testing::Values(WinCase{1, false, {"Sub_Movie_Happy", "Prize_Conch"}, 2, 2},
                    WinCase{1, true, {"Sub_Movie_Happy"}, 2, 2},
                    WinCase{4, false, {"Sub_Movie_Happy", "Prize_Ship"}, 5, 5},
                    WinCase{5, false, {"Sub_Movie_Happy", "Prize_Pearl", "SubGameFMV"}, 6, 6},
                    WinCase{5, true, {"Sub_Movie_Happy"}, 6, 6}, WinCase{6, false, {"Sub_Movie_Happy"}, 7, 7},
                    WinCase{20, false, {"Sub_Movie_Happy"}, 20, 20}));

TEST_F(Play, MissesCostChancesWithTheirLinesAndTheLastEndsTheGameAtTheSameLevel) {
  Entry().highScore = 10;
  StartAt(3);
  ScoreGoal();
  ASSERT_EQ(Score(), 50);
  const std::set<uint32_t> lost = {2604, 2605, 2606, 2607, 2608, 2609, 2610, 2611, 2613, 2614, 2615, 2616};

  Fly(400, 620, 90);
  Step();
  EXPECT_EQ(Effect(), "ball_load");
  EXPECT_EQ(ChancesShown(), 2);
  EXPECT_EQ(lost.count(LastLine()), 1u) << LastLine();
  EXPECT_EQ(State(), Game5Node::kBallLoaded);
  EXPECT_EQ(ChanceIcon(2)->GetAnimationId(), 1u);
  EXPECT_EQ(ChanceIcon(1)->GetAnimationId(), 0u);

  // Below y 610 is a miss whatever the shark does: it is still away after the goal.
  ASSERT_FALSE(m_game->GetDoorsForTesting().IsSharkShowing());
  Fly(400, 611, 90);
  Step();
  EXPECT_EQ(ChancesShown(), 1);
  const uint32_t last = LastLine();
  EXPECT_TRUE(last == 2541 || last == 2542) << last;
  EXPECT_EQ(ChanceIcon(1)->GetAnimationId(), 1u);

  Fly(400, 620, 90);
  Step();
  EXPECT_EQ(m_movies->names, (Names{"Sub_Movie_Angry"}));
  EXPECT_EQ(Entry().highScore, 50u);
  EXPECT_EQ(ActivePlayerData.newResult, 1);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(ScoreShown(), "----0");
  EXPECT_EQ(LevelShown(), 3);
  EXPECT_EQ(ChancesShown(), 3);
  EXPECT_EQ(State(), Game5Node::kLevelStart);
}

TEST_F(Play, TheSharkGrowlsAndTheRoomCreaksAsItLeavesItsDoorAndAtAGoalAndALostChanceOnlyGrowls) {
  StartAt(3);
  const Game5Node::GM5GarmoDoors& doors = m_game->GetDoorsForTesting();
  const struct {
    const char* what;
    std::function<void()> run;
    int growls, creaks;
  } cases[] = {
      {"its move time passed",
       [&] {
         const int32_t door = doors.GetDoor();
         const int32_t moveAt = doors.GetMoveAt();
         ASSERT_TRUE(FramesUntil([&] { return doors.GetDoor() != door; }, 400, 40));
         EXPECT_GE(static_cast<int32_t>(GameClock::Instance().GetTime()), moveAt);
       },
       1, 1},
      {"nothing due", [&] { Step(); }, 0, 0},
      {"a goal", [&] { ScoreGoal(); }, 1, 1},
      {"a lost chance",
       [&] {
         Fly(400, 620, 90);
         Step();
         EXPECT_EQ(ChancesShown(), 2);
       },
       1, 0},
      {"the last chance but one",
       [&] {
         Fly(400, 620, 90);
         Step();
         EXPECT_EQ(ChancesShown(), 1);
       },
       1, 0},
      // The game over stops the room's sounds for the movie.
      {"the game over",
       [&] {
         Fly(400, 620, 90);
         Step();
         EXPECT_EQ(m_movies->names, (Names{"Sub_Movie_Angry"}));
       },
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_sounds.entries.clear();
    c.run();
    const SharkSounds heard = Heard();
    EXPECT_EQ(heard.growls, c.growls);
    EXPECT_EQ(heard.creaks, c.creaks);
  }
}

TEST_F(Play, ABallOutOfTheRoomIsLoadedAgainAtNoCost) {
  StartAt(1);
  for (const Qel::Point2 out : {Qel::Point2(-41, 300), Qel::Point2(841, 300), Qel::Point2(400, -41)}) {
    Fly(out.X(), out.Y(), 0);
    Step();
    EXPECT_EQ(State(), Game5Node::kBallLoaded);
    EXPECT_EQ(ChancesShown(), 3);
  }
  // A ball on the floor while the shark is away after a goal is a miss only below y 610.
  ScoreGoal();
  ASSERT_FALSE(m_game->GetDoorsForTesting().IsSharkShowing());
  Fly(400, 600, 270);
  Step();
  EXPECT_EQ(State(), Game5Node::kInFlight);
  EXPECT_EQ(ChancesShown(), 3);
}

TEST_F(Play, AJellyfishHitScoresTenOnceAndTurnsTheBall) {
  StartAt(1);
  // The first jellyfish whose circle the other's leaves clear below it: only that one is hit.
  const Game5Node::GM5JellyFish* jellies[2] = {&m_game->GetJellyfishForTesting(0),
                                               &m_game->GetJellyfishForTesting(1)};
  const auto clear = [&](int k) {
    const Qel::Point2 c = jellies[k]->GetCircle().GetCenter();
    for (int dy = 0; dy <= 62; ++dy) {
      if (jellies[1 - k]->GetCircle().Contains({c.X(), c.Y() + dy})) return false;
    }
    return true;
  };
  const int k = clear(0) ? 0 : 1;
  ASSERT_TRUE(clear(k));
  const Game5Node::GM5JellyFish& jelly = *jellies[k];
  const Qel::Point2 centre = jelly.GetCircle().GetCenter();
  // From outside the circle into it: one hit. The step outside leaves the point before there.
  Fly(centre.X(), centre.Y() + 60, 270);
  Step();
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(m_game->GetBallForTesting().GetPrevX(), centre.X());
  EXPECT_EQ(m_game->GetBallForTesting().GetPrevY(), centre.Y() + 60);
  Fly(jelly.GetCircle().GetCenter().X(), jelly.GetCircle().GetCenter().Y() + 5, 270);
  Step();
  EXPECT_EQ(Score(), 10);
  EXPECT_EQ(Effect(), "ball_hit_jelly_01");
  EXPECT_EQ(ScoreShown(), "---10");
  EXPECT_NE(m_game->GetBallForTesting().GetPath().GetHeading(), 270);
  const uint32_t hit = jelly.GetSprite()->GetAnimationId();
  EXPECT_GE(hit, 4u);
  EXPECT_LE(hit, 9u);
  // Still inside: no second hit.
  Fly(jelly.GetCircle().GetCenter().X(), jelly.GetCircle().GetCenter().Y() + 4, 270);
  Step();
  EXPECT_EQ(Score(), 10);
}

// The fish's bounce sends the ball up whatever the circle gives: 1..90 become 348, 91..191 become 192.
TEST_F(Play, TheFishBouncesTheBallUpAndOutOfItsCircle) {
  StartAt(1);
  test::MoveMouse(352, 450);
  Frame();
  Step();
  const Game5Node::GM5Actor& fish = m_game->GetPlayerForTesting();
  ASSERT_EQ(fish.GetArc().GetX(), 352);
  const Qel::Point2 centre = fish.GetCircle().GetCenter();
  const struct {
    int32_t dx;
    int32_t heading;
  } cases[] = {{-70, 192}, {70, 348}, {0, 270}, {-30, 226}};
  for (const auto& c : cases) {
    SCOPED_TRACE("dx " + std::to_string(c.dx));
    Fly(centre.X() + c.dx, centre.Y() - 30, 90, true);
    Step();
    EXPECT_EQ(m_game->GetBallForTesting().GetPath().GetHeading(), c.heading);
    EXPECT_EQ(Effect(), "ball_01");
    EXPECT_EQ(fish.GetPose(), fish.GetFacing() == Game5Node::GM5Actor::kFacingLeft ? 20 : 21);
    const Qel::Point2 ball = m_game->GetBallForTesting().GetPoint();
    EXPECT_LT(ball.Y(), centre.Y() - 2);
    EXPECT_FALSE(fish.GetCircle().Contains(ball));
    EXPECT_EQ(State(), Game5Node::kInFlight);
    EXPECT_EQ(ChancesShown(), 3);
  }
}

TEST_F(Play, TheButtonHeldCatchesTheFlyingBallOnlyAndItsReleaseThrowsAtTheNextLoop) {
  StartAt(1);
  test::MoveMouse(352, 450);
  Frame();
  Step();
  const Game5Node::GM5Actor& fish = m_game->GetPlayerForTesting();
  const Qel::Point2 centre = fish.GetCircle().GetCenter();
  // Not while the ball waits in the pipe.
  m_game->PlaceBallForTesting({centre.X(), centre.Y() - 20}, 90, Game5Node::kBallLoaded, true);
  Button(true, 352, 450);
  ASSERT_TRUE(fish.IsButtonHeld());
  Step();
  EXPECT_FALSE(fish.IsBallHeld());
  EXPECT_EQ(State(), Game5Node::kBallLoaded);

  // Placing the ball loads it afresh, which lets go of the button: it is pressed again.
  Fly(centre.X(), centre.Y() - 20, 90);
  m_app.PostMouseEvent(plat::win::WM_LBUTTONUP, 352, 450);
  m_app.PostMouseEvent(plat::win::WM_LBUTTONDOWN, 352, 450);
  Step();
  EXPECT_TRUE(fish.IsBallHeld());
  EXPECT_EQ(State(), Game5Node::kCaught);
  EXPECT_FALSE(m_game->GetBallForTesting().IsSpriteVisible());
  EXPECT_EQ(Effect(), "ball_01");

  Button(false, 352, 450);
  EXPECT_TRUE(fish.GetPose() == 4 || fish.GetPose() == 5);
  ASSERT_TRUE(FramesUntil([&] { return State() == Game5Node::kInFlight; }, 100));
  EXPECT_FALSE(fish.IsBallHeld());
  EXPECT_TRUE(m_game->GetBallForTesting().IsSpriteVisible());
  EXPECT_EQ(m_game->GetBallForTesting().GetPath().GetHeading(), 270);
}

// The room's picture carries one aim mark for each door, in the open door's colour: wherever along it the
// pointer stands, the fish, come from the pipe on the right, throws into that door. The jellyfish are
// parked out of the room so that each flight is the throw's alone; a ball in a door leaves the room
// before the door counts it, so no goal ends the level between the throws.
TEST_F(Play, FromAnywhereAlongADoorsAimMarkTheFishThrowsIntoThatDoor) {
  constexpr const char* kDoorSprites[3] = {"FF_left_door", "FF_midl_door", "FF_rght_door"};
  constexpr int kDoorOpen = 2;  // the door's animation with the shark in it
  const fixture::DatabaseSpec game5 = fixture::Game5Database();
  const auto room = std::find_if(game5.m_sprites.begin(), game5.m_sprites.end(),
                                 [](const fixture::SpriteSpec& s) { return s.m_name == "FF_Background"; });
  ASSERT_NE(room, game5.m_sprites.end());
  const std::vector<fixture::InsetSpec>& marks = room->m_animations[0].m_insets;

  StartAt(1);
  for (int32_t i = 0; i < Game5Node::LevelFor(1).jellyfish; ++i)
    m_game->GetJellyfishForTesting(i).SetCourseForTesting(-300, 180, 0.0f, -400, -200);
  const Game5Node::GM5Actor& fish = m_game->GetPlayerForTesting();
  const Game5Node::GM5GarmoDoors& doors = m_game->GetDoorsForTesting();
  for (int32_t door = 0; door < 3; ++door) {
    const uint32_t colour = fixture::AnimationColour(kDoorSprites[door], kDoorOpen);
    const auto mark = std::find_if(marks.begin(), marks.end(),
                                   [&](const fixture::InsetSpec& inset) { return inset.m_colour == colour; });
    ASSERT_NE(mark, marks.end()) << kDoorSprites[door];
    // Clear of the side frames; above the fish wherever it stands along the mark, so above the bar.
    EXPECT_GE(mark->m_x, 36);
    EXPECT_LE(mark->m_x + mark->m_width, 764);
    for (const int32_t x : {mark->m_x, mark->m_x + mark->m_width / 2, mark->m_x + mark->m_width - 1}) {
      SCOPED_TRACE(std::string(kDoorSprites[door]) + " from x " + std::to_string(x));
      TakeBall();
      test::MoveMouse(x, 450);
      ASSERT_TRUE(FramesUntil([&] { return fish.GetArc().GetX() == x && fish.GetPose() == 0; }));
      EXPECT_LT(mark->m_y + mark->m_height, fish.GetArc().GetY());
      Button(true, x, 450);
      Button(false, x, 450);
      ASSERT_TRUE(FramesUntil([&] { return State() == Game5Node::kInFlight; }, 100));
      int32_t reached = -1;
      for (int step = 0; step < 400 && State() == Game5Node::kInFlight && reached < 0; ++step) {
        const int32_t rect = doors.FindRect(m_game->GetBallForTesting().GetPoint());
        if (rect >= 0 && rect < Game5Node::GM5GarmoDoors::kDoorCount) reached = rect;
        if (reached < 0) Step();
      }
      EXPECT_EQ(reached, door);
      EXPECT_EQ(Score(), 0) << "the ball met a jellyfish";
      Fly(400, 700, 90);
      Step();
      ASSERT_EQ(State(), Game5Node::kBallLoaded);
    }
  }
}

TEST_F(Play, TheFishHurriesThreeSecondsBeforeTheAimTimeAndThrowsByItselfAtIt) {
  StartAt(15);
  const Game5Node::GM5Actor& fish = m_game->GetPlayerForTesting();
  TakeBall();
  ASSERT_TRUE(fish.IsBallHeld());
  Step();
  const int32_t deadline = m_game->GetAimDeadlineForTesting();
  ASSERT_NE(deadline, -1);
  const auto now = [] { return static_cast<int32_t>(GameClock::Instance().GetTime()); };
  bool hurried = false;
  while (now() < deadline - 3000) {
    Frame(50);
    hurried = hurried || fish.GetPose() == 22 || fish.GetPose() == 23;
  }
  EXPECT_FALSE(hurried);
  ASSERT_TRUE(FramesUntil([&] { return fish.GetPose() == 22 || fish.GetPose() == 23; }, 100));
  EXPECT_LE(now(), deadline - 3000 + 600);
  EXPECT_EQ(m_game->GetAimWarningForTesting(), deadline + 20000);
  EXPECT_EQ(State(), Game5Node::kAiming);
  ASSERT_TRUE(FramesUntil([&] { return State() == Game5Node::kInFlight; }, 600));
  EXPECT_GE(now(), deadline);
  EXPECT_TRUE(m_game->GetBallForTesting().IsSpriteVisible());
}

struct ArrowCase {
  int32_t level;
  int32_t reached;
  bool backShown, backEnabled, forwardShown, forwardEnabled;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
  *out << "level " << c.level << " of " << c.reached;
}

class Arrows : public Play, public testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, TheLevelArrowsShowByLevelAndTheLevelReached) {
  const ArrowCase c = GetParam();
  Entry().level = c.reached;
  StartAt(c.level);
  EXPECT_EQ(LevelShown(), c.level);
  EXPECT_EQ(test::IsShownObject(BackArrow()), c.backShown);
  EXPECT_EQ(BackArrow()->IsEnabled(), c.backEnabled);
  EXPECT_EQ(test::IsShownObject(ForwardArrow()), c.forwardShown);
  EXPECT_EQ(ForwardArrow()->IsEnabled(), c.forwardEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Arrows,
    testing::Values(ArrowCase{1, 1, false, false, true, false}, ArrowCase{1, 4, false, false, true, true},
                    ArrowCase{3, 4, true, true, true, true}, ArrowCase{4, 4, true, true, true, false},
                    ArrowCase{19, 20, true, true, true, true}, ArrowCase{20, 20, true, true, false, false}));

TEST_F(Play, TheLevelArrowsTakeClicksUpToTheLevelReachedAndRestAfterEach) {
  Entry().level = 4;
  StartAt(3);
  ScoreGoal();
  ASSERT_EQ(Score(), 50);
  ClickOn(BackArrow());
  EXPECT_EQ(LevelShown(), 2);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(ScoreShown(), "----0");
  EXPECT_FALSE(m_game->AreArrowsEnabledForTesting());
  // Both arrows rest for 300 ms.
  ClickOn(ForwardArrow());
  EXPECT_EQ(LevelShown(), 2);
  Frames(27);
  EXPECT_FALSE(m_game->AreArrowsEnabledForTesting());
  ASSERT_TRUE(FramesUntil([&] { return m_game->AreArrowsEnabledForTesting(); }, 5));
  ClickOn(ForwardArrow());
  EXPECT_EQ(LevelShown(), 3);
  ASSERT_TRUE(FramesUntil([&] { return m_game->AreArrowsEnabledForTesting(); }, 40));
  ClickOn(ForwardArrow());
  EXPECT_EQ(LevelShown(), 4);
  // Not beyond the level reached: the forward arrow, disabled there, takes no click, so the arrows do
  // not rest either.
  ASSERT_TRUE(FramesUntil([&] { return m_game->AreArrowsEnabledForTesting(); }, 40));
  ClickOn(ForwardArrow());
  EXPECT_EQ(LevelShown(), 4);
  EXPECT_EQ(Entry().gameValue, 4u);
  EXPECT_TRUE(m_game->AreArrowsEnabledForTesting());
}

TEST_F(Play, AnArrowDuringTheIntroductionEndsItAndStartsTheLevel) {
  Entry().level = 3;
  Entry().gameValue = 2;
  StartGame();
  ASSERT_EQ(State(), Game5Node::kIntro);
  ClickOn(BackArrow());
  EXPECT_EQ(LevelShown(), 1);
  EXPECT_EQ(State(), Game5Node::kLevelStart);
  EXPECT_FALSE(test::IsShownObject(Zelka()));
  EXPECT_TRUE(test::IsShownObject(Shark()));
  // The entrance's end no longer starts anything: no line of the introduction.
  Frames(60);
  EXPECT_EQ(LinesSince(0), Names{});
}

TEST_F(Play, TheExitArrowLeavesForTheHubAndHelpNarratesThreeLines) {
  StartAt(1);
  ClickOn(HelpButton());
  EXPECT_TRUE(m_game->IsHelpScreenOpen());
  EXPECT_EQ(m_game->GetNarrationLineNumber(), 2480);
  EXPECT_EQ(m_game->GetQueuedHelpLineCount(), 2u);
  m_game->CloseHelpScreen();
  ClickOn(ExitArrow());
  EXPECT_TRUE(m_game->IsChangePending());
  EXPECT_EQ(m_game->GetPendingNodeId(), kNodeHub);
  ASSERT_TRUE(FramesUntil([&] { return NodeManager::Instance().GetCurrentNode() != m_game; }, 10));
  m_game = nullptr;
  EXPECT_EQ(Entry().gameValue, 1u);
}

// Escape, once the room's first frames are over, opens the exit dialog over the paused game; yes saves
// the game's entry as the won level left it, and the closing line's end quits.
TEST_F(Play, EscapeOpensTheExitDialogAndYesSavesTheGamesProgressBeforeTheClosingLineQuits) {
  Entry().firstTime = 1;
  Entry().highScore = 20;
  StartAt(1);
  SaveGameManager::Instance().SetCurrentSlot(0);
  for (int32_t goal = 0; goal < 3; ++goal) ScoreGoal();
  ASSERT_TRUE(FramesUntil([&] { return LevelShown() == 2; }, 1500));
  ASSERT_FALSE(m_game->IsFirstFrames());

  m_app.PostCharEvent(GameNode::kEscape);
  Frame();
  ASSERT_TRUE(m_game->IsExitDialogOpen());
  EXPECT_TRUE(m_app.IsPaused());
  EXPECT_FALSE(std::filesystem::exists("SaveGame0.sav"));
  Frame();
  MoveTo(kOverYesX, kOverButtonY);
  Click(kOverYesX, kOverButtonY);
  Frame();
  EXPECT_FALSE(m_game->IsExitDialogOpen());

  const std::string saved = test::ReadFile("SaveGame0.sav");
  ASSERT_EQ(saved.size(), CurrentPlayer::kFileSize);
  const size_t entry = CurrentPlayer::kEntriesOffset + CurrentPlayer::kEntrySize * kNodeGame5;
  ASSERT_EQ(entry, 264u);
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k)
      value |= static_cast<uint32_t>(static_cast<uint8_t>(saved[at + k])) << (8 * k);
    return value;
  };
  EXPECT_EQ(saved[entry], 0) << "first visit";
  EXPECT_EQ(word(entry + 1), 2u) << "level reached";
  EXPECT_EQ(saved[entry + 5], 1) << "success";
  EXPECT_EQ(word(entry + 6), 150u) << "high score";
  EXPECT_EQ(word(entry + 10), 2u) << "current level";
  EXPECT_EQ(saved[entry + 18], 1) << "level 1's prize";
  EXPECT_EQ(saved[entry + 19], 0) << "level 2's prize";

  EXPECT_FALSE(m_app.IsQuitRequested());
  ASSERT_TRUE(FramesUntil([&] { return m_app.IsQuitRequested(); }, 300));
  const Names started = Started();
  EXPECT_NE(std::find(started.begin(), started.end(), "5089"), started.end());
}

}  // namespace
