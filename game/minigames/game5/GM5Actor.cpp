// The player's fish.
#include "game5/GM5Actor.h"

#include <initializer_list>

#include "framework/app/MainApp.h"
#include "framework/motion/MotionMath.h"
#include "game5/Gm5Sprites.h"
#include "graphics/surfaces/DisplayDevice.h"
#include "platform/win/kernel/Random.h"

namespace {

// The mouse must move this far in x between two loops for the fish to turn.
constexpr int32_t kTurnDistance = 28;
// The bob moves at most once per 100 ms. It reverses by 0.6 per step once it passes ±3.25.
constexpr int32_t kBobInterval = 100;
constexpr float kBobLimit = 3.25f;
constexpr float kBobReturn = 0.6f;
// Where the circle's centre stands from the arc point, by facing.
constexpr Qel::Point2 kCircleFacingLeft{60, 64};
constexpr Qel::Point2 kCircleFacingRight{26, 64};
// Animations of poses 0 to 3 are these plus the pose: the fish with or without the ball.
constexpr int32_t kHoldingBase = 0;
constexpr int32_t kFreeBase = 10;

// Plain linear search; an empty list gives false.
bool IsOneOf(int32_t pose, std::initializer_list<int32_t> poses) {
  for (const int32_t p : poses) {
    if (p == pose) return true;
  }
  return false;
}

// Without a display the mouse reads as a default point.
Qel::Point2 DisplayMouse() {
  if (Qel::DisplayDevice* display = GetApp().GetDisplay()) return display->GetMousePosition();
  return {};
}

}  // namespace

// m_bob starts at one of ten values, rand() % 10 times 0.325, that is 0 to 2.925.
Game5Node::GM5Actor::GM5Actor()
    : m_spriteOffset(339, 420),
      m_lastMouse(DisplayMouse()),
      m_bob(static_cast<float>(plat::win::rand() % 10) * 0.325f) {
  m_arc.Set({352, 1164}, 736, 320);
  m_circle.Set({339, 420}, 78.0f);
}

void Game5Node::GM5Actor::Attach(SpriteObject* sprite) {
  m_sprite = sprite;
}

// Pose and facing are kept, so the fish goes on with its current animation.
void Game5Node::GM5Actor::Reset() {
  m_ballHeld = false;
  m_buttonHeld = false;
  m_bounceCooldown = 0;
}

void Game5Node::GM5Actor::SetBallHeld(bool held) {
  m_ballHeld = held;
}

void Game5Node::GM5Actor::SetButtonHeld(bool held) {
  m_buttonHeld = held;
}

void Game5Node::GM5Actor::SetPoseForTesting(int32_t pose, int32_t facing, Qel::Point2 lastMouse) {
  m_pose = pose;
  m_facing = facing;
  m_lastMouse = lastMouse;
}

void Game5Node::GM5Actor::SetAnimation(int32_t id) {
  if (m_sprite && id >= 0) m_sprite->SetAnimation(static_cast<uint32_t>(id), 0);
}

// Pose 4 faces left and pose 5 faces right. Raising the cooldown from 0 makes Bounce ignore the
// ball while it counts up to kBounceCooldown.
void Game5Node::GM5Actor::StartThrow() {
  m_pose = m_facing == kFacingLeft ? 4 : 5;
  SetAnimation(m_pose);
  ++m_bounceCooldown;
}

void Game5Node::GM5Actor::PlayCatch() {
  m_pose = m_facing == kFacingRight ? 9 : 8;
  SetAnimation(m_pose);
}

void Game5Node::GM5Actor::PlayBounce() {
  m_pose = m_facing == kFacingRight ? 21 : 20;
  SetAnimation(m_pose);
}

// A throw is never cut short by a hurry.
void Game5Node::GM5Actor::Hurry() {
  if (m_pose == 4 || m_pose == 5) return;
  m_pose = m_facing == kFacingRight ? 23 : 22;
  SetAnimation(m_pose);
}

bool Game5Node::GM5Actor::UpdateAnimation() {
  return UpdateAnimation(DisplayMouse());
}

bool Game5Node::GM5Actor::UpdateAnimation(Qel::Point2 mouse) {
  const bool throwing = m_pose == 4 || m_pose == 5;
  // A turn needs more than 28 pixels in x since the previous loop. m_lastMouse is updated every
  // call, so a drag of 20 pixels per loop never turns the fish, however far it goes.
  if (mouse.X() < m_lastMouse.X() - kTurnDistance) {
    m_movement = 2;
    m_facing = kFacingLeft;
  } else if (mouse.X() > m_lastMouse.X() + kTurnDistance) {
    m_movement = 1;
    m_facing = kFacingRight;
  } else {
    m_movement = 0;
  }
  m_lastMouse = mouse;
  // The holding animations are used only while the ball is held and no throw is under way.
  const int32_t base = !m_ballHeld || throwing ? kFreeBase : kHoldingBase;
  const int32_t pose = m_pose;

  if (m_buttonHeld && !m_ballHeld) {
    // Ready to catch.
    bool play = true;
    if (m_movement == 0) {
      m_pose = m_facing == kFacingRight ? 17 : 16;
    } else if (m_movement == 1) {
      // Coming from one of these poses while moving right, the fish takes pose 19 for one loop.
      // The next loop moving right finds 19 outside the list and sets 17.
      if (IsOneOf(pose, {0, 2, 4, 8, 16, 18, 20})) {
        m_pose = 19;
      } else if (pose == 17) {
        play = false;
      } else {
        m_pose = 17;
      }
    } else {
      if (IsOneOf(pose, {1, 3, 5, 9, 17, 19, 21})) {
        m_pose = 18;
      } else if (pose == 16) {
        play = false;
      } else {
        m_pose = 16;
      }
    }
    if (play) SetAnimation(m_pose);
    return throwing;
  }

  // The same two-loop pattern applies here: a listed pose goes to 3, and the next loop moving
  // right turns 3 into 1. Hurry poses go 22 or 24 to 25, then 25 to 23.
  if (m_movement == 1) {
    if (IsOneOf(pose, {0, 2, 16, 18, 20})) {
      m_pose = 3;
    } else if (IsOneOf(pose, {1, 3, 4, 5, 8, 9, 17, 19, 21})) {
      m_pose = 1;
    } else if (pose == 22 || pose == 24) {
      m_pose = 25;
    } else if (pose == 25) {
      m_pose = 23;
    }
  } else if (m_movement == 2) {
    if (IsOneOf(pose, {0, 2, 4, 5, 8, 9, 16, 18, 20})) {
      m_pose = 0;
    } else if (IsOneOf(pose, {1, 3, 17, 19, 21})) {
      m_pose = 2;
    } else if (pose == 23 || pose == 25) {
      m_pose = 24;
    } else if (pose == 24) {
      m_pose = 22;
    }
  } else {
    if (IsOneOf(pose, {0, 1, 4, 5, 8, 9, 16, 17, 18, 19, 20, 21})) {
      m_pose = m_facing == kFacingRight ? 1 : 0;
    } else if (pose == 2) {
      m_pose = 0;
    } else if (pose == 3) {
      m_pose = 1;
    } else if (pose == 24) {
      m_pose = 22;
    } else if (pose == 25) {
      m_pose = 23;
    }
  }
  // Poses 0 to 3 are shown offset by base, poses 22 to 25 as they are, and any other pose leaves
  // the sprite's animation unchanged.
  if (m_pose >= 0 && m_pose <= 3) {
    SetAnimation(base + m_pose);
  } else if (m_pose >= 22 && m_pose <= 25) {
    SetAnimation(m_pose);
  }
  return throwing;
}

// The step starts at +1, so the first rise is faster than later swings. From 2.925 the bob reaches
// 3.925, then falls by 0.6 until it reaches -3.25 or below, and so can pass a limit by up to one
// step.
void Game5Node::GM5Actor::Bob() {
  if (!gm5::IsPast(m_nextBobAt)) return;
  m_nextBobAt = GameTimeNow() + kBobInterval;
  m_bob += m_bobStep;
  if (m_bob <= -kBobLimit) {
    m_bobStep = kBobReturn;
  } else if (m_bob >= kBobLimit) {
    m_bobStep = -kBobReturn;
  }
  m_bobApplied = m_bob;
}

// The sprite's corner is the arc point minus m_spriteOffset, with the bob truncated into y. The
// circle follows the arc point without the bob, shifted by facing, and keeps its radius.
void Game5Node::GM5Actor::SyncSprite() {
  const int32_t x = m_arc.GetX();
  const int32_t y = m_arc.GetY();
  if (m_sprite) {
    m_sprite->SetPosition(static_cast<float>(x - m_spriteOffset.X()),
                          static_cast<float>(Motion::TruncateToInt(y - m_spriteOffset.Y() + m_bobApplied)));
  }
  const Qel::Point2 offset = m_facing == kFacingLeft ? kCircleFacingLeft : kCircleFacingRight;
  m_circle.Set({x + offset.X(), y + offset.Y()}, m_circle.GetRadius());
}

// The hand point includes the bob, unlike the circle's centre.
Qel::Point2 Game5Node::GM5Actor::GetHandPoint() const {
  return {m_arc.GetX(), Motion::TruncateToInt(m_arc.GetY() + m_bobApplied)};
}

bool Game5Node::GM5Actor::TouchesPoint(Qel::Point2 point) const {
  return m_circle.TestHit(point);
}

// A catch needs the button held and a hit on the circle. It sets m_ballHeld but leaves the pose
// alone.
bool Game5Node::GM5Actor::TryCatch(Qel::Point2 point) {
  if (!m_buttonHeld || !m_circle.TestHit(point)) return false;
  m_ballHeld = true;
  return true;
}

int32_t Game5Node::GM5Actor::Bounce(int32_t heading, Qel::Point2 point) {
  // Trace from 1: the calls seen at 1 to 13 each add one and return -1. The call seen at 14 clears
  // the count and tests the hit, so 13 calls are ignored.
  if (m_bounceCooldown != 0) {
    if (m_bounceCooldown < kBounceCooldown) {
      ++m_bounceCooldown;
      return -1;
    }
    m_bounceCooldown = 0;
  }
  if (!m_circle.TestHit(point)) return -1;
  int32_t normal = 0;
  const int32_t out = m_circle.Deflect(heading, point.X(), point.Y(), normal);
  // The normal points into the circle where the ball comes from above; the ball goes back out.
  m_contactAngle = (normal + 180) % 360;
  m_bounceCooldown = 1;
  return out;
}
