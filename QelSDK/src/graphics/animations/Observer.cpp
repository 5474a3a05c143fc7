// The receiving side of a subscription.
#include "graphics/animations/Observer.h"

#include <algorithm>

#include "graphics/animations/Observable.h"

namespace Qel {

Observer::~Observer() {
  DetachAll();
}

void Observer::OnNotify(Observable*, uint32_t, uint32_t, void*) {}

void Observer::DetachAll() {
  // The entry goes before the call, so the subject's own bookkeeping finds nothing left to erase.
  while (!m_subjects.empty()) {
    Observable* subject = m_subjects.front();
    m_subjects.erase(m_subjects.begin());
    subject->RemoveObserver(this);
  }
}

void Observer::Unlink(Observable* subject) {
  const auto found = std::find(m_subjects.begin(), m_subjects.end(), subject);
  if (found != m_subjects.end()) m_subjects.erase(found);
}

}  // namespace Qel
