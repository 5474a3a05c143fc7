// The button series: shows exactly one object of a series at a time, and steps through them.
#include "framework/clickables/ButtonSeries.h"

#include <algorithm>

#include "framework/objects/GenericObject.h"

// The series only holds the pointers it was given; destroying it leaves every object as it is.
ButtonSeries::~ButtonSeries() = default;

bool ButtonSeries::Add(GenericObject* object) {
  if (!object) return false;
  // Whether the series is empty decides the look: the first object added is shown, every later one
  // hidden, whatever the object showed before.
  SetShown(object, m_objects.empty());
  m_objects.push_back(object);
  return true;
}

bool ButtonSeries::Remove(GenericObject* object) {
  const auto found = std::find(m_objects.begin(), m_objects.end(), object);
  if (found == m_objects.end()) return false;
  // Nothing else is shown in its place: removing the shown object leaves GetVisibleIndex at -1
  // until an object is shown again.
  m_objects.erase(found);
  return true;
}

int32_t ButtonSeries::GetVisibleIndex() {
  for (size_t i = 0; i < m_objects.size(); ++i) {
    if (m_objects[i]->IsShown()) return static_cast<int32_t>(i);
  }
  return -1;
}

GenericObject* ButtonSeries::GetVisible() {
  const int32_t index = GetVisibleIndex();
  return index < 0 ? nullptr : m_objects[static_cast<size_t>(index)];
}

bool ButtonSeries::Advance(GenericObject* object) {
  const auto found = std::find(m_objects.begin(), m_objects.end(), object);
  // Only the shown member may advance. With three objects and the last one shown, it is hidden and
  // index 0 is shown.
  if (found == m_objects.end() || !(*found)->IsShown()) return false;
  SetShown(*found, false);
  const auto next = found + 1 == m_objects.end() ? m_objects.begin() : found + 1;
  SetShown(*next, true);
  return true;
}
