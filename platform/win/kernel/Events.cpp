// Unnamed event objects over a mutex and a condition variable, and the waits on them.
#include "platform/win/kernel/Events.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/win/kernel/Handles.h"
#include "platform/win/kernel/LastError.h"

namespace plat::win {
namespace {

class Event final : public detail::KernelObject {
public:
  Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}
  bool ClosedByCloseHandle() const override { return true; }

  void Set() {
    {
      // Set under the lock, so that a waiter between its look and its sleep cannot miss it.
      std::lock_guard lock(m_mutex);
      m_signalled.store(true, std::memory_order_release);
    }
    // An auto-reset event releases one waiter; the others would find it cleared again.
    if (m_manualReset) {
      m_changed.notify_all();
    } else {
      m_changed.notify_one();
    }
  }

  void Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled.store(false, std::memory_order_release);
  }

  bool Wait(DWORD milliseconds) {
    if (milliseconds == 0) return Take();
    std::unique_lock lock(m_mutex);
    const auto taken = [this] { return Take(); };
    if (milliseconds == INFINITE) {
      m_changed.wait(lock, taken);
      return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), taken);
  }

private:
  // Whether the event is signalled, clearing an auto-reset one in the same step, so that of a sleeper
  // and a poller only one has the signal. Needs no lock: a zero wait answers from this alone, as the
  // sound poll makes two a frame and a condition variable's wait, even one already timed out, gives
  // the processor away. Clearing needs no one told, and a signal is set under the lock.
  bool Take() {
    if (m_manualReset) return m_signalled.load(std::memory_order_acquire);
    return m_signalled.load(std::memory_order_relaxed) &&
           m_signalled.exchange(false, std::memory_order_acq_rel);
  }

  const bool m_manualReset;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  // Set and reset under the mutex; taken by an exchange, with or without it.
  std::atomic<bool> m_signalled;
};

}  // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES* /*attributes*/, BOOL manualReset, BOOL initialState,
                    const char* name) {
  if (name && *name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return detail::AddObject(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
  const auto found = detail::FindObjectOf<Event>(event);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  found->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  const auto found = detail::FindObjectOf<Event>(event);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  found->Reset();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // The object is held for the whole wait, so closing the handle meanwhile cannot free it under us.
  const auto found = detail::FindObjectOf<Event>(handle);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return found->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

}  // namespace plat::win
