// The kelp ball the fish throws through the submarine room.
#pragma once

#include <cstdint>

#include "core/Point2.h"
#include "framework/motion/AngularMotionPath.h"
#include "framework/objects/Ambient.h"
#include "game5/GM5BallBubblesMgr.h"
#include "game5/GM5DeflectBubblesMgr.h"
#include "game5/Game5Node.h"

// The kelp ball: its path, its perspective zone and its bubbles.
class Game5Node::GM5Ball {
public:
  virtual ~GM5Ball() = default;

  // The sprite that shows the ball, at its zone's flight animation; the ball flies by the game clock.
  void Attach(Ambient* sprite);
  // s is half the drawn size.
  void SetSize(int32_t s);
  int32_t GetHalfSize() const { return m_halfSize; }
  // The sprite centred on the path's point.
  void SyncSprite();
  void SetSpritePosition(int32_t x, int32_t y);
  int32_t GetX() const { return m_path.GetX(); }
  int32_t GetY() const { return m_path.GetY(); }
  Qel::Point2 GetPoint() const { return {GetX(), GetY()}; }
  // The point before the step is kept for the jellyfish's bounce.
  void Step();
  // A new zone changes speed, size and the flight animation, keeping the frame where the new
  // animation has it.
  void SetSpeedForDepth(float base, float boost);
  // From a flight animation (0 to 4) to its bounce animation (5 to 9).
  void PlayBounceAnimation();
  bool IsOffScreen() const;
  bool IsSpriteVisible() const;

  Ambient* GetSprite() const { return m_sprite; }
  // The ball leaves its sprite and its bubbles theirs, as before activation.
  void Detach();
  // The ball at a point, with the point before its step there too.
  void StartAt(float x, float y);
  // The ball at a point; the point before its step stays.
  void MoveTo(float x, float y);
  int32_t GetHeading() const { return m_path.GetHeading(); }
  void SetHeading(int32_t heading);
  float GetSpeed() const { return m_path.GetSpeed(); }
  void SetSpeed(float speed);
  // The next step is timed from now.
  void ResetStepClock();
  const AngularMotionPath& GetPath() const { return m_path; }
  // Where the ball was before its last step.
  int32_t GetPrevX() const { return m_prevX; }
  int32_t GetPrevY() const { return m_prevY; }
  int32_t GetDepthZone() const { return m_depthZone; }
  // The right edge's point of the drawn ball, from its sprite's corner.
  Qel::Point2 GetRightPoint() const { return m_right; }
  GM5BallBubblesMgr& GetTrail() { return m_trail; }
  const GM5BallBubblesMgr& GetTrail() const { return m_trail; }
  GM5DeflectBubblesMgr& GetBounceBubbles() { return m_bounceBubbles; }
  const GM5DeflectBubblesMgr& GetBounceBubbles() const { return m_bounceBubbles; }

private:
  Ambient* m_sprite = nullptr;
  int32_t m_halfSize = 12;
  AngularMotionPath m_path;
  GM5BallBubblesMgr m_trail;
  GM5DeflectBubblesMgr m_bounceBubbles;
  int32_t m_depthZone = 4;
  int32_t m_prevX = -1;
  int32_t m_prevY = -1;
  Qel::Point2 m_center;
  Qel::Point2 m_left;
  Qel::Point2 m_top;
  Qel::Point2 m_bottom;
  Qel::Point2 m_right;
};
