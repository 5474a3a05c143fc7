// The kelp ball's trail of bubbles.
#pragma once

#include <array>
#include <cstdint>

#include "framework/objects/Ambient.h"
#include "game5/GM5BallBubbles.h"
#include "game5/Game5Node.h"

// The trail: a bubble now and then while the ball is shown.
class Game5Node::GM5BallBubblesMgr {
public:
  static constexpr int32_t kCount = 20;

  virtual ~GM5BallBubblesMgr() = default;

  // Every update: the first call only draws the next spawn time; once it has passed, a new one is
  // drawn and a visible ball leaves a bubble.
  void Update(int32_t x, int32_t y, bool visible);
  // The first free bubble with a sprite rises from the point; none when all are in use.
  void Spawn(int32_t x, int32_t y);
  // Indices outside the trail are ignored.
  void Free(int32_t index);
  // The index of the bubble shown by that sprite, or -1.
  int32_t IndexOf(const void* sprite) const;
  // The sprite that shows the bubble of that index; indices outside the trail are ignored.
  void SetSprite(int32_t index, Ambient* sprite);
  // Indices outside the trail read a bubble that is never in use.
  const GM5BallBubbles& GetBubble(int32_t index) const;
  // Every bubble without its sprite and free, as before activation.
  void Clear();
  // The game time of the next spawn, or -1 before the first update.
  int32_t GetNextSpawnAt() const { return m_nextSpawnAt; }

private:
  std::array<GM5BallBubbles, kCount> m_bubbles;
  int32_t m_nextSpawnAt = -1;
};
