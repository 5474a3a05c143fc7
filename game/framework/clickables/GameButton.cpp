// The game button: a clickable push button whose sprite shows it normal, pressed or under the pointer.
#include "framework/clickables/GameButton.h"

GameButton::GameButton(const char* objectName, const char* spriteName, int clockKind)
    : Clickable(objectName, spriteName, clockKind) {}

// The hit and enabled checks come first, so a miss or a disabled button plays no sound and leaves
// the press to the objects below. Clickable's handler then plays the click sound. Unlike
// Clickable, a hit press is taken.
bool GameButton::OnLeftButtonDown(const InputEventInfo& input) {
  if (!HitTest(input.position.X(), input.position.Y()) || !IsEnabled()) return false;
  Clickable::OnLeftButtonDown(input);
  // A second press while already pressed is still taken but does not restart the pressed
  // animation.
  if (m_lookState == kLookPressed) return true;
  m_lookState = kLookPressed;
  ShowLookKeepingFrame(kLookPressed);
  return true;
}

// When Clickable posts no click (a miss or a disabled button), the look is left as it is. A button
// released off itself stays pressed until Update's hover step sees the cursor gone.
bool GameButton::OnLeftButtonUp(const InputEventInfo& input) {
  if (!Clickable::OnLeftButtonUp(input)) return false;
  if (m_lookState == kLookPressed) {
    m_lookState = kLookNormal;
    ShowLookKeepingFrame(kLookNormal);
  }
  return true;
}

void GameButton::Update() {
  UpdateHover(m_lookState);
  Clickable::Update();
}

void GameButton::Disable() {
  ClearEnabled();
}

// GetFrameCount is read after SetAnimation, so it counts the new look's frames. For example, if
// frame 3 was reached and the new look has 5 frames, it replays from 3; with 2 frames it stays at
// frame 0.
void GameButton::ShowLookKeepingFrame(uint32_t look) {
  const int frame = GetCurrentFrame();
  SetAnimation(look, 0);
  if (frame < GetFrameCount()) ReplayAnimation(frame);
}

void GameButton::UpdateHover(uint32_t& lookState) {
  if (!IsEnabled()) return;
  const bool over = HitAtCursor();
  // Pressed or over with the cursor away goes to normal; normal with the cursor over goes to over.
  // A pressed button under the cursor stays pressed.
  if (lookState != kLookNormal && !over) {
    lookState = kLookNormal;
    ShowLookKeepingFrame(kLookNormal);
  } else if (lookState == kLookNormal && over) {
    lookState = kLookOver;
    ShowLookKeepingFrame(kLookOver);
  }
}
