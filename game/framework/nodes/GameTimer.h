// The game timer: a named one-shot timer on the game clock that announces its expiry as an event.
#pragma once

#include <cstddef>
#include <cstdint>

// A node polls its timers every update; the expiry reaches it as event kGameObject /
// kEventTimerExpired with the timer as data, so one handler tells its timers apart by pointer or
// by name.
class GameTimer {
public:
  static constexpr size_t kNameCapacity = 32;

  // A longer name keeps its first 31 characters; a null name is empty. The timer starts inactive.
  GameTimer(const char* name, uint32_t duration);

  // A duration of 0 keeps the last one. The deadline is the game clock's now plus the duration.
  void Start(uint32_t duration);
  // An active timer stops; with post it also announces its expiry at once, as if its time had run
  // out. An inactive timer does nothing.
  void Stop(bool post);
  // An active timer whose deadline has come (now at or after it) stops and announces its expiry.
  // Here, since a node polls every timer at every frame and most are idle or waiting.
  void PollAt(uint32_t now) {
    // The clock's milliseconds wrap: "at or after" is a distance, not a plain comparison, so a
    // deadline just past the wrap does not count as reached by a time just before it.
    if (!m_active || static_cast<int32_t>(now - m_deadline) < 0) return;
    m_active = false;
    Expire();
  }
  // PollAt with the game clock's now.
  void Poll();
  // Every later start sets the flag: an owner that polls only when the earliest deadline has come
  // learns so of a new one. The flag must outlive the timer; null for none.
  void ReportStartsTo(bool* started) { m_startReport = started; }

  const char* GetName() const { return m_name; }
  bool IsActive() const { return m_active; }
  uint32_t GetDuration() const { return m_duration; }
  uint32_t GetDeadline() const { return m_deadline; }

private:
  void Expire();

  char m_name[kNameCapacity] = {};
  bool m_active = false;
  uint32_t m_duration;
  uint32_t m_deadline = 0;
  bool* m_startReport = nullptr;
};
