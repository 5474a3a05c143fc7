// The receiving side of a subscription.
#include "graphics/animations/Observer.h"

#include <algorithm>
#include <utility>

#include "graphics/animations/Observable.h"

namespace Qel {

Observer::~Observer() {
  DetachAll();
}

void Observer::OnNotify(Observable*, uint32_t, uint32_t, void*) {}

void Observer::DetachAll() {
  // The entries go before the calls, so the subjects' own bookkeeping finds nothing left to erase: one
  // taken from the front at a time would move and search all the others, and a sprite observes each of
  // its animations.
  const std::vector<Observable*> subjects = std::move(m_subjects);
  m_subjects.clear();
  for (Observable* subject : subjects) subject->RemoveObserver(this);
}

void Observer::Unlink(Observable* subject) {
  const auto found = std::find(m_subjects.begin(), m_subjects.end(), subject);
  if (found != m_subjects.end()) m_subjects.erase(found);
}

}  // namespace Qel
