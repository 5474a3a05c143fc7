// The shape game's pieces: the school's draws under its repeat limit and its figures, the shapes'
// looks and sounds, the bubbles' looks (and the bubble that lacks them) and the rows' filling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PieceStage.h"
#include "framework/sound/VariantSound.h"
#include "game4/BubbleList.h"
#include "game4/Moonfish.h"
#include "game4/ShapeList.h"
#include "platform/win/kernel/Random.h"

namespace {

using Names = std::vector<std::string>;

// Each test starts with the room already started; the shapes, bubbles and sounds a test makes
// belong to the stage, which clears them at tear-down.
class Pieces : public test::PieceStage {
protected:
  void SetUp() override {
    PieceStage::SetUp();
    StartRoom();
  }

  // Builds a list of count shapes named shape0, shape1 and so on. Each gets a sprite of four
  // animations and three sounds named after it with _fish, _good and _bad, played from the stage's
  // waves of those names.
  std::unique_ptr<Game4Node::ShapeList> Shapes(int count) {
    auto shapes = std::make_unique<Game4Node::ShapeList>();
    for (int i = 0; i < count; ++i) {
      const std::string name = "shape" + std::to_string(i);
      shapes->Add(new Game4Node::Shape(Sprite(name, 4), Sound(name + "_fish", "fish"),
                                       Sound(name + "_good", "good"), Sound(name + "_bad", "bad")));
    }
    return shapes;
  }
};

}  // namespace

// For each repeat limit and seed, 3000 draws from five shapes must stay in range, reach every
// shape and never repeat one shape more than the limit allows.
TEST_F(Pieces, TheSchoolRepeatsAShapeNoMoreOftenThanItsLimitAllows) {
  for (int limit : {0, 1, 2}) {
    for (unsigned seed : {1u, 99u}) {
      SCOPED_TRACE(testing::Message() << "limit " << limit << " seed " << seed);
      Game4Node::Moonfish school(nullptr, Shapes(5), limit);
      plat::win::srand(seed);
      int run = 0;
      int longest = 0;
      int previous = -1;
      std::vector<int> seen(5, 0);
      for (int draw = 0; draw < 3000; ++draw) {
        const int pick = school.NextRandomShape();
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 5);
        ++seen[pick];
        // The run counts equal picks in a row: picks 3, 3, 1 give runs 1, 2, 1.
        run = pick == previous ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = pick;
      }
      // Equality, not just at most: with 3000 draws a run of exactly limit + 1 must turn up, so
      // with limit 0 no shape ever comes twice in a row, and with limit 2 some shape comes three
      // times.
      EXPECT_EQ(longest, limit + 1) << "runs up to the limit happen, longer ones never";
      for (int count : seen) EXPECT_GT(count, 0);
    }
  }
}

// A school of one shape can only draw index 0, and a school with no list draws -1 and holds no
// shape. Both calls must return rather than loop.
TEST_F(Pieces, ASchoolOfOneShapeOrNoneNeverHangs) {
  Game4Node::Moonfish one(nullptr, Shapes(1), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(one.NextRandomShape(), 0);
  Game4Node::Moonfish none(nullptr, nullptr, 0);
  EXPECT_EQ(none.NextRandomShape(), -1);
  EXPECT_EQ(none.GetShape(0), nullptr);
}

// With the school's sprite of 23 animations, forming shape 2 shows animation 11, releasing it
// shows 13, and the success figure, given no shape, shows 20.
TEST_F(Pieces, TheSchoolFormsAndLeavesShapesWithTheirSoundsAndLooks) {
  SpriteObject* sprite = Sprite("moonfish", 23);
  Game4Node::Moonfish school(sprite, Shapes(5), 1);
  Game4Node::Shape* shape2 = school.GetShape(2);
  ASSERT_NE(shape2, nullptr);
  // Indexes past either end of the five shapes give null.
  EXPECT_EQ(school.GetShape(5), nullptr);
  EXPECT_EQ(school.GetShape(-1), nullptr);

  school.FormShape(2, shape2);
  EXPECT_EQ(sprite->GetAnimationId(), 11u);
  EXPECT_EQ(Started(), Names{"shape2_fish"});
  shape2->PressedLook();
  EXPECT_EQ(Held("shape2")->GetAnimationId(), 3u);
  school.ReleaseShape(2, shape2);
  EXPECT_EQ(sprite->GetAnimationId(), 13u);
  EXPECT_EQ(Held("shape2")->GetAnimationId(), 0u);
  school.FormShape(Game4Node::Moonfish::kSuccessFigure, nullptr);
  EXPECT_EQ(sprite->GetAnimationId(), 20u);
  shape2->PlayGood();
  shape2->PlayBad();
  // The list holds one more shape2_fish start than at the first check, so it is started again
  // between the two checks.
  EXPECT_EQ(Started(), (Names{"shape2_fish", "shape2_fish", "shape2_good", "shape2_bad"}));
}

// Blow shows kBlown and plays the blow sound, Pop shows kPopped and plays pop. From kPopped
// neither changes the look or plays a sound, which is why only one blow and one pop are listed at
// the end.
TEST_F(Pieces, BubblesChangeLookOnlyFromTheLooksTheyMayLeave) {
  VariantSound pop(Sound("pop", "pop"), 0.0f);
  VariantSound blow(Sound("blow", "blow"), 0.0f);
  SpriteObject* sprite = Sprite("bubble", 4);
  Game4Node::Bubble bubble(sprite, &pop, &blow, nullptr);
  EXPECT_EQ(sprite->GetAnimationId(), Game4Node::Bubble::kIdle);
  bubble.Blow();
  EXPECT_TRUE(bubble.IsBlown());
  EXPECT_EQ(sprite->GetAnimationId(), Game4Node::Bubble::kBlown);
  bubble.Pop();
  EXPECT_EQ(sprite->GetAnimationId(), Game4Node::Bubble::kPopped);
  bubble.Blow();  // a popped bubble stays popped
  bubble.Pop();
  EXPECT_EQ(sprite->GetAnimationId(), Game4Node::Bubble::kPopped);
  EXPECT_FALSE(bubble.IsBlown());
  bubble.Show();  // no third sound: the look alone
  EXPECT_TRUE(bubble.IsBlown());
  bubble.Reset();
  EXPECT_EQ(sprite->GetAnimationId(), Game4Node::Bubble::kIdle);
  EXPECT_EQ(Started(), (Names{"blow", "pop"}));
}

// A sprite with only three animations, or no object at all, keeps every call a no-op. The flat one
// is set to animation 2 before the bubble is built, so any change would show.
TEST_F(Pieces, ABubbleWithoutItsLooksOrItsObjectNeverChangesNorSounds) {
  VariantSound pop(Sound("pop", "pop"), 0.0f);
  VariantSound blow(Sound("blow", "blow"), 0.0f);
  SpriteObject* sprite = Sprite("flat", 3);
  sprite->SetAnimation(2, 0);
  Game4Node::Bubble flat(sprite, &pop, &blow, &blow);
  Game4Node::Bubble missing(nullptr, &pop, &blow, &blow);
  // Whatever is asked of them, they never count as blown and the look stays (2, the blown look).
  for (Game4Node::Bubble* bubble : {&flat, &missing}) {
    EXPECT_FALSE(bubble->IsBlown());
    // Runs each of the four changes in turn through a member-function pointer, checking after each
    // one.
    for (void (Game4Node::Bubble::*change)() : {&Game4Node::Bubble::Pop, &Game4Node::Bubble::Blow,
                                                &Game4Node::Bubble::Show, &Game4Node::Bubble::Reset}) {
      (bubble->*change)();
      EXPECT_FALSE(bubble->IsBlown());
      EXPECT_EQ(sprite->GetAnimationId(), 2u);
    }
  }
  // Neither bubble started any sound, though both hold all three.
  EXPECT_TRUE(Started().empty());
}

// Each case gives the steps per bubble, the bubbles to fill and the ReadyStep calls until it
// returns true. For steps 3 and target 2, calls 3 and 6 each blow one bubble, and the sixth call
// returns true. A steps of 0, or a target of 0, is ready on the first call.
TEST_F(Pieces, TheDemonstrationRowFillsEveryStepCountthCallOrAtOnce) {
  struct Case {
    int32_t steps;
    int32_t target;
    int callsUntilReady;
  };
  for (const Case& c : {Case{0, 4, 1}, Case{3, 2, 6}, Case{1, 3, 3}, Case{3, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "steps " << c.steps << " target " << c.target);
    Game4Node::BubbleList bubbles(c.steps);
    for (int i = 0; i < 20; ++i)
      bubbles.Add(
          std::make_unique<Game4Node::Bubble>(Sprite("b" + std::to_string(i), 4), nullptr, nullptr, nullptr));
    bubbles.Reset(c.target);
    int calls = 1;
    while (!bubbles.ReadyStep()) {
      ASSERT_LT(calls, 100);
      ++calls;
      // Filled one at a time, in order.
      int shown = 0;
      while (shown < 10 && bubbles.At(shown)->IsBlown()) ++shown;
      // Bubbles 0 to 9 are the demonstration row. After the false call counted as calls - 1, that
      // many calls divided by steps bubbles show. The steps check keeps the division off zero.
      EXPECT_EQ(shown, c.steps ? (calls - 1) / c.steps : 0);
    }
    EXPECT_EQ(calls, c.callsUntilReady);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bubbles.At(i)->IsBlown(), i < c.target) << i;
    // Ready from then on.
    EXPECT_TRUE(bubbles.ReadyStep());

    // The copy row below, from its first bubble: a scored press blows, a press worth nothing pops.
    bubbles.MarkPress(true);
    bubbles.MarkPress(false);
    // The copy row starts at bubble 10, so the scored press blows b10 and the unscored one pops
    // b11.
    EXPECT_TRUE(bubbles.At(10)->IsBlown());
    EXPECT_EQ(Held("b11")->GetAnimationId(), Game4Node::Bubble::kPopped);
    // A reset makes every bubble idle and fills the row again from the start, as many calls long.
    bubbles.Reset(c.target);
    // The reset must also clear the copy row's blown and popped bubbles.
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(Held("b" + std::to_string(i))->GetAnimationId(), Game4Node::Bubble::kIdle) << i;
    int again = 1;
    while (!bubbles.ReadyStep()) {
      ASSERT_LT(again, 100);
      ++again;
    }
    EXPECT_EQ(again, c.callsUntilReady);
  }
}

// Adds past the twentieth bubble are dropped. All bubbles here have no object.
TEST_F(Pieces, TheRowsHoldTwentyBubblesAtMost) {
  Game4Node::BubbleList bubbles(1);
  for (int i = 0; i < 25; ++i)
    bubbles.Add(std::make_unique<Game4Node::Bubble>(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(bubbles.Count(), 20u);
  bubbles.Reset(12);  // more than a row: the missing ones are passed over
  int calls = 0;
  while (!bubbles.ReadyStep()) ASSERT_LT(++calls, 50);
}
