// A listener that writes down every timer expiry, with the game-clock time it arrived at.
#pragma once

#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "core/IEventListener.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"

namespace test {

// One expiry as the log saw it; the defaulted equality lets a test compare the whole log against
// an expected vector of these in one check.
struct TimerEvent {
  void* timer;
  // The game clock's time when the event was handled, not when the timer was set.
  uint32_t at;
  friend bool operator==(const TimerEvent&, const TimerEvent&) = default;
};

class TimerEventLog : public Qel::IEventListener {
public:
  // Registers for game-object events on construction, so only expiries raised while this log lives
  // are recorded.
  TimerEventLog() { Qel::EventManager::GetInstance()->AddListener(kEventGameObject, this); }
  ~TimerEventLog() override {
    // The event manager may already be gone when the log is destroyed; removal is then skipped.
    if (Qel::EventManager::Exists()) Qel::EventManager::GetInstance()->RemoveListener(this);
  }
  // Copying is deleted because the manager holds this object's address as a listener.
  TimerEventLog(const TimerEventLog&) = delete;
  TimerEventLog& operator=(const TimerEventLog&) = delete;

  void HandleEvent(int kind, int id, void* data) override {
    // Other game-object events are ignored; the event's data is kept as the timer's pointer, as
    // delivered.
    if (kind == kEventGameObject && id == kEventTimerExpired)
      m_events.push_back({data, GameClock::Instance().GetTime()});
  }

  std::vector<TimerEvent> m_events;
};

}  // namespace test
