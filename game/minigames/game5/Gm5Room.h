// The submarine room the ball bounces in: its ceiling, side walls and bulkheads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/Point2.h"
#include "framework/motion/TzDeflectingSphere.h"
#include "game5/GM5RectWall.h"
#include "game5/Game5Node.h"

// The ceiling, the side walls and the two round bulkheads that hang from the ceiling.
class Game5Node::Gm5Room {
public:
  Gm5Room();
  virtual ~Gm5Room() = default;

  // What one pass turned the ball off, for the node's sounds.
  struct Bounces {
    bool wall = false;
    int32_t bulkheads = 0;
    bool jellyfish = false;
  };
  // The ceiling, else a side wall, else whatever jellyfishStep takes (it answers whether one
  // turned the ball), else both bulkheads in turn.
  Bounces BouncePass(GM5Ball& ball, const std::function<bool(Qel::Point2)>& jellyfishStep);

private:
  std::array<TzDeflectingSphere, 2> m_bulkheads;
  GM5RectWall m_ceiling;
  GM5RectWall m_leftWall;
  GM5RectWall m_rightWall;
};
