// A bubble of the kelp ball and the two sets of them: its trail and the marks of its bounces.
#include "game5/GM5BallBubbles.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "game5/GM5BallBubblesMgr.h"
#include "game5/GM5DeflectBubblesMgr.h"
#include "game5/Gm5Sprites.h"
#include "platform/win/kernel/Random.h"

namespace {

// Where a bubble's sprite stands from the point it rises from.
constexpr int32_t kBubbleOffsetX = 34;
// The offsets are subtracted, so the sprite's corner sits up and to the left of the point the
// bubble rises from; Rise stores that corner, not the point.
constexpr int32_t kBubbleOffsetY = 44;
// The trail's spawn interval: 160 ms and up to 80 more.
constexpr int32_t kTrailInterval = 160;
// Update adds a draw on 0 to kTrailSpread to kTrailInterval, so trail bubbles come about 160 to
// 240 ms apart.
constexpr int32_t kTrailSpread = 80;

// Takes the first bubble that CanRise, which is one with a sprite and not in use. When every
// bubble is busy or has no sprite, nothing rises and the request is dropped, not queued.
template <size_t N>
void SpawnBubble(std::array<Game5Node::GM5BallBubbles, N>& bubbles, int32_t x, int32_t y) {
  for (Game5Node::GM5BallBubbles& bubble : bubbles) {
    if (!bubble.CanRise()) continue;
    bubble.Rise(x, y);
    return;
  }
}

// A null sprite never matches, so OnAnimationEnded can pass any object, or none, and get -1.
template <size_t N>
int32_t IndexOfSprite(const std::array<Game5Node::GM5BallBubbles, N>& bubbles, const void* sprite) {
  for (size_t i = 0; i < N; ++i) {
    if (sprite && bubbles[i].GetSprite() == sprite) return static_cast<int32_t>(i);
  }
  return -1;
}

// Used by both managers, so an out-of-range index never reads past the array.
template <size_t N>
const Game5Node::GM5BallBubbles& BubbleAt(const std::array<Game5Node::GM5BallBubbles, N>& bubbles,
                                          int32_t index) {
  // A default bubble with no sprite that is never in use, parked at 1000, 1000; it is shared by
  // every bad index of both managers.
  static const Game5Node::GM5BallBubbles kNone;
  return index >= 0 && static_cast<size_t>(index) < N ? bubbles[static_cast<size_t>(index)] : kNone;
}

}  // namespace

// Rise is only reached through SpawnBubble, which checks CanRise, so the sprite is set here.
// Animation 0 restarts the rise; its end comes back through OnAnimationEnded, which frees the
// bubble.
void Game5Node::GM5BallBubbles::Rise(int32_t x, int32_t y) {
  m_inUse = true;
  m_x = static_cast<float>(x - kBubbleOffsetX);
  m_y = static_cast<float>(y - kBubbleOffsetY);
  if (!m_sprite) return;
  m_sprite->SetPosition(m_x, m_y);
  m_sprite->SetAnimation(0, 0);
}

const Game5Node::GM5BallBubbles& Game5Node::GM5BallBubblesMgr::GetBubble(int32_t index) const {
  return BubbleAt(m_bubbles, index);
}

// Assigning a default bubble drops the sprite pointer too, so CreateBubbles must set the sprites
// again before any bubble can rise.
void Game5Node::GM5BallBubblesMgr::Clear() {
  for (GM5BallBubbles& bubble : m_bubbles) bubble = GM5BallBubbles();
}

const Game5Node::GM5BallBubbles& Game5Node::GM5DeflectBubblesMgr::GetBubble(int32_t index) const {
  return BubbleAt(m_bubbles, index);
}

void Game5Node::GM5DeflectBubblesMgr::Clear() {
  for (GM5BallBubbles& bubble : m_bubbles) bubble = GM5BallBubbles();
}

// The spawn time moves on even while the ball is hidden. A hidden ball therefore leaves no bubble,
// and it does not catch up with a burst once it is shown.
void Game5Node::GM5BallBubblesMgr::Update(int32_t x, int32_t y, bool visible) {
  const auto nextTime = [] {
    return GameTimeNow() + kTrailInterval + ScaledDraw(plat::win::rand(), kTrailSpread);
  };
  if (m_nextSpawnAt == -1) {
    m_nextSpawnAt = nextTime();
    return;
  }
  if (!gm5::IsPast(m_nextSpawnAt)) return;
  m_nextSpawnAt = nextTime();
  if (visible) Spawn(x, y);
}

void Game5Node::GM5BallBubblesMgr::Spawn(int32_t x, int32_t y) {
  SpawnBubble(m_bubbles, x, y);
}

// Frees only the flag; the sprite keeps its position until the next Rise moves it.
void Game5Node::GM5BallBubblesMgr::Free(int32_t index) {
  if (index >= 0 && index < kCount) m_bubbles[static_cast<size_t>(index)].Free();
}

int32_t Game5Node::GM5BallBubblesMgr::IndexOf(const void* sprite) const {
  return IndexOfSprite(m_bubbles, sprite);
}

void Game5Node::GM5BallBubblesMgr::SetSprite(int32_t index, Ambient* sprite) {
  if (index >= 0 && index < kCount) m_bubbles[static_cast<size_t>(index)].SetSprite(sprite);
}

void Game5Node::GM5DeflectBubblesMgr::Spawn(int32_t x, int32_t y) {
  SpawnBubble(m_bubbles, x, y);
}

void Game5Node::GM5DeflectBubblesMgr::Free(int32_t index) {
  if (index >= 0 && index < kCount) m_bubbles[static_cast<size_t>(index)].Free();
}

int32_t Game5Node::GM5DeflectBubblesMgr::IndexOf(const void* sprite) const {
  return IndexOfSprite(m_bubbles, sprite);
}

void Game5Node::GM5DeflectBubblesMgr::SetSprite(int32_t index, Ambient* sprite) {
  if (index >= 0 && index < kCount) m_bubbles[static_cast<size_t>(index)].SetSprite(sprite);
}
