// The unclickable game button: looks and sounds like a game button but reports no click.
#include "framework/clickables/UnClickableGameButton.h"

UnClickableGameButton::UnClickableGameButton(const char* objectName, const char* spriteName, int clockKind)
    : GameButton(objectName, spriteName, clockKind) {}

bool UnClickableGameButton::OnLeftButtonDown(const InputEventInfo& input) {
  if (!HitTest(input.position.X(), input.position.Y()) || !IsEnabled()) return false;
  Clickable::OnLeftButtonDown(input);
  // This class keeps its own m_lookState. GameButton's private one is never changed here, so
  // GetLookState stays kLookNormal while GetOwnLookState tracks the look.
  if (m_lookState != kLookPressed) {
    m_lookState = kLookPressed;
    ShowLookKeepingFrame(kLookPressed);
  }
  return false;
}

// There is no hit test, so any release unpresses the button. Clickable's release handler is never
// called, so no click is posted.
bool UnClickableGameButton::OnLeftButtonUp(const InputEventInfo&) {
  if (m_lookState == kLookPressed) {
    m_lookState = kLookNormal;
    ShowLookKeepingFrame(kLookNormal);
  }
  return false;
}

void UnClickableGameButton::Update() {
  // The hover step runs on this class's own look state.
  UpdateHover(m_lookState);
  Clickable::Update();
}
