// One bubble of the submarine ball game, risen from the ball.
#pragma once

#include <cstdint>

#include "framework/objects/Ambient.h"
#include "game5/Game5Node.h"

// One bubble that rises from the ball.
class Game5Node::GM5BallBubbles {
public:
  virtual ~GM5BallBubbles() = default;

  Ambient* GetSprite() const { return m_sprite; }
  void SetSprite(Ambient* sprite) { m_sprite = sprite; }
  bool IsInUse() const { return m_inUse; }
  // A bubble with a sprite that is not in use can rise.
  bool CanRise() const { return m_sprite && !m_inUse; }
  // Rises from a point, its sprite standing off from it; the sprite's animation starts over.
  void Rise(int32_t x, int32_t y);
  void Free() { m_inUse = false; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }

private:
  Ambient* m_sprite = nullptr;
  bool m_inUse = false;
  float m_x = 1000.0f;
  float m_y = 1000.0f;
};
