// The receiving side of a subscription: keeps the subjects it is linked to so either side may go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qel {

class Observable;

class Observer {
public:
  Observer() = default;
  // Leaves every subject it still observes.
  virtual ~Observer();
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Called synchronously by a subject's Notify; the subject is the observable part of the sender,
  // so receivers recover the full object by a run-time type test.
  virtual void OnNotify(Observable* subject, uint32_t sender, uint32_t event, void* data);

  void DetachAll();

protected:
  // Room for this many subjects in all, for an observer that knows how many it is about to join.
  void ReserveSubjects(size_t count) { m_subjects.reserve(count); }

private:
  friend class Observable;

  // A subject stands at most once in the list.
  void Unlink(Observable* subject);

  // Few subjects each (a sprite observes its own animations): a flat list costs no node per link.
  std::vector<Observable*> m_subjects;
};

}  // namespace Qel
