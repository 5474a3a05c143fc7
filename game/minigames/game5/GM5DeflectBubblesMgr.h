// The bubbles that mark where the kelp ball bounced.
#pragma once

#include <array>
#include <cstdint>

#include "framework/objects/Ambient.h"
#include "game5/GM5BallBubbles.h"
#include "game5/Game5Node.h"

// The bubbles that mark a bounce.
class Game5Node::GM5DeflectBubblesMgr {
public:
  static constexpr int32_t kCount = 3;

  virtual ~GM5DeflectBubblesMgr() = default;

  void Spawn(int32_t x, int32_t y);
  void Free(int32_t index);
  int32_t IndexOf(const void* sprite) const;
  void SetSprite(int32_t index, Ambient* sprite);
  const GM5BallBubbles& GetBubble(int32_t index) const;
  void Clear();

private:
  std::array<GM5BallBubbles, kCount> m_bubbles;
};
