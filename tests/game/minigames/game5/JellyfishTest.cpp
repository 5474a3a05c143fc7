// The jellyfish: their rows drawn at most once per level (all six from level 18, a top draw taken
// again), their set-up within the row's limits, the turns at the limits with a new speed, the one hit
// per entry into the circle, and the bounce from the ball's point before its step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "PieceStage.h"
#include "framework/nodes/GameNode.h"
#include "game5/GM5JellyFish.h"
#include "support/NodeContent.h"

namespace {

using Jelly = Game5Node::GM5JellyFish;

class JellyNode : private test::NodeSprites, public GameNode {};

class JellyPieces : public test::PieceStage {
protected:
  void SetUp() override {
    PieceStage::SetUp();
    m_node = std::make_unique<JellyNode>();
  }
  void TearDown() override {
    for (Jelly& jelly : m_jellies) jelly.Clear(*m_node);
    m_node.reset();
  }

  // Sets up count jellyfish of a level, as a level's start does.
  void SetUpLevel(int32_t level, int32_t count) {
    std::array<bool, Jelly::kSlotCount> taken{};
    for (Jelly& jelly : m_jellies) jelly.Clear(*m_node);
    for (int32_t k = 0; k < count; ++k) m_jellies[static_cast<size_t>(k)].SetUp(*m_node, k, level, taken);
  }

  std::unique_ptr<JellyNode> m_node;
  std::array<Jelly, 6> m_jellies;
};

TEST_F(JellyPieces, EachRowServesAtMostOneJellyfishOfALevelWithinItsLimits) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    plat::win::srand(seed);
    SetUpLevel(18, 6);
    std::set<int32_t> slots;
    for (int32_t k = 0; k < 6; ++k) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " jellyfish " + std::to_string(k));
      const Jelly& jelly = m_jellies[static_cast<size_t>(k)];
      slots.insert(jelly.GetSlot());
      const Jelly::Row& row = Jelly::RowOf(jelly.GetSlot());
      EXPECT_EQ(m_node->FindObject(("gm5JellyfishTYR" + std::to_string(k)).c_str()), jelly.GetSprite());
      EXPECT_EQ(jelly.GetCircle().GetCenter().Y(), row.y);
      EXPECT_GE(jelly.GetCircle().GetCenter().X(), 375);
      EXPECT_LE(jelly.GetCircle().GetCenter().X(), 425);
      EXPECT_EQ(jelly.GetCircle().GetRadius(), row.radius);
      // The far rows have the small sprite.
      EXPECT_EQ(jelly.GetSprite()->GetSize().X(), row.y < 230 ? 48 : 72);
      EXPECT_EQ(jelly.GetSprite()->GetZ(), row.depth);
      EXPECT_EQ(jelly.GetSprite()->GetAnimationId(), jelly.GetPath().GetHorizontalDirection() < 0 ? 0u : 2u);
      EXPECT_GE(jelly.GetPath().GetSpeed(), 1.0f);
      EXPECT_LE(jelly.GetPath().GetSpeed(), 3.2f);
      EXPECT_EQ(jelly.GetPoints(), 10);
      EXPECT_FALSE(jelly.IsArmed());
    }
    EXPECT_EQ(slots.size(), 6u);
  }

  // A level with fewer takes fewer; the old sprites go.
  SetUpLevel(1, 2);
  EXPECT_EQ(m_node->FindObject("gm5JellyfishTYR2"), nullptr);
  EXPECT_NE(m_node->FindObject("gm5JellyfishTYR1"), nullptr);
  EXPECT_NE(m_jellies[0].GetSlot(), m_jellies[1].GetSlot());
  EXPECT_LE(m_jellies[0].GetPath().GetSpeed(), 0.7f);
}

// rand() at 32767 scales to 6, one past the last row: the slot is drawn again.
TEST_F(JellyPieces, ATopDrawForTheRowIsDrawnAgain) {
  test::SeedDrawing(32767);
  std::array<bool, Jelly::kSlotCount> taken{};
  m_jellies[0].SetUp(*m_node, 0, 1, taken);
  EXPECT_GE(m_jellies[0].GetSlot(), 0);
  EXPECT_LT(m_jellies[0].GetSlot(), 6);
  EXPECT_TRUE(taken[static_cast<size_t>(m_jellies[0].GetSlot())]);
}

TEST_F(JellyPieces, AJellyfishTurnsAtItsLimitsWithANewSpeedAndKeepsItsRow) {
  SetUpLevel(3, 1);
  Jelly& jelly = m_jellies[0];
  const int32_t y = jelly.GetCircle().GetCenter().Y();
  jelly.SetCourseForTesting(381, 180, 4.0f, 380, 390);

  const struct {
    int32_t x;  // after the step
    int32_t heading;
    uint32_t animation;  // 100: the one before
  } steps[] = {{377, 180, 100}, {381, 0, 1}, {385, 0, 1}, {389, 0, 1}, {393, 0, 1}, {389, 180, 3}};
  jelly.GetSprite()->SetAnimation(0, 0);
  uint32_t before = 0;
  for (const auto& s : steps) {
    const float speedBefore = jelly.GetPath().GetSpeed();
    jelly.Update(3);
    const bool turned = s.animation != 100 && s.animation != before;
    if (turned) {
      EXPECT_GE(jelly.GetPath().GetSpeed(), 0.5f);
      EXPECT_LE(jelly.GetPath().GetSpeed(), 0.9f);
      before = s.animation;
      jelly.SetCourseForTesting(jelly.GetCircle().GetCenter().X(), jelly.GetPath().GetHeading(), 4.0f, 380,
                                390);
    } else {
      EXPECT_EQ(jelly.GetPath().GetSpeed(), speedBefore);
    }
    EXPECT_EQ(jelly.GetPath().GetHeading(), s.heading);
    EXPECT_EQ(jelly.GetCircle().GetCenter(), Qel::Point2(s.x, y));
    EXPECT_EQ(jelly.GetSprite()->GetAnimationId(), before);
    const Qel::Point2 topLeft = jelly.GetCircle().GetTopLeft();
    EXPECT_EQ(jelly.GetSprite()->GetX(), static_cast<float>(topLeft.X() - 29));
    EXPECT_EQ(jelly.GetSprite()->GetY(), static_cast<float>(topLeft.Y() - 24));
  }
}

TEST_F(JellyPieces, TheBallHitsOnceEachTimeItComesIntoTheCircle) {
  SetUpLevel(1, 1);
  Jelly& jelly = m_jellies[0];
  const Qel::Point2 centre = jelly.GetCircle().GetCenter();
  const Qel::Point2 inside{centre.X() + 5, centre.Y()};
  const Qel::Point2 outside{centre.X() + 100, centre.Y()};
  // Set up around the ball: no hit until it has been out once.
  const struct {
    Qel::Point2 point;
    bool hit;
  } path[] = {{inside, false}, {inside, false},  {outside, false}, {inside, true},
              {inside, false}, {outside, false}, {outside, false}, {inside, true}};
  for (const auto& p : path) EXPECT_EQ(jelly.TestHit(p.point), p.hit);
}

// The point before the step lies outside the circle, often beyond its reach in x: the ball goes
// straight back then. The hit shown is one of the three of the way the jellyfish drifts; the top draw
// goes one past them.
TEST_F(JellyPieces, TheBounceTurnsOffThePointBeforeTheStepAndShowsAHitOfItsDrift) {
  SetUpLevel(1, 1);
  Jelly& jelly = m_jellies[0];
  const Qel::Point2 c = jelly.GetCircle().GetCenter();
  const float r = jelly.GetCircle().GetRadius();
  const struct {
    int32_t heading;
    Qel::Point2 from;
    int32_t pathHeading;
    uint32_t firstHit;
    uint32_t topDrawShows;  // 0: the sprite has no animation 10 and keeps drifting
  } cases[] = {
      {0, {c.X() - static_cast<int32_t>(r) - 10, c.Y()}, 180, 4, 7},  // beyond reach: straight back
      {90, {c.X(), c.Y() - static_cast<int32_t>(r) - 3}, 360, 7, 0},
      {300, {c.X() + 10, c.Y() + static_cast<int32_t>(r) + 2}, 180, 4, 7},
  };
  for (const auto& k : cases) {
    // Only the heading counts for a bounce: the limits keep the jellyfish where it is.
    jelly.SetCourseForTesting(c.X(), k.pathHeading, 0.0f, c.X() - 100, c.X() + 100);
    TzDeflectingSphere circle = jelly.GetCircle();
    int32_t normal = 0;
    const int32_t expected = circle.Deflect(k.heading, k.from.X(), k.from.Y(), normal);
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(seed);
      const int draw = test::PeekDraw(seed);
      EXPECT_EQ(jelly.Deflect(k.heading, k.from.X(), k.from.Y()), expected);
      EXPECT_EQ(jelly.GetSprite()->GetAnimationId(),
                k.firstHit + static_cast<uint32_t>(Game5Node::ScaledDraw(draw, 3)));
      EXPECT_LE(jelly.GetSprite()->GetAnimationId(), k.firstHit + 2);
    }
    jelly.GetSprite()->SetAnimation(0, 0);
    test::SeedDrawing(32767);
    EXPECT_EQ(jelly.Deflect(k.heading, k.from.X(), k.from.Y()), expected);
    EXPECT_EQ(jelly.GetSprite()->GetAnimationId(), k.topDrawShows);
  }
  EXPECT_EQ(jelly.Deflect(0, c.X() - static_cast<int32_t>(r) - 10, c.Y()), 180);
}

TEST_F(JellyPieces, SpeedsByLevel) {
  const struct {
    int32_t level;
    float base, spread;
  } cases[] = {{1, 0.3f, 0.4f}, {4, 0.6f, 0.6f}, {7, 0.8f, 1.2f}, {8, 1.0f, 2.2f}, {20, 1.0f, 2.2f}};
  for (const auto& c : cases) {
    EXPECT_EQ(Jelly::SpeedFor(c.level).base, c.base);
    EXPECT_EQ(Jelly::SpeedFor(c.level).spread, c.spread);
  }
}

}  // namespace
