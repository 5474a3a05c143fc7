// The simple click point: a clickable spot that answers a click with a reaction animation and comes
// back to rest.
#include "framework/clickables/SimpleClickPoint.h"

#include "framework/app/ValueTokenizer.h"
#include "platform/win/kernel/AsciiCase.h"

SimpleClickPoint::SimpleClickPoint(const char* objectName, const char* spriteName, int clockKind)
    : Clickable(objectName, spriteName, clockKind) {
  SetRolloverCursor(1);
  SetZ(1);
}

void SimpleClickPoint::SetProperty(const char* key, const char* value) {
  Clickable::SetProperty(key, value);
  if (plat::EqualsIgnoringCase(key, "idlePos")) {
    ValueTokenizer tokens(value);
    m_idlePosition = tokens.NextPoint();
  }
}

void SimpleClickPoint::Update() {
  // The hotspot is saved once, before the reacting branch can set it to zero.
  if (!m_hotspotSaved) {
    m_savedHotspot = GetHotspotSize();
    m_hotspotSaved = true;
  }
  // Each update picks the mode from the animation id alone. After a click the id is 1, which is
  // odd. When the sprite's table moves on to an even id, the point is resting again.
  if (GetAnimationId() % 2 == 0) {
    SetPosition(static_cast<float>(m_idlePosition.X()), static_cast<float>(m_idlePosition.Y()));
    SetHotspotSize(m_savedHotspot.X(), m_savedHotspot.Y());
    // Calling Enable on every resting update undoes the ClearEnabled of the reaction.
    Enable();
  } else {
    SetPosition(0, 0);
    SetHotspotSize(0, 0);
    ClearEnabled();
  }
  Clickable::Update();
}

bool SimpleClickPoint::OnLeftButtonUp(const InputEventInfo& input) {
  if (!Clickable::OnLeftButtonUp(input)) return false;
  // The reaction is animation 1 whatever the resting animation was, so a click in animation 2 also
  // goes to 1.
  SetAnimation(1, 0);
  return true;
}
