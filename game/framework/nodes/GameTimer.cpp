// The game timer.
#include "framework/nodes/GameTimer.h"

#include <cstring>

#include "core/EventManager.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"

GameTimer::GameTimer(const char* name, uint32_t duration) : m_duration(duration) {
  // m_name starts zeroed and at most 31 characters are copied, so the last byte always stays the
  // terminator.
  if (name) std::strncpy(m_name, name, kNameCapacity - 1);
}

void GameTimer::Start(uint32_t duration) {
  if (duration != 0) m_duration = duration;
  // The sum may wrap; PollAt compares by signed distance, so a wrapped deadline is still reached
  // on time.
  m_deadline = GameClock::Instance().GetTime() + m_duration;
  m_active = true;
  // Tells the owning node of the new deadline so it polls before its quiet time ends.
  if (m_startReport) *m_startReport = true;
}

void GameTimer::Stop(bool post) {
  if (!m_active) return;
  m_active = false;
  if (post) Expire();
}

void GameTimer::Poll() {
  PollAt(GameClock::Instance().GetTime());
}

void GameTimer::Expire() {
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventTimerExpired, this);
}
