// Sprites: animation ids, which animation plays, chaining, the relay of animation notifications, and
// owners that release the sprite while it tells them something.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "graphics/animations/Animation.h"
#include "graphics/sprites/Sprite.h"

using animtest::FrameSpec;
using animtest::Log;
using animtest::MakeTrack;
using animtest::NotificationLog;
using animtest::SizedSurface;
using animtest::TestClock;
using Qel::Animation;
using Qel::Box3;
using Qel::Sprite;

namespace {

// The id whose bytes in memory read the four characters.
uint32_t IdOf(const char (&text)[5]) {
  uint32_t id = 0;
  // Builds the id with text[0] in the lowest byte, so on a little-endian machine its bytes in
  // memory spell the text. For "0042" that is 0x30, 0x30, 0x34, 0x32 from low to high, giving
  // 0x32343030.
  for (int i = 3; i >= 0; --i) id = (id << 8) | static_cast<uint8_t>(text[i]);
  return id;
}

// Each test starts with a fresh sprite whose notifications are all written, as text, into log by
// observer.
class SpriteFixture : public testing::Test {
protected:
  SpriteFixture() { sprite->AddObserver(&observer); }

  // An animation of frames of 100 ms, each showing a surface of the size given.
  std::shared_ptr<Animation> MakeAnimation(int frames, int mode, int size = 10) {
    // Frame i shows a square of side size + i at x = i, so with size 10 frame 0 bounds
    // (0,0)-(10,10) and frame 1 bounds (1,0)-(12,11), the boxes the tests expect.
    auto animation = std::make_shared<Animation>(&clock, true);
    std::vector<FrameSpec> specs;
    for (int i = 0; i < frames; ++i) {
      specs.push_back({100, std::make_shared<SizedSurface>(size + i, size + i), Qel::Point2(i, 0)});
    }
    animation->AddTrack(0, MakeTrack(specs), 0);
    animation->SetPlayMode(mode);
    return animation;
  }

  // Hands back what was heard since the last call and leaves log empty, so each expectation sees
  // only the events of the steps just before it.
  Log Take() {
    Log taken;
    taken.swap(log);
    return taken;
  }

  // Members are built in order and destroyed in reverse: observer must come after log, which it
  // writes to, and sprite is destroyed before observer and clock.
  TestClock clock;
  Log log;
  NotificationLog observer{log};
  std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

}  // namespace

// With no animation, ComputeLocalBounds replaces the box it is given with an empty one, and
// rendering or stopping notifies nothing.
TEST_F(SpriteFixture, WithoutAnimationsItIsEmpty) {
  Box3 bounds(1, 1, 1, 2, 2, 2);
  sprite->ComputeLocalBounds(bounds);
  EXPECT_EQ(bounds, Box3());
  EXPECT_EQ(sprite->GetCurrentAnimationId(), Sprite::kNoAnimation);
  EXPECT_EQ(sprite->GetCurrentAnimation(), nullptr);
  SizedSurface target(10, 10);
  sprite->Render(target, Box3(0, 0, 0, 10, 10, 0), Qel::Point2());
  sprite->StopAnimation();
  EXPECT_EQ(Take(), Log{});
}

TEST_F(SpriteFixture, AutomaticIdsAreFourDecimalDigits) {
  // Automatic ids count up from "0000" while nothing is taken.
  EXPECT_EQ(sprite->AddAnimation(MakeAnimation(1, 0)), IdOf("0000"));
  EXPECT_EQ(sprite->AddAnimation(MakeAnimation(1, 0)), IdOf("0001"));
  auto third = MakeAnimation(1, 0);
  EXPECT_EQ(sprite->AddAnimation(third), IdOf("0002"));
  EXPECT_EQ(IdOf("0042"), 0x32343030u);

  // An animation already held is refused again, whether the id is automatic or given, as is a null
  // animation, the id kNoAnimation, or an id already taken.
  EXPECT_EQ(sprite->AddAnimation(third), Sprite::kNoAnimation);
  EXPECT_FALSE(sprite->AddAnimation(77, third));
  EXPECT_EQ(sprite->AddAnimation(nullptr), Sprite::kNoAnimation);
  EXPECT_FALSE(sprite->AddAnimation(Sprite::kNoAnimation, MakeAnimation(1, 0)));
  EXPECT_FALSE(sprite->AddAnimation(IdOf("0001"), MakeAnimation(1, 0)));
  EXPECT_EQ(sprite->GetAnimationId(third.get()), IdOf("0002"));
  EXPECT_EQ(sprite->GetAnimation(IdOf("0002")), third.get());

  // Holding "0001" and "0002" (count 2), the counter starts at 2, finds it taken, and takes "0003".
  Sprite other;
  ASSERT_TRUE(other.AddAnimation(IdOf("0001"), MakeAnimation(1, 0)));
  ASSERT_TRUE(other.AddAnimation(IdOf("0002"), MakeAnimation(1, 0)));
  EXPECT_EQ(other.AddAnimation(MakeAnimation(1, 0)), IdOf("0003"));
}

// Four decimal digits allow exactly 10000 automatic ids, "0000" to "9999"; the next request gets
// none, and the refused animation is not held.
TEST_F(SpriteFixture, WithEveryAutomaticIdTakenNoneIsGiven) {
  std::vector<std::shared_ptr<Animation>> animations;
  for (int i = 0; i < 10000; ++i) {
    animations.push_back(std::make_shared<Animation>(&clock, true));
    ASSERT_NE(sprite->AddAnimation(animations.back()), Sprite::kNoAnimation);
  }
  auto extra = std::make_shared<Animation>(&clock, true);
  EXPECT_EQ(sprite->AddAnimation(extra), Sprite::kNoAnimation);
  EXPECT_EQ(sprite->GetAnimationCount(), 10000);
  EXPECT_EQ(sprite->GetAnimationId(extra.get()), Sprite::kNoAnimation);
}

TEST_F(SpriteFixture, PlayingSwitchesAnimationsAndRelaysWhatTheyTell) {
  sprite->AddAnimation(1, MakeAnimation(2, Animation::kPlayModeLoop));
  sprite->AddAnimation(2, MakeAnimation(2, Animation::kPlayModeStop, 20));
  sprite->PlayAnimation(1u, 0);
  // Bounds change is told before play, both carrying the id the sprite holds the animation under.
  EXPECT_EQ(Take(), (Log{"sprt bndc 1", "sprt play 1"}));  // "chng" comes from the track: not relayed
  EXPECT_EQ(sprite->GetCurrentAnimationId(), 1u);
  Box3 bounds;
  sprite->GetBounds(bounds);
  EXPECT_EQ(bounds, Box3(0, 0, 0, 10, 10, 0));

  sprite->PlayAnimation(9u, 0);  // not held: the current one plays on
  EXPECT_EQ(sprite->GetCurrentAnimationId(), 1u);
  // Step is given times, not lengths, as the later clock.Step(clock.GetTime() + 250) shows. By
  // 1100 one frame change has been heard, so the bounds are those of frame 1.
  clock.Step(1000);
  clock.Step(1100);
  EXPECT_EQ(Take(), (Log{"sprt bndc 1"}));
  sprite->GetBounds(bounds);
  EXPECT_EQ(bounds, Box3(1, 0, 0, 12, 11, 0));
  // The second frame ends, the loop wraps back to frame 0, and both the loop and the new bounds
  // are relayed.
  clock.Step(1200);
  EXPECT_EQ(Take(), (Log{"sprt loop 1", "sprt bndc 1"}));

  // Switching first stops the current animation, then plays the new one, whose frames of side 20
  // give its bounds.
  sprite->PlayAnimation(sprite->GetAnimation(2), 0);
  EXPECT_EQ(Take(), (Log{"sprt stop 1", "sprt bndc 2", "sprt play 2"}));
  sprite->GetBounds(bounds);
  EXPECT_EQ(bounds, Box3(0, 0, 0, 20, 20, 0));
  // Pausing and resuming are relayed with the animation's id.
  sprite->GetAnimation(2)->SetPaused(true);
  sprite->GetAnimation(2)->SetPaused(false);
  EXPECT_EQ(Take(), (Log{"sprt paus 2", "sprt upau 2"}));
}

TEST_F(SpriteFixture, AChainedAnimationStartsBeforeTheObserversHearTheEnd) {
  sprite->AddAnimation(0, MakeAnimation(1, Animation::kPlayModeStop));
  sprite->AddAnimation(2, MakeAnimation(1, Animation::kPlayModeLoop));
  sprite->SetNextAnimation(0, 2);
  sprite->PlayAnimation(0u, 0);
  clock.Step(1000);
  // Drops the events up to 1000, leaving only what happens when the one frame ends.
  Take();
  clock.Step(1100);
  // The chained animation 2 has started and reported its bounds before the "ende" of animation 0
  // is relayed.
  EXPECT_EQ(Take(), (Log{"sprt stop 0", "sprt bndc 0", "sprt bndc 2", "sprt play 2", "sprt ende 0"}));
  EXPECT_EQ(sprite->GetCurrentAnimationId(), 2u);
  EXPECT_TRUE(sprite->GetAnimation(2)->IsPlaying());

  // Clearing reports whether a chain was set: true the first time, false once nothing is chained.
  EXPECT_TRUE(sprite->ClearNextAnimation(0));
  EXPECT_FALSE(sprite->ClearNextAnimation(0));
  sprite->PlayAnimation(0u, 0);
  clock.Step(1200);
  clock.Step(1300);
  EXPECT_EQ(sprite->GetCurrentAnimationId(), 0u);  // ended, nothing chained
  EXPECT_FALSE(sprite->GetAnimation(0)->IsPlaying());
}

TEST_F(SpriteFixture, RemovingTheCurrentAnimationStopsItFirst) {
  auto first = MakeAnimation(1, Animation::kPlayModeLoop);
  sprite->AddAnimation(3, first);
  sprite->AddAnimation(4, MakeAnimation(1, Animation::kPlayModeLoop));
  sprite->PlayAnimation(3u, 0);
  Take();
  // Removing the current animation tells of its stop and leaves no current animation; a second
  // removal finds nothing.
  EXPECT_TRUE(sprite->RemoveAnimation(first.get()));
  EXPECT_EQ(Take(), (Log{"sprt stop 3"}));
  EXPECT_EQ(sprite->GetCurrentAnimation(), nullptr);
  EXPECT_FALSE(sprite->RemoveAnimation(first.get()));
  // Still subscribed: what the removed animation tells is relayed with no id.
  first->Play();
  EXPECT_EQ(Take(), (Log{"sprt bndc " + std::to_string(Sprite::kNoAnimation),
                         "sprt play " + std::to_string(Sprite::kNoAnimation)}));
  // Stopped and its events dropped, so the checks below see only the sprite's own animations.
  first->Stop();
  Take();

  sprite->PlayAnimation(4u, 0);
  // Id 3 is already gone, so only the removal of 4 succeeds.
  EXPECT_FALSE(sprite->RemoveAnimationById(3));
  EXPECT_TRUE(sprite->RemoveAnimationById(4));
  EXPECT_EQ(sprite->GetAnimationCount(), 0);
  sprite->AddAnimation(5, MakeAnimation(1, Animation::kPlayModeLoop));
  sprite->PlayAnimation(5u, 0);
  Take();
  sprite->RemoveAllAnimations();
  // The released animation, still observed, tells of its end of length as it goes: no id any more.
  EXPECT_EQ(Take(), (Log{"sprt stop 5", "sprt durc -1"}));
  EXPECT_EQ(sprite->GetAnimationCount(), 0);
}

// However an animation leaves the sprite, the sprite no longer knows it by its old id, even once
// another animation holds that id, and it may be held again under a new one, once.
TEST_F(SpriteFixture, AnAnimationThatLeftMayBeHeldAgainAndIsKnownByItsNewIdOnly) {
  const struct {
    const char* what;
    std::function<void(Sprite&, Animation*)> remove;
  } removals[] = {
      {"removed by id", [](Sprite& s, Animation*) { s.RemoveAnimationById(3); }},
      {"removed by itself", [](Sprite& s, Animation* a) { s.RemoveAnimation(a); }},
      {"all removed", [](Sprite& s, Animation*) { s.RemoveAllAnimations(); }},
  };
  for (const auto& r : removals) {
    SCOPED_TRACE(r.what);
    Sprite owner;
    const auto left = MakeAnimation(1, Animation::kPlayModeLoop);
    ASSERT_TRUE(owner.AddAnimation(3, left));
    ASSERT_TRUE(owner.AddAnimation(4, MakeAnimation(1, Animation::kPlayModeLoop)));
    owner.PlayAnimation(3u, 0);
    // Each way of removing must leave id 3 free for the successor below.
    r.remove(owner, left.get());
    const auto successor = MakeAnimation(1, Animation::kPlayModeLoop);
    ASSERT_TRUE(owner.AddAnimation(3, successor));
    EXPECT_EQ(owner.GetAnimationId(left.get()), Sprite::kNoAnimation);
    EXPECT_EQ(owner.GetAnimationId(successor.get()), 3u);
    // Playing an animation the sprite does not hold leaves no current animation.
    owner.PlayAnimation(left.get(), 0);
    EXPECT_EQ(owner.GetCurrentAnimation(), nullptr);
    EXPECT_FALSE(owner.RemoveAnimation(left.get()));

    // The animation that left can be held again under one new id only; a second add, by id or
    // automatic, is refused.
    EXPECT_TRUE(owner.AddAnimation(9, left));
    EXPECT_FALSE(owner.AddAnimation(10, left));
    EXPECT_EQ(owner.AddAnimation(left), Sprite::kNoAnimation);
    EXPECT_EQ(owner.GetAnimationId(left.get()), 9u);
    owner.PlayAnimation(left.get(), 0);
    EXPECT_EQ(owner.GetCurrentAnimationId(), 9u);
    EXPECT_TRUE(owner.RemoveAnimation(left.get()));
    EXPECT_EQ(owner.GetAnimation(9), nullptr);
    EXPECT_EQ(owner.GetAnimationId(successor.get()), 3u);
  }
}

// Each removal below runs with animation 3 current, and the observer's action replays it from
// within its stop.
TEST_F(SpriteFixture, AnAnimationStartedAgainByAnObserverOfItsStopIsNotKeptCurrentOnceRemoved) {
  const std::function<void(Sprite&)> removals[] = {
      [](Sprite& s) { s.RemoveAnimationById(3); },
      [](Sprite& s) { s.RemoveAnimation(s.GetAnimation(3)); },
      [](Sprite& s) { s.RemoveAllAnimations(); },
  };
  for (const auto& remove : removals) {
    auto owned = std::make_shared<Sprite>();
    Log events;
    NotificationLog owner(events);
    owned->AddObserver(&owner);
    // The sprite holds the only reference: the removal releases the animation.
    owned->AddAnimation(3, MakeAnimation(2, Animation::kPlayModeLoop));
    owned->PlayAnimation(3u, 0);
    bool once = false;
    // Reacts only to the first stop; the replay it starts would otherwise stop again and recurse.
    owner.m_action = [&](uint32_t, uint32_t event) {
      if (animtest::CodeText(event) != "stop" || once) return;
      once = true;
      owned->PlayAnimation(3u, 0);
    };
    remove(*owned);
    // Cleared before the checks, so later notifications run no action.
    owner.m_action = nullptr;
    EXPECT_TRUE(once);
    EXPECT_EQ(owned->GetAnimationCount(), 0);
    EXPECT_EQ(owned->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(owned->GetCurrentAnimationId(), Sprite::kNoAnimation);
    Box3 bounds;
    owned->GetBounds(bounds);
    EXPECT_TRUE(bounds.IsEmpty());
    // Moves the clock 250 ms past now with the sprite alive, so an animation wrongly kept current
    // would change frames.
    clock.Step(clock.GetTime() + 250);
  }
}

TEST_F(SpriteFixture, AnOwnerMayReleaseTheSpriteInsideAnyOfItsNotifications) {
  struct Case {
    const char* what;
    const char* releasedOn;
    int mode;
    bool chained;
  };
  const Case cases[] = {
      {"its own end", "ende", Animation::kPlayModeStop, false},
      {"its own end, with a chained animation", "ende", Animation::kPlayModeStop, true},
      {"the start of the chained animation", "play", Animation::kPlayModeStop, true},
      {"the stop before the end", "stop", Animation::kPlayModeStop, false},
      {"a loop", "loop", Animation::kPlayModeLoop, false},
      {"the hold at the end", "stal", Animation::kPlayModeHold, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The only strong reference; watched becomes expired only once the sprite is destroyed.
    std::shared_ptr<Sprite> owned = std::make_shared<Sprite>();
    std::weak_ptr<Sprite> watched = owned;
    Log events;
    NotificationLog owner(events);
    owned->AddObserver(&owner);
    owned->AddAnimation(0, MakeAnimation(2, c.mode));
    if (c.chained) {
      owned->AddAnimation(1, MakeAnimation(2, Animation::kPlayModeLoop));
      owned->SetNextAnimation(0, 1);
    }
    owned->PlayAnimation(0u, 0);
    const std::string code = c.releasedOn;
    bool started = false;
    owner.m_action = [&](uint32_t, uint32_t event) {
      // The chained play counts only once the first animation has ended.
      if (animtest::CodeText(event) == "stop") started = true;
      // Resetting owned inside the notification drops the sprite's last reference while it is
      // still telling its observers.
      if (animtest::CodeText(event) == code && (code != "play" || started)) owned.reset();
    };
    // Steps at 1000, 1150, 1300, 1450 and 1600, stopping as soon as owned has been released.
    for (uint32_t t = 1000; t <= 1600 && owned; t += 150) clock.Step(t);
    EXPECT_TRUE(watched.expired());
    // Steps the clock once more after the release, so animations of the destroyed sprite are
    // ticked too.
    clock.Step(2000);
  }
}

TEST_F(SpriteFixture, PlayingTheCurrentAnimationAgainRestartsItAtTheFrameAsked) {
  sprite->AddAnimation(1, MakeAnimation(3, Animation::kPlayModeLoop));
  sprite->PlayAnimation(1u, 0);
  clock.Step(1000);
  // At 1250 the three-frame loop has moved past frame 0, so the restart below is visible in the
  // bounds.
  clock.Step(1250);
  Take();
  // Replaying the current animation stops it and starts it again, telling of all three.
  sprite->PlayAnimation(1u, 0);
  EXPECT_EQ(Take(), (Log{"sprt stop 1", "sprt bndc 1", "sprt play 1"}));
  EXPECT_EQ(sprite->GetCurrentAnimationId(), 1u);
  Box3 bounds;
  sprite->GetBounds(bounds);
  EXPECT_EQ(bounds, Box3(0, 0, 0, 10, 10, 0));  // frame 0 again
  // Asked for frame 1, the restart shows its box of side 11 at x = 1.
  sprite->PlayAnimation(sprite->GetAnimation(1), 1);
  EXPECT_EQ(Take(), (Log{"sprt stop 1", "sprt bndc 1", "sprt play 1"}));
  sprite->GetBounds(bounds);
  EXPECT_EQ(bounds, Box3(1, 0, 0, 12, 11, 0));
}

TEST_F(SpriteFixture, AnObserverOfTheStopMayRearrangeTheAnimationsAboutToPlay) {
  struct Case {
    const char* what;
    // Done to the sprite when the current animation (id 1) tells of its first stop, while the
    // sprite was asked to play id 2 (the animation given).
    std::function<void(Sprite&, const std::shared_ptr<Animation>&)> onStop;
    uint32_t playing;  // the current id afterwards
    Log heard;         // after that first stop
  };
  const uint32_t none = Sprite::kNoAnimation;
  const Case cases[] = {
      {"nothing", [](Sprite&, const std::shared_ptr<Animation>&) {}, 2u, {"sprt bndc 2", "sprt play 2"}},
      {"the animation to play is removed",
       [](Sprite& s, const std::shared_ptr<Animation>&) { s.RemoveAnimationById(2); },
       none,
       {}},
      {"it is held anew under another id",
       [](Sprite& s, const std::shared_ptr<Animation>& second) {
         s.RemoveAnimationById(2);
         s.AddAnimation(7, second);
       },
       7u,
       {"sprt bndc 7", "sprt play 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = std::make_shared<Sprite>();
    Log events;
    NotificationLog owner(events);
    owned->AddObserver(&owner);
    const auto second = MakeAnimation(2, Animation::kPlayModeLoop, 20);
    owned->AddAnimation(1, MakeAnimation(2, Animation::kPlayModeLoop));
    owned->AddAnimation(2, second);
    owned->AddAnimation(3, MakeAnimation(2, Animation::kPlayModeLoop, 30));
    owned->PlayAnimation(1u, 0);
    bool once = false;
    owner.m_action = [&](uint32_t, uint32_t event) {
      if (animtest::CodeText(event) != "stop" || once) return;
      once = true;
      c.onStop(*owned, second);
    };
    // Drops the events of the first play so only those of the switch to id 2 are compared.
    events.clear();
    // The switch tells of animation 1's stop before anything else, so onStop runs while the sprite
    // is between the two animations.
    owned->PlayAnimation(2u, 0);
    owner.m_action = nullptr;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "sprt stop 1");
    EXPECT_EQ(Log(events.begin() + 1, events.end()), c.heard);
    EXPECT_EQ(owned->GetCurrentAnimationId(), c.playing);
    // The second animation runs only where it was still held, under id 2 or the new id 7.
    EXPECT_EQ(second->IsPlaying(), c.playing == 2u || c.playing == 7u);
  }
}
