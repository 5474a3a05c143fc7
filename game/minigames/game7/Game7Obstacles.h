// One of the ride's obstacles or shells: it crosses the screen on a lane, swerves, knocks into
// others, is caught by the vortex, and scores or hurts when the turtle touches it.
#pragma once

#include <cstdint>

#include "framework/objects/Ambient.h"
#include "game7/Game7Node.h"

class Game7Node::Obstacles : public Ambient {
public:
  // Where crossings start and end: off the right and the left edge.
  static constexpr float kRightEdge = 850.0f;
  static constexpr float kLeftEdge = -75.0f;
  // Animation ids the node sets and waits for.
  static constexpr uint32_t kSwim = 0;
  static constexpr uint32_t kFlourish = 1;
  static constexpr uint32_t kKnocked = 2;
  static constexpr uint32_t kEntering = 3;
  static constexpr uint32_t kSwallowed = 4;
  static constexpr uint32_t kSwerving = 5;

  // Of a kind (1 to 10 but 7), scoring its points when the turtle touches it.
  Obstacles(const char* objectName, const char* spriteName, int32_t kind, int32_t points);
  ~Obstacles() override;

  // The sprite of a kind (1 to 10 but 7); groupers of kind 6 have three looks, chosen by the draw.
  static const char* SpriteOf(int32_t kind, int32_t draw);
  // Kinds 1 to 6 cost a hit; shells (8 to 10) only score.
  static bool IsHarmful(int32_t kind) { return kind >= 1 && kind <= 6; }
  static bool IsShell(int32_t kind) { return kind >= 8; }

  int32_t GetKind() const { return m_kind; }
  int32_t GetPoints() const { return m_points; }
  // The lane it crossed on last, the edge it entered at, and where it heads.
  float GetLaneY() const { return m_laneY; }
  float GetStartX() const { return m_startX; }
  float GetTargetX() const { return m_targetX; }
  float GetTargetY() const { return m_targetY; }
  // Left its lane (bounce or swerve): when it stops it heads for the left edge instead of leaving.
  bool IsDeflected() const { return m_deflected; }
  void SetDeflected(bool deflected) { m_deflected = deflected; }
  bool IsSwallowed() const { return m_swallowed; }

  // Heads for the far edge along the lane, drifting 5 pixels toward the middle of the screen's
  // height on the way: up heading right, down heading left.
  void SetLane(float laneY, bool headingRight);
  // Enters at the edge it heads away from and swims at that speed.
  void Enter(float laneY, bool headingRight, float speed);
  // Swims toward (x, y) at that speed.
  void HeadFor(float x, float y, float speed);
  // Swims on toward the point it headed for.
  void SwimOn(float speed);
  // Back in the pool for the next level: not swallowed.
  void ReturnToPool() { m_swallowed = false; }
  // Caught by the vortex, once: it stops colliding and plays its swallowed animation.
  void Swallow();
  // Knocked by another: off its lane, back a little or down and aside, by where it was heading.
  void KnockAside(float speed);

private:
  int32_t m_kind;
  int32_t m_points;
  float m_laneY = 0.0f;
  float m_startX = 0.0f;
  float m_targetY = 0.0f;
  float m_targetX = 0.0f;
  bool m_deflected = false;
  bool m_swallowed = false;
};
