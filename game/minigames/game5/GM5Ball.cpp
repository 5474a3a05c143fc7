// The kelp ball and the depth rule of the room it flies through.
#include "game5/GM5Ball.h"

#include <algorithm>

#include "game5/Gm5Sprites.h"
#include "platform/win/kernel/Random.h"

namespace {

// The rows are indexed by level - 1. A level of 0 or below reads the first row, and one above
// kLevelCount reads the last.
constexpr Game5Node::BallSpeed kBallSpeeds[Game5Node::kLevelCount] = {
    {350, 84},  {370, 84},  {390, 112}, {410, 112}, {430, 112}, {450, 130}, {460, 130},
    {470, 130}, {490, 130}, {510, 160}, {530, 160}, {550, 160}, {570, 160}, {590, 160},
    {600, 160}, {610, 160}, {620, 160}, {690, 160}, {740, 160}, {780, 160},
};

// The upper ends of the zones, top of the room first; from 600 on the ball is on the floor.
constexpr int32_t kZoneEnds[Game5Node::kZoneCount] = {171, 217, 287, 357, 600};
// The boost factors as the game has always computed them: the boost's fifth times 4, 3, 2 and 1.
constexpr Game5Node::DepthZone kZones[Game5Node::kZoneCount] = {
    {1.0f, 12}, {0.2f * 4, 17}, {0.2f * 3, 22}, {0.2f * 2, 27}, {0.2f * 1, 32}};

// Flight animations 0 to 4 follow the depth zones; a bounce uses the flight animation plus 5, so
// animation 2 becomes 7.
constexpr uint32_t kLastFlightAnimation = 4;
constexpr uint32_t kBounceAnimationStep = 5;

// Below the ball's y the doors draw over it: the middle door's threshold is never reached.
constexpr int32_t kDoorThresholds[3] = {165, 0, 180};
constexpr int32_t kBehindDoorsDepth = 100;
constexpr int32_t kBeforeFishDepth = 1200;
constexpr int32_t kOpenRoomDepth = 800;
constexpr int32_t kBelowArc = 20;
// The nearest jellyfish starts at this distance, so a jellyfish 10000 or more below the ball is
// never chosen.
constexpr int32_t kNoJellyDistance = 10000;

}  // namespace

Game5Node::BallSpeed Game5Node::BallSpeedFor(int32_t level) {
  return kBallSpeeds[std::clamp(level, 1, kLevelCount) - 1];
}

// The first zone whose end exceeds y wins: y=250 gives zone 2, since 217 ≤ 250 < 287. y of 600 or
// more gives -1.
int32_t Game5Node::ZoneOfY(int32_t y) {
  for (int32_t zone = 0; zone < kZoneCount; ++zone) {
    if (y < kZoneEnds[zone]) return zone;
  }
  return -1;
}

Game5Node::DepthZone Game5Node::Zone(int32_t zone) {
  return kZones[std::clamp(zone, 0, kZoneCount - 1)];
}

// The draw is divided by RAND_MAX_15 and multiplied by n, then truncated toward zero. A draw of
// half that constant with n=10 gives 5.
int32_t Game5Node::ScaledDraw(int32_t draw, int32_t n) {
  return static_cast<int32_t>(static_cast<double>(draw) / plat::win::RAND_MAX_15 * n);
}

int32_t Game5Node::BallDepth(int32_t ballY, int32_t door, int32_t fishArcY, const JellyDepth* jellyfish,
                             int32_t count) {
  // The checks run in order: doors, then the area below the fish's arc, then jellyfish. A door
  // index outside 0 to 2 skips the door test.
  if (door >= 0 && door < 3 && ballY < kDoorThresholds[door]) return kBehindDoorsDepth;
  if (ballY > fishArcY + kBelowArc) return kBeforeFishDepth;
  int32_t nearest = -1;
  int32_t distance = kNoJellyDistance;
  // Only jellyfish lower on screen than the ball are counted. On equal distances the earlier
  // jellyfish is kept, because the test is strictly less.
  for (int32_t i = 0; i < count; ++i) {
    if (jellyfish[i].y <= ballY) continue;
    if (jellyfish[i].y - ballY < distance) {
      distance = jellyfish[i].y - ballY;
      nearest = i;
    }
  }
  return nearest < 0 ? kOpenRoomDepth : jellyfish[nearest].depth - 4;
}

// The path is switched to time-based steps, and the sprite shows the animation of the ball's
// current zone.
void Game5Node::GM5Ball::Attach(Ambient* sprite) {
  m_sprite = sprite;
  m_path.SetTimeBased(true);
  if (m_sprite) m_sprite->SetAnimation(static_cast<uint32_t>(m_depthZone), 0);
}

// Each point is measured from the sprite's corner in a box 2s wide. s=12 puts the centre at (12,
// 12) and the bottom at (12, 24).
void Game5Node::GM5Ball::SetSize(int32_t s) {
  m_halfSize = s;
  m_center = {s, s};
  m_left = {0, s};
  m_top = {s, 0};
  m_bottom = {s, 2 * s};
  m_right = {2 * s, s};
}

void Game5Node::GM5Ball::SyncSprite() {
  SetSpritePosition(GetX() - m_halfSize, GetY() - m_halfSize);
}

void Game5Node::GM5Ball::SetSpritePosition(int32_t x, int32_t y) {
  if (m_sprite) m_sprite->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

// The previous position is saved before the path moves, so it always holds where the last step
// began.
void Game5Node::GM5Ball::Step() {
  m_prevX = GetX();
  m_prevY = GetY();
  m_path.Step();
}

// Nothing changes until the ball enters a new zone, and y of 600 or more changes nothing. Example:
// entering zone 2 with base 400 and boost 100 sets speed 400 + 0.6 × 100 = 460.
void Game5Node::GM5Ball::SetSpeedForDepth(float base, float boost) {
  const int32_t zone = ZoneOfY(GetY());
  if (zone < 0 || zone == m_depthZone) return;
  m_path.SetSpeed(base + kZones[zone].boostFactor * boost);
  m_depthZone = zone;
  int frame = 0;
  if (m_sprite) {
    const uint32_t animation = m_sprite->GetAnimationId();
    const int current = m_sprite->GetCurrentFrame();
    // The frame carries over only as far as every animation of its kind reaches.
    const int lastKept = animation > kLastFlightAnimation ? 2 : 11;
    if (current >= 0 && current <= lastKept) frame = current;
  }
  gm5::Animate(m_sprite, static_cast<uint32_t>(zone), frame);
  // The size follows the zone, so the hit points and the sprite's centring change with depth.
  SetSize(kZones[zone].halfSize);
}

void Game5Node::GM5Ball::PlayBounceAnimation() {
  if (!m_sprite) return;
  const uint32_t animation = m_sprite->GetAnimationId();
  // A ball already in a bounce animation keeps it.
  if (animation <= kLastFlightAnimation) m_sprite->SetAnimation(animation + kBounceAnimationStep, 0);
}

void Game5Node::GM5Ball::Detach() {
  m_sprite = nullptr;
  // The trail and the bounce bubbles are cleared together with the sprite.
  m_trail.Clear();
  m_bounceBubbles.Clear();
}

void Game5Node::GM5Ball::StartAt(float x, float y) {
  MoveTo(x, y);
  // Setting the previous position to the new one keeps the first step from counting a move from
  // the old spot.
  m_prevX = GetX();
  m_prevY = GetY();
}

void Game5Node::GM5Ball::MoveTo(float x, float y) {
  m_path.SetPosition(x, y);
}

void Game5Node::GM5Ball::SetHeading(int32_t heading) {
  m_path.SetAngle(heading);
}

void Game5Node::GM5Ball::SetSpeed(float speed) {
  m_path.SetSpeed(speed);
}

void Game5Node::GM5Ball::ResetStepClock() {
  m_path.ResetStepClock();
}

bool Game5Node::GM5Ball::IsOffScreen() const {
  const int32_t x = GetX();
  const int32_t y = GetY();
  // The ball counts as off screen only beyond a 40-pixel margin around 0 to 800 in x and 0 to 600
  // in y.
  return x < -40 || x > 840 || y < -40 || y > 640;
}

bool Game5Node::GM5Ball::IsSpriteVisible() const {
  // A missing sprite reads as not visible.
  return m_sprite && m_sprite->IsShown();
}
