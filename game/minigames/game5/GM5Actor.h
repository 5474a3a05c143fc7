// The player's fish of the submarine ball game.
#pragma once

#include <cstdint>

#include "core/Point2.h"
#include "framework/motion/CircularMotionPath.h"
#include "framework/motion/TzDeflectingSphere.h"
#include "framework/objects/Ambient.h"
#include "game5/Game5Node.h"

// The player's fish: it swims along an arc at the bottom of the room under the pointer, bobs, turns
// the way it moves, and holds, throws, catches and bounces the ball with the upper half of its
// circle.
class Game5Node::GM5Actor {
public:
  static constexpr int32_t kFacingRight = 1;
  static constexpr int32_t kFacingLeft = 2;
  // Steps the fish ignores the ball for after a bounce.
  static constexpr int32_t kBounceCooldown = 14;

  // The mouse position and the bob's start are taken now; the arc and the circle stand where the
  // room has them.
  GM5Actor();
  virtual ~GM5Actor() = default;

  // The sprite that shows the fish.
  void Attach(SpriteObject* sprite);
  // A ball loaded afresh: neither held nor waited for, and the fish ready to bounce it.
  void Reset();
  void SetBallHeld(bool held);
  void SetButtonHeld(bool held);

  void SetAnimation(int32_t id);
  void StartThrow();
  void PlayCatch();
  void PlayBounce();
  void Hurry();
  // At each loop of the fish's animation; true when it was throwing. The first reads the display's
  // mouse.
  bool UpdateAnimation();
  bool UpdateAnimation(Qel::Point2 mouse);
  void Bob();
  void SyncSprite();
  Qel::Point2 GetHandPoint() const;
  bool TouchesPoint(Qel::Point2 point) const;
  bool TryCatch(Qel::Point2 point);
  // The new heading, or -1; a bounce keeps its contact angle (out of the circle) in m_contactAngle.
  int32_t Bounce(int32_t heading, Qel::Point2 point);

  // Test seam: the fish in any pose, facing either way, the pointer last seen at a point; play
  // reaches most poses only through a run of loops, throws, catches and bounces.
  void SetPoseForTesting(int32_t pose, int32_t facing, Qel::Point2 lastMouse);

  SpriteObject* GetSprite() const { return m_sprite; }
  // Where the sprite's corner stands from the arc's point.
  Qel::Point2 GetSpriteOffset() const { return m_spriteOffset; }
  const CircularMotionPath& GetArc() const { return m_arc; }
  // Follows the pointer along the arc: the display's, or one at a point.
  void TrackCursor() { m_arc.TrackCursor(); }
  void TrackCursor(Qel::Point2 mouse) { m_arc.TrackCursor(mouse); }
  const TzDeflectingSphere& GetCircle() const { return m_circle; }
  bool IsBallHeld() const { return m_ballHeld; }
  bool IsButtonHeld() const { return m_buttonHeld; }
  // The steps left in which the fish ignores the ball.
  int32_t GetBounceCooldown() const { return m_bounceCooldown; }
  void SetBounceCooldown(int32_t steps) { m_bounceCooldown = steps; }
  Qel::Point2 GetLastMouse() const { return m_lastMouse; }
  int32_t GetFacing() const { return m_facing; }
  int32_t GetPose() const { return m_pose; }
  // What the bob has moved the sprite by.
  float GetBobApplied() const { return m_bobApplied; }
  // The last bounce's contact angle on the circle.
  int32_t GetContactAngle() const { return m_contactAngle; }

private:
  SpriteObject* m_sprite = nullptr;
  Qel::Point2 m_spriteOffset;
  CircularMotionPath m_arc;
  TzDeflectingSphere m_circle;
  bool m_ballHeld = false;
  bool m_buttonHeld = false;
  int32_t m_bounceCooldown = 0;
  Qel::Point2 m_lastMouse;
  int32_t m_movement = 0;
  int32_t m_facing = kFacingLeft;
  int32_t m_pose = 0;
  float m_bob = 0.0f;
  float m_bobStep = 1.0f;
  int32_t m_nextBobAt = 0;
  float m_bobApplied = 0.0f;
  int32_t m_contactAngle = 0;
};
