// The swim game's step against its hoops on the generated content, with the large arch's parts drawn
// where an arch has them: the knock off a top back or forward by where the fish stands, the shielded
// fish over a top, the swim through an arch and past its side with the fish's depth at each place,
// the window of hoops tested around the fish, and where the level puts each hoop's parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game6Stage.h"
#include "fixture-content/TableKit.h"
#include "framework/clickables/NPC.h"
#include "framework/objects/SpriteObject.h"
#include "game6/Game6Items.h"
#include "game6/Game6Pilo.h"

namespace {

using Item = Game6Node::Game6Item;

// Level 1's first hoop stands at (1700, 180), so its parts stand at (1650, 180). Drawn as an arch
// around that point (below), the parts' boxes are the bars x 1580..1720 at y 68..92 (top) and
// 268..292 (bottom), and the sides y 92..268 at x 1568..1592 (left) and 1708..1732 (right). The
// fish's box is 80 x 50 about its point.
constexpr float kPartsX = 1650;
constexpr float kPartsY = 180;
struct Place {
  float x, y;
};
constexpr Place kInside{kPartsX, kPartsY};
constexpr Place kOnTop{kPartsX, kPartsY - 100};
constexpr Place kOnBottom{kPartsX, kPartsY + 100};
constexpr Place kOnRight{kPartsX + 70, kPartsY};
constexpr Place kClear{kPartsX + 150, kPartsY};

class Game6Hoops : public test::Game6Stage {
protected:
  void SetUp() override {
    Game6Stage::SetUp();
    ShapeLargeArch(140);
  }

  // The generated content stacks the four parts on their point; here the bars lie 100 above and
  // below it and the sides 70 to either side, between the bars. The top may reach wider.
  void ShapeLargeArch(int32_t topWidth) {
    using fixture::kit::Picture;
    for (const char* name :
         {"Super_LrgArch_Top", "Super_LrgArch_LSD", "Super_LrgArch_Bot", "Super_LrgArch_Rsd"})
      RemoveSprite(name);
    m_content.m_sprites.push_back(Picture("Super_LrgArch_Top", topWidth, 24, 0, -100));
    m_content.m_sprites.push_back(Picture("Super_LrgArch_LSD", 24, 176, -70, 0));
    m_content.m_sprites.push_back(Picture("Super_LrgArch_Bot", 140, 24, 0, 100));
    m_content.m_sprites.push_back(Picture("Super_LrgArch_Rsd", 24, 176, 70, 0));
  }

  // One step of play with the fish at (x, y): the camera stopped there and the fish on it, in play.
  void StepAt(float x, float y) {
    m_game->HoldAtForTesting(x);
    m_game->GetCamera()->SetPosition(x, y);
    m_game->PlayStepForTesting();
  }
  void StepAt(const Place& place) { StepAt(place.x, place.y); }

  GenericObject* Part(const char* part, int32_t hoop = 0) const {
    return m_game->FindObject(("Hoop " + std::to_string(hoop) + " - " + part).c_str());
  }

  // The fish takes the level's first shield.
  void TakeShield() {
    int32_t shield = 0;
    while (Game6Node::ItemRecordOf(m_game->GetLevel(), shield).kind != Item::kShield) ++shield;
    ASSERT_TRUE(m_game->TouchItemForTesting(shield));
  }
  bool ShieldOn() const {
    const auto* bubble = dynamic_cast<SpriteObject*>(m_game->FindObject("G6_Bubble"));
    return bubble && bubble->GetAnimationId() == 0;
  }
};

// The knock: the fish holds on to the top where it touched it, in front of everything when it bounces
// back, behind the arch when it bounces on forward; the father fish winces.
TEST_F(Game6Hoops, TheTopKnocksTheFishBackUnlessItStandsFortyPastTheTopThenOnForward) {
  StartPlaying();
  GenericObject* top = Part("top");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->GetX(), kPartsX);
  const struct Case {
    float pastTop;
    int32_t state;
    int32_t depth;
  } cases[] = {
      {-60, Game6Node::BOUNCED_BACK, 10},
      {39, Game6Node::BOUNCED_BACK, 10},
      {40, Game6Node::BOUNCED_FORWARD, 1},
      {60, Game6Node::BOUNCED_FORWARD, 1},
  };
  size_t knocks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pastTop);
    Object("G6_Tovin")->SetAnimation(0, 0);
    Fish()->SetZ(2);
    StepAt(kPartsX + c.pastTop, kOnTop.y);
    EXPECT_EQ(m_game->GetState(), c.state);
    EXPECT_EQ(Fish()->GetZ(), c.depth);
    EXPECT_EQ(Fish()->GetFollowed(), top);
    EXPECT_EQ(Fish()->GetFollowOffset(), static_cast<int32_t>(c.pastTop));
    EXPECT_EQ(StartsOf("Hoop Hit"), ++knocks);
    EXPECT_EQ(Object("G6_Tovin")->GetAnimationId(), 3u);
  }
}

// While the fish touches a top with the shield on, nothing knocks it and the shield outlasts its four
// seconds; it goes at the first step the fish is clear. The shield keeps the fish in front through
// an arch.
TEST_F(Game6Hoops, AShieldedFishPassesATopUnknockedAndKeepsItsShieldWhileItTouches) {
  StartPlaying();
  TakeShield();
  ASSERT_TRUE(ShieldOn());
  ASSERT_EQ(Fish()->GetZ(), 10);
  StepAt(kOnTop);
  EXPECT_EQ(m_game->GetState(), Game6Node::PLAYING);
  EXPECT_EQ(Fish()->GetFollowed(), m_game->GetCamera());
  EXPECT_EQ(StartsOf("Hoop Hit"), 0u);
  for (const Place& place : {kOnBottom, kOnRight, kClear}) {
    StepAt(place);
    EXPECT_EQ(Fish()->GetZ(), 10);
  }
  // Past the shield's end, on the top.
  m_game->HoldAtForTesting(kOnTop.x);
  m_game->GetCamera()->SetPosition(kOnTop.x, kOnTop.y);
  Frame(4100);
  EXPECT_TRUE(ShieldOn());
  EXPECT_EQ(StartsOf("Shield ends"), 0u);
  EXPECT_EQ(m_game->GetState(), Game6Node::PLAYING);
  StepAt(kClear);
  EXPECT_FALSE(ShieldOn());
  EXPECT_EQ(StartsOf("Shield ends"), 1u);
  EXPECT_EQ(Fish()->GetZ(), 2);
}

// The bottom brings the fish in front of the arch and the side keeps it there until it is clear of
// the hoop; a fish already in front (as a knock leaves it) is brought back behind once it passes the
// side. A knock forgets the hoop; a blinking fish is not tested against hoops at all.
TEST_F(Game6Hoops, TheFishComesInFrontAtTheBottomAndGoesBehindOnceClearOfTheHoop) {
  StartPlaying();
  struct Step {
    Place at;
    int32_t depth;
    int32_t state = Game6Node::PLAYING;
  };
  const struct Path {
    const char* what;
    int32_t depthBefore;
    bool blinking;
    std::vector<Step> steps;
  } paths[] = {
      {"through the arch", 2, false, {{kInside, 2}, {kOnBottom, 10}, {kOnRight, 10}, {kClear, 2}}},
      {"onto the bottom and back up", 2, false, {{kOnBottom, 10}, {kInside, 2}}},
      {"onto the bottom and back up, in front", 10, false, {{kOnBottom, 10}, {kInside, 10}}},
      {"through, in front before", 10, false, {{kOnBottom, 10}, {kOnRight, 10}, {kClear, 2}}},
      {"past the side, in front", 10, false, {{kOnRight, 10}, {kClear, 2}}},
      {"past the side, behind", 2, false, {{kOnRight, 2}, {kClear, 2}}},
      {"through, knocked on the way",
       2,
       false,
       {{kOnBottom, 10}, {kOnTop, 10, Game6Node::BOUNCED_BACK}, {kClear, 10}}},
      {"blinking", 2, true, {{kOnBottom, 2}, {kOnTop, 2}, {kOnRight, 2}, {kClear, 2}}},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    Fish()->SetZ(path.depthBefore);
    if (path.blinking) Fish()->Blink(2000);
    for (size_t i = 0; i < path.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = path.steps[i];
      StepAt(step.at);
      EXPECT_EQ(Fish()->GetZ(), step.depth);
      EXPECT_EQ(m_game->GetState(), step.state);
    }
  }
}

// A hoop is tested while it stands from 300 pixels behind to 800 ahead of the fish's point + 100. A
// top 2400 pixels wide makes the second hoop's (the hoop at x 4500) reach from x 3250 to 5650, so the
// fish touches it all along the window's edges.
TEST_F(Game6Hoops, OnlyHoopsFromThreeHundredBehindToEightHundredAheadOfTheFishAreTested) {
  ShapeLargeArch(2400);
  StartPlaying();
  const struct Case {
    float fishX;
    bool tested;
  } cases[] = {{3599, false}, {3600, true}, {4700, true}, {4701, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fishX);
    StepAt(c.fishX, kOnTop.y);
    EXPECT_EQ(m_game->GetState() != Game6Node::PLAYING, c.tested);
  }
}

// Each hoop of the level stands at its record's point less 50, its parts anchored at their middles,
// large or small by its record.
TEST_F(Game6Hoops, TheLevelPutsEachHoopsPartsFiftyLeftOfItsRecordAnchoredAtTheirMiddles) {
  StartGame();
  for (int32_t i = 0; i < m_game->GetHoopCount(); ++i) {
    SCOPED_TRACE(i);
    const Game6Node::HoopRecord record = Game6Node::HoopRecordOf(m_game->GetLevel(), i);
    for (const char* part : {"top", "left", "bottom", "right"}) {
      SCOPED_TRACE(part);
      const GenericObject* object = Part(part, i);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->GetX(), static_cast<float>(Game6Node::kPanelWidth * record.panel + record.x - 50));
      EXPECT_EQ(object->GetY(), static_cast<float>(record.y));
    }
    // The generated small arch's bars are 100 x 20, the large one's 140 x 24.
    EXPECT_EQ(Part("top", i)->GetAnchor(), record.small ? Qel::Point2(50, 10) : Qel::Point2(70, 12));
  }
}

}  // namespace
