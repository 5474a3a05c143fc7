// A straight wall of the submarine, which turns the ball off one side.
#pragma once

#include <cstdint>

#include "core/Point2.h"
#include "framework/motion/TzDeflectingRect.h"
#include "game5/Game5Node.h"

class Game5Node::GM5RectWall {
public:
  virtual ~GM5RectWall() = default;

  // The wall's rectangle and the side it turns the ball off (TzDeflectingRect's side codes).
  void Set(Qel::Point2 position, Qel::Point2 size, int32_t side) { m_rect.SetWithSide(position, size, side); }
  bool Contains(Qel::Point2 point) const { return m_rect.Contains(point); }
  int32_t Deflect(int32_t heading) { return m_rect.Deflect(heading); }
  Qel::Point2 GetEdgePoint(Qel::Point2 point) const { return m_rect.GetEdgePoint(point); }

private:
  TzDeflectingRect m_rect;
};
