// A jellyfish of the submarine ball game, which the ball bounces off for points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/Point2.h"
#include "framework/motion/LimitingAngledMotionPath.h"
#include "framework/motion/TzDeflectingSphere.h"
#include "framework/objects/Ambient.h"
#include "game5/Game5Node.h"

// A jellyfish drifting left and right along its row between limits of its own; the ball bounces
// off it for points.
class Game5Node::GM5JellyFish {
public:
  static constexpr int32_t kSlotCount = 6;
  static constexpr int32_t kPoints = 10;

  struct Row {
    int32_t y;
    int32_t depth;
    int32_t leftBase;
    int32_t rightBase;
    const char* sprite;
    float radius;
  };
  static const Row& RowOf(int32_t slot);
  // Pixels per game step: the base and up to the spread more.
  struct Speed {
    float base;
    float spread;
  };
  static Speed SpeedFor(int32_t level);

  // Heads left or right at even chance.
  GM5JellyFish();
  virtual ~GM5JellyFish();

  // Takes a row not yet taken this level (marking it), makes the sprite "gm5JellyfishTYR<index>" and
  // adds it to the node. Throws as Ambient does when the row's sprite is missing.
  void SetUp(GameNode& node, int32_t index, int32_t level, std::array<bool, kSlotCount>& taken);
  // Takes the sprite out of the node and deletes it.
  void Clear(GameNode& node);
  void Update(int32_t level);
  // True once each time the point comes into the circle.
  bool TestHit(Qel::Point2 point);
  // The ball, coming from the point before its step, turns off the circle; the sprite shows the hit.
  int32_t Deflect(int32_t heading, int32_t fromX, int32_t fromY);

  Ambient* GetSprite() const { return m_sprite.get(); }
  int32_t GetPoints() const { return m_points; }
  // A hit counts only once the ball has been outside the circle since the last.
  bool IsArmed() const { return m_armed; }
  const TzDeflectingSphere& GetCircle() const { return m_circle; }
  const LimitingAngledMotionPath& GetPath() const { return m_path; }
  // The row taken, or -1 before the set-up.
  int32_t GetSlot() const { return m_slot; }

  // Test seam: the jellyfish at x on its row, heading and swimming at a speed between limits: a
  // drawn course reaches a turn at a given step only by chance.
  void SetCourseForTesting(int32_t x, int32_t heading, float speed, int32_t leftLimit, int32_t rightLimit);

private:
  std::unique_ptr<Ambient> m_sprite;
  int32_t m_points = kPoints;
  bool m_armed = false;
  TzDeflectingSphere m_circle;
  LimitingAngledMotionPath m_path;
  int32_t m_slot = -1;
};
