// A timing mark.
#include "game4/TimingMark.h"

#include <algorithm>
#include <cstdio>

#include "framework/nodes/GameTimer.h"
#include "framework/sound/VariantSound.h"
#include "game4/Shape.h"

// One settings object serves every mark, so each setter changes the scoring, sounds and timing of
// all marks at once.
Game4Node::TimingMark::Settings Game4Node::TimingMark::s_settings;

namespace {

// Sums of file values are worked in 64 bits and clamped here, so they saturate at the int32 limits
// instead of wrapping.
int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

Game4Node::TimingMark::TimingMark() = default;
Game4Node::TimingMark::~TimingMark() = default;

void Game4Node::TimingMark::SetPoints(int32_t notePoints, int32_t shapePoints) {
  s_settings.notePoints = notePoints;
  s_settings.shapePoints = shapePoints;
}

void Game4Node::TimingMark::SetWindows(int32_t window, int32_t sweet) {
  s_settings.window = window;
  s_settings.sweet = sweet;
}

void Game4Node::TimingMark::Set(int32_t time, bool strong) {
  m_time = time;
  m_strong = strong;
  // Later calls change the time but keep the first timers and their names. A mark first set at
  // 1500 stays named "sweetspot_start_01500" after being set to 2000.
  if (m_startTimer) return;
  char name[GameTimer::kNameCapacity];
  std::snprintf(name, sizeof name, "sweetspot_start_%05d", time);
  m_startTimer = std::make_unique<GameTimer>(name, kInitialDuration);
  std::snprintf(name, sizeof name, "sweetspot_stop_%05d", time);
  m_stopTimer = std::make_unique<GameTimer>(name, kInitialDuration);
}

void Game4Node::TimingMark::SetShape(int32_t index, Shape* shape) {
  m_shapeIndex = index;
  m_shape = shape;
}

int32_t Game4Node::TimingMark::Score(int64_t t, int32_t s) {
  const Settings& set = s_settings;
  // A press of the wrong shape scores 0 and plays the none sound, whatever its timing.
  if (s != m_shapeIndex) {
    Play(set.sounds.none);
    return 0;
  }
  const int64_t c = m_time;
  const int64_t window = set.window;
  const int64_t sweet = set.sweet;
  const int64_t shapePoints = set.shapePoints;
  if (t < c - window - sweet || t > c + window + sweet) {
    Play(set.sounds.shape);
    return ClampToInt(shapePoints);
  }
  if (t >= c - sweet && t <= c + sweet) {
    Play(set.sounds.sweet);
    return ClampToInt(int64_t{set.notePoints} + shapePoints);
  }
  // Between the sweet spot and the window's edge, a press within half the window of the sweet spot
  // earns one band, and a press farther out earns two. Example: c=1000, sweet=50, window=100,
  // notePoints=30, shapePoints=10 give band 10 and half 50, so t=1080 scores 20 and t=1120 scores
  // 30. After c the near edge counts as near; before c it counts as far.
  const int64_t half = (window + 1) / 2;
  const int64_t band = (int64_t{set.notePoints} + 2) / 3;
  const bool near = t > c ? t <= c + sweet + half : t > c - sweet - half;
  Play(set.sounds.note);
  return ClampToInt((near ? band : 2 * band) + shapePoints);
}

uint32_t Game4Node::TimingMark::Duration(int64_t ms) {
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, INT32_MAX));
}

// Arm does nothing on a mark whose Set was never called, because such a mark has no timers.
void Game4Node::TimingMark::Arm() {
  if (!m_startTimer) return;
  m_startTimer->Start(Duration(int64_t{s_settings.offset} + m_time));
  m_stopTimer->Start(Duration(int64_t{s_settings.offset} + s_settings.sweet + m_time));
}

void Game4Node::TimingMark::Poll(uint32_t now) {
  if (!m_startTimer) return;
  m_startTimer->PollAt(now);
  m_stopTimer->PollAt(now);
}

void Game4Node::TimingMark::StopTimers(bool notify) {
  if (!m_startTimer) return;
  m_startTimer->Stop(notify);
  m_stopTimer->Stop(notify);
}

void Game4Node::TimingMark::PlayShapeSound() {
  if (m_shape) m_shape->PlayFish();
}

void Game4Node::TimingMark::Play(VariantSound* sound) {
  if (sound) sound->Play(false, false);
}
