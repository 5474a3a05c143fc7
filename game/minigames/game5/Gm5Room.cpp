// The submarine room the ball bounces in.
#include "game5/Gm5Room.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "game5/GM5Ball.h"

Game5Node::Gm5Room::Gm5Room() {
  m_bulkheads[0].Set({114, -26}, 208.0f);
  m_bulkheads[0].SetBounds(37, 106, 800, 600);
  m_bulkheads[1].Set({668, -36}, 208.0f);
  m_bulkheads[1].SetBounds(0, 106, 762, 600);
  m_ceiling.Set({-100, -24}, {1000, 120}, 0);
  m_leftWall.Set({-90, -100}, {126, 800}, 3);
  m_rightWall.Set({764, -100}, {126, 800}, 2);
}

Game5Node::Gm5Room::Bounces Game5Node::Gm5Room::BouncePass(
    GM5Ball& ball, const std::function<bool(Qel::Point2)>& jellyfishStep) {
  // Each wall or ceiling turn, and a jellyfish turn, returns at once, so at most one of them
  // happens per pass; only the bulkheads can add up, to a count of 2.
  Bounces bounces;
  // Every test uses this point, read before any move, so a bulkhead moving the ball does not
  // change what the other bulkhead is tested against.
  const Qel::Point2 p = ball.GetPoint();

  // The ceiling turns the ball without moving it, unlike the side walls below.
  if (m_ceiling.Contains(p)) {
    bounces.wall = true;
    ball.SetHeading(m_ceiling.Deflect(ball.GetHeading()));
    ball.PlayBounceAnimation();
    ball.GetBounceBubbles().Spawn(p.X(), p.Y());
    return bounces;
  }
  // The side walls put the ball just off their edge, so that the next pass does not turn it again.
  for (auto [wall, off] : {std::pair{&m_rightWall, -1}, std::pair{&m_leftWall, 1}}) {
    if (!wall->Contains(p)) continue;
    bounces.wall = true;
    ball.SetHeading(wall->Deflect(ball.GetHeading()));
    ball.PlayBounceAnimation();
    const Qel::Point2 edge = wall->GetEdgePoint(p);
    // With off -1 for the right wall, an edge point at x 764 puts the ball at 763.
    ball.MoveTo(static_cast<float>(edge.X() + off), static_cast<float>(edge.Y()));
    ball.SyncSprite();
    ball.GetBounceBubbles().Spawn(edge.X(), edge.Y());
    return bounces;
  }
  // An empty jellyfishStep is skipped; when it answers true the bulkheads are not tried this pass.
  if (jellyfishStep && jellyfishStep(p)) {
    bounces.jellyfish = true;
    return bounces;
  }
  for (TzDeflectingSphere& bulkhead : m_bulkheads) {
    if (!bulkhead.Contains(p)) continue;
    ++bounces.bulkheads;
    // Deflect is handed normal, and the value it holds after the call picks the point on the
    // bulkhead that the ball is moved out to.
    int32_t normal = 0;
    ball.SetHeading(bulkhead.Deflect(ball.GetHeading(), p.X(), p.Y(), normal));
    const Qel::Point2 out = bulkhead.GetPointAtAngle(normal);
    ball.MoveTo(static_cast<float>(out.X()), static_cast<float>(out.Y()));
    ball.SyncSprite();
    ball.PlayBounceAnimation();
    ball.GetBounceBubbles().Spawn(out.X(), out.Y());
  }
  return bounces;
}
