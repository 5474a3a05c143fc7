// The kelp ball, its room and its bubbles: the perspective zones at their edges, the bounce pass's
// order and where it puts the ball, the depth among doors, fish and jellyfish, and the bubbles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "PieceStage.h"
#include "framework/motion/TzDeflectingRect.h"
#include "framework/motion/TzDeflectingSphere.h"
#include "game5/GM5Ball.h"
#include "game5/GM5BallBubblesMgr.h"
#include "game5/GM5DeflectBubblesMgr.h"
#include "game5/Game5Node.h"
#include "game5/Gm5Room.h"

namespace {

using Ball = Game5Node::GM5Ball;
using Room = Game5Node::Gm5Room;

// Before each test the ball gets a KelpBall sprite and size 32, and every trail bubble and bounce
// bubble gets a sprite of its own.
class BallPieces : public test::PieceStage {
protected:
  void SetUp() override {
    PieceStage::SetUp();
    m_ball.Attach(Make("KelpBall"));
    m_ball.SetSize(32);
    // Size 32 gives animation 4. The zone table below pairs half size 32 with zone 4.
    ASSERT_EQ(m_ball.GetSprite()->GetAnimationId(), 4u);
    for (int32_t i = 0; i < Game5Node::GM5BallBubblesMgr::kCount; ++i)
      m_ball.GetTrail().SetSprite(i, Make("BubbleRise"));
    for (int32_t i = 0; i < Game5Node::GM5DeflectBubblesMgr::kCount; ++i)
      m_ball.GetBounceBubbles().SetSprite(i, Make("DeflectBubble"));
  }

  // Puts the ball at a point and sets its heading, leaving speed and zone to each test.
  void Place(int32_t x, int32_t y, int32_t heading) {
    m_ball.MoveTo(static_cast<float>(x), static_cast<float>(y));
    m_ball.SetHeading(heading);
  }

  // Counts the bounce bubbles in use, each bool adding 0 or 1.
  int32_t BounceBubblesInUse() const {
    int32_t n = 0;
    for (int32_t i = 0; i < Game5Node::GM5DeflectBubblesMgr::kCount; ++i)
      n += m_ball.GetBounceBubbles().GetBubble(i).IsInUse();
    return n;
  }

  Ball m_ball;
  Room m_room;
};

// The zones run y ≤ 170 (zone 0), 171–216, 217–286, 287–356 and 357–599 (zone 4). Speed is base +
// boost × (1 − 0.2 × zone); zone 2 gives 390 + 112 × 0.6 = 457.2. Half size is 12 + 5 × zone, and
// the animation equals the zone.
TEST_F(BallPieces, ZonesChangeSpeedSizeAndAnimationAtTheirEdgesAndNotOnTheFloor) {
  const Game5Node::BallSpeed level3 = Game5Node::BallSpeedFor(3);
  ASSERT_EQ(level3.base, 390.0f);
  ASSERT_EQ(level3.boost, 112.0f);
  const struct {
    int32_t y;
    int32_t zone;
    float speed;
    int32_t halfSize;
  } cases[] = {
      {170, 0, 390 + 112, 12},
      {171, 1, 390 + 112 * 0.8f, 17},
      {216, 1, 390 + 112 * 0.8f, 17},
      {217, 2, 390 + 112 * 0.6f, 22},
      {286, 2, 390 + 112 * 0.6f, 22},
      {287, 3, 390 + 112 * 0.4f, 27},
      {356, 3, 390 + 112 * 0.4f, 27},
      {357, 4, 390 + 112 * 0.2f, 32},
      {599, 4, 390 + 112 * 0.2f, 32},
      {100, 0, 390 + 112, 12},
      // On the floor the zone of before stays, with its speed, size and animation.
      {600, 0, 390 + 112, 12},
      {700, 0, 390 + 112, 12},
  };
  // Order matters: the y 100 case comes right before the floor cases, so y 600 and 700 keep zone
  // 0.
  for (const auto& c : cases) {
    SCOPED_TRACE("y " + std::to_string(c.y));
    Place(400, c.y, 90);
    m_ball.SetSpeedForDepth(level3.base, level3.boost);
    EXPECT_EQ(m_ball.GetDepthZone(), c.zone);
    EXPECT_FLOAT_EQ(m_ball.GetPath().GetSpeed(), c.speed);
    EXPECT_EQ(m_ball.GetHalfSize(), c.halfSize);
    EXPECT_EQ(m_ball.GetRightPoint(), Qel::Point2(2 * c.halfSize, c.halfSize));
    EXPECT_EQ(m_ball.GetSprite()->GetAnimationId(), static_cast<uint32_t>(c.zone));
  }

  // A bounce turns the flight animation into its bounce animation; a new zone brings the flight back.
  m_ball.PlayBounceAnimation();
  // The second call leaves animation 5. Then y 300 is zone 3, so the flight animation 3 comes
  // back.
  EXPECT_EQ(m_ball.GetSprite()->GetAnimationId(), 5u);
  m_ball.PlayBounceAnimation();
  EXPECT_EQ(m_ball.GetSprite()->GetAnimationId(), 5u);
  Place(400, 300, 90);
  m_ball.SetSpeedForDepth(level3.base, level3.boost);
  EXPECT_EQ(m_ball.GetSprite()->GetAnimationId(), 3u);
}

// Levels 1 and 20 are the table's ends; level 0 reads level 1 and level 99 reads level 20.
TEST_F(BallPieces, SpeedTableEndsAndLevelsOutsideItReadTheirNearest) {
  EXPECT_EQ(Game5Node::BallSpeedFor(1).base, 350.0f);
  EXPECT_EQ(Game5Node::BallSpeedFor(1).boost, 84.0f);
  EXPECT_EQ(Game5Node::BallSpeedFor(20).base, 780.0f);
  EXPECT_EQ(Game5Node::BallSpeedFor(0).base, 350.0f);
  EXPECT_EQ(Game5Node::BallSpeedFor(99).base, 780.0f);
}

// The first step after resetting the clock only takes the time. 20 ms at 500 px/s is 10 px, and
// heading 270 moves the ball up from y 400 to 390.
TEST_F(BallPieces, FlightFollowsTheGameClockAndRemembersThePointBefore) {
  Place(400, 400, 270);
  m_ball.SetSpeed(500.0f);
  m_ball.ResetStepClock();
  m_ball.Step();  // takes the time only
  EXPECT_EQ(m_ball.GetPoint(), Qel::Point2(400, 400));
  Tick(20);
  m_ball.Step();
  EXPECT_EQ(m_ball.GetPrevX(), 400);
  EXPECT_EQ(m_ball.GetPrevY(), 400);
  EXPECT_EQ(m_ball.GetPoint(), Qel::Point2(400, 390));
  m_ball.SyncSprite();
  EXPECT_EQ(m_ball.GetSprite()->GetX(), 400.0f - 32);
  EXPECT_EQ(m_ball.GetSprite()->GetY(), 390.0f - 32);
  // Off screen means x below -40 or above 840, or y below -40 or above 640; the edge values
  // themselves stay on screen.
  for (const auto& [x, y, off] :
       {std::tuple{-40, 300, false}, std::tuple{-41, 300, true}, std::tuple{840, 300, false},
        std::tuple{841, 300, true}, std::tuple{400, -41, true}, std::tuple{400, 640, false},
        std::tuple{400, 641, true}}) {
    Place(x, y, 0);
    EXPECT_EQ(m_ball.IsOffScreen(), off) << x << ", " << y;
  }
}

// The ceiling, then a side wall, then the jellyfish, then the bulkheads: the first that holds the
// point turns the ball, and a wall ends the pass before the jellyfish are asked.
TEST_F(BallPieces, BouncePassTakesTheFirstPieceThatHoldsTheBall) {
  // The order kCeiling, kRight, kLeft also indexes the three wall rectangles below.
  enum What { kNone, kCeiling, kRight, kLeft, kJelly, kBulkhead0, kBulkhead1 };
  const struct {
    Qel::Point2 point;
    int32_t heading;
    bool jellyTakes;
    What what;
  } cases[] = {
      {{400, 95}, 300, true, kCeiling},
      {{400, 96}, 300, false, kNone},
      {{400, 95}, 300, false, kCeiling},
      {{765, 300}, 10, true, kRight},
      {{764, 300}, 10, false, kNone},
      {{35, 300}, 170, true, kLeft},
      {{36, 300}, 170, false, kNone},
      {{400, 300}, 90, true, kJelly},
      {{114, 150}, 300, true, kJelly},
      {{114, 150}, 300, false, kBulkhead0},
      {{668, 160}, 250, false, kBulkhead1},
      // Both walls' corners with the ceiling: the ceiling first.
      {{20, 50}, 200, true, kCeiling},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.X()) + ", " + std::to_string(c.point.Y()));
    m_ball.GetSprite()->SetAnimation(2, 0);
    for (int32_t i = 0; i < Game5Node::GM5DeflectBubblesMgr::kCount; ++i) m_ball.GetBounceBubbles().Free(i);
    Place(c.point.X(), c.point.Y(), c.heading);
    std::vector<Qel::Point2> asked;
    const unsigned seed = 77;
    // This is the draw that seed 77 yields. The expected wall heading uses it through
    // OffsetFromDraw.
    const int draw = test::PeekDraw(seed);

    // The jellyfish callback records each point it is asked about and answers the case's
    // jellyTakes.
    const Room::Bounces bounces = m_room.BouncePass(m_ball, [&](Qel::Point2 p) {
      asked.push_back(p);
      return c.jellyTakes;
    });

    const bool wall = c.what == kCeiling || c.what == kRight || c.what == kLeft;
    EXPECT_EQ(bounces.wall, wall);
    EXPECT_EQ(bounces.jellyfish, c.what == kJelly);
    EXPECT_EQ(bounces.bulkheads, c.what == kBulkhead0 || c.what == kBulkhead1 ? 1 : 0);
    // A wall ends the pass before the jellyfish are asked; otherwise they are asked exactly once.
    EXPECT_EQ(asked.size(), wall ? 0u : 1u);
    // A wall or a bulkhead shows the bounce and leaves a bubble; the jellyfish do neither here.
    const bool shows = wall || bounces.bulkheads > 0;
    // Animation 2 is set before each case, so 7 can only come from the bounce shown.
    EXPECT_EQ(m_ball.GetSprite()->GetAnimationId(), shows ? 7u : 2u);
    EXPECT_EQ(BounceBubblesInUse(), shows ? 1 : 0);

    Qel::Point2 where = c.point;
    int32_t heading = c.heading;
    if (wall) {
      TzDeflectingRect rect;
      // The ceiling spans y −24 to −24 + 120 = 96, so y 95 bounces and 96 does not. The left wall
      // ends at −90 + 126 = 36, so x 35 bounces and 36 does not.
      const Qel::Point2 positions[] = {{-100, -24}, {764, -100}, {-90, -100}};
      const Qel::Point2 sizes[] = {{1000, 120}, {126, 800}, {126, 800}};
      const int32_t sides[] = {0, 2, 3};
      const int i = c.what - kCeiling;
      rect.SetWithSide(positions[i], sizes[i], sides[i]);
      heading = rect.DeflectWithOffset(c.heading, TzDeflectingRect::OffsetFromDraw(draw));
      // Off the side walls' edges by a pixel, back into the room.
      if (c.what == kRight) where = {763, c.point.Y()};
      if (c.what == kLeft) where = {37, c.point.Y()};
    } else if (bounces.bulkheads) {
      TzDeflectingSphere sphere;
      // Both bulkheads are circles of radius 208. The point (114, 150) is 176 from (114, −26),
      // inside; (668, 160) is 196 from (668, −36), inside too. If the jellyfish take (114, 150)
      // first, the bulkhead is not used.
      sphere.Set(c.what == kBulkhead0 ? Qel::Point2(114, -26) : Qel::Point2(668, -36), 208.0f);
      int32_t normal = 0;
      heading = sphere.Deflect(c.heading, c.point.X(), c.point.Y(), normal);
      where = sphere.GetPointAtAngle(normal);
      EXPECT_FALSE(sphere.Contains(where));
      EXPECT_GT(where.Y(), c.point.Y());
    }
    EXPECT_EQ(m_ball.GetPath().GetHeading(), heading);
    EXPECT_EQ(m_ball.GetPoint(), where);
  }
}

// In every case answered by a jellyfish, the depth is that jellyfish's depth less 4. At y 200 the
// jellyfish lower on screen are at 270, 316, 234 and 234; the nearest is the first 234, depth 600,
// giving 596. At y 234 the jellyfish at 234 do not count, so 270 gives 606.
TEST_F(BallPieces, BallDrawsBehindTheDoorsInFrontOfTheFishOrJustAboveTheNearestJellyfishBelow) {
  const Game5Node::JellyDepth jellies[] = {{270, 610}, {154, 310}, {316, 620}, {234, 600}, {234, 300}};
  const struct {
    int32_t y;
    int32_t door;
    int32_t count;
    int32_t depth;
  } cases[] = {
      {164, 0, 5, 100},
      {165, 0, 5, 596},
      {179, 2, 5, 100},
      {180, 2, 5, 596},
      {0, 1, 5, 306},
      {-5, 1, 5, 100},
      {200, 1, 5, 596},
      {234, 1, 5, 606},
      {300, 1, 5, 616},
      {316, 1, 5, 800},
      {448, 1, 5, 800},
      {449, 1, 5, 1200},
      {200, 1, 0, 800},
      {200, 7, 5, 596},
      // Of equal distances the first wins.
      {230, 1, 5, 596},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Game5Node::BallDepth(c.y, c.door, 428, jellies, c.count), c.depth)
        << "y " << c.y << " door " << c.door;
  }
}

// Seed 32767 makes the first draw the top value, 80, so the first wait is 160 + 80 = 240 ms. A
// bubble appears only once that time has passed: not at +240, but at +241.
TEST_F(BallPieces, TrailBubblesRiseEveryFewHundredMillisecondsWhileTheBallShowsAndRunOut) {
  Game5Node::GM5BallBubblesMgr& trail = m_ball.GetTrail();
  test::SeedDrawing(32767);
  trail.Update(100, 200, true);
  // The first call only draws the time: 160 ms and up to 80 more.
  EXPECT_EQ(trail.GetNextSpawnAt(), static_cast<int32_t>(Now()) + 240);
  EXPECT_FALSE(trail.GetBubble(0).IsInUse());
  Tick(240);
  trail.Update(100, 200, true);
  EXPECT_FALSE(trail.GetBubble(0).IsInUse());
  Tick(1);
  trail.Update(100, 200, true);
  ASSERT_TRUE(trail.GetBubble(0).IsInUse());
  // A bubble's sprite sits 34 left and 44 above the point given: (100, 200) becomes (66, 156).
  EXPECT_EQ(trail.GetBubble(0).GetSprite()->GetX(), 66.0f);
  EXPECT_EQ(trail.GetBubble(0).GetSprite()->GetY(), 156.0f);
  EXPECT_EQ(trail.GetBubble(0).GetSprite()->GetAnimationId(), 0u);
  EXPECT_GE(trail.GetNextSpawnAt(), static_cast<int32_t>(Now()) + 160);
  EXPECT_LE(trail.GetNextSpawnAt(), static_cast<int32_t>(Now()) + 240);

  // A hidden ball leaves none, though the time moves on.
  Tick(300);
  // The 300 ms have passed, but a hidden ball spawns nothing, not even into the next bubble.
  trail.Update(100, 200, false);
  EXPECT_FALSE(trail.GetBubble(1).IsInUse());

  // These spawns fill every bubble left free. The spawn that follows then finds none, and bubble 0
  // keeps its place.
  for (int i = 1; i < Game5Node::GM5BallBubblesMgr::kCount; ++i) trail.Spawn(i, i);
  for (int32_t i = 0; i < Game5Node::GM5BallBubblesMgr::kCount; ++i)
    EXPECT_TRUE(trail.GetBubble(i).IsInUse()) << i;
  trail.Spawn(500, 500);  // none free: nothing moves
  EXPECT_EQ(trail.GetBubble(0).GetSprite()->GetX(), 66.0f);
  // Out-of-range indexes free nothing, so the next spawn lands in bubble 7, the only one freed:
  // 500 − 34 = 466.
  trail.Free(-1);
  trail.Free(20);
  trail.Free(7);
  // IndexOf returns a bubble's slot by its sprite, and -1 for a sprite no bubble holds.
  EXPECT_EQ(trail.IndexOf(trail.GetBubble(7).GetSprite()), 7);
  EXPECT_EQ(trail.IndexOf(m_ball.GetSprite()), -1);
  trail.Spawn(500, 500);
  EXPECT_EQ(trail.GetBubble(7).GetSprite()->GetX(), 466.0f);

  // The bounce bubbles are three.
  Game5Node::GM5DeflectBubblesMgr& marks = m_ball.GetBounceBubbles();
  // There are only three bounce bubbles, so the fourth spawn does not move bubble 2, which keeps
  // 20 − 34. Free(3) is past the last index. After Free(1), the spawn at 300 lands in bubble 1 at
  // 266.
  for (int i = 0; i < 4; ++i) marks.Spawn(10 * i, 100);
  EXPECT_EQ(marks.GetBubble(2).GetSprite()->GetX(), 20.0f - 34);
  marks.Free(3);
  marks.Free(1);
  marks.Spawn(300, 100);
  EXPECT_EQ(marks.GetBubble(1).GetSprite()->GetX(), 266.0f);
}

// The cases fit value × top / 32767 rounded down. For example, 32766 × 3 / 32767 ≈ 2.9999 gives 2,
// so only 32767 reaches the top.
TEST_F(BallPieces, ScaledDrawsReachTheirTopOnlyAtTheGeneratorsTopValue) {
  EXPECT_EQ(Game5Node::ScaledDraw(0, 3), 0);
  EXPECT_EQ(Game5Node::ScaledDraw(32766, 3), 2);
  EXPECT_EQ(Game5Node::ScaledDraw(32767, 3), 3);
  EXPECT_EQ(Game5Node::ScaledDraw(32767, 80), 80);
}

}  // namespace
