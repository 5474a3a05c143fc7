// The clickable: a sprite object the player clicks, with a rollover cursor and a click sound.
#include "framework/clickables/Clickable.h"

#include <cstdio>

#include "core/EventManager.h"
#include "core/Point2.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/ValueTokenizer.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {
// Every click sound has a name of its own, so that its sound events find it.
int gClickSoundCount = 0;
}  // namespace

Clickable::Clickable(const char* objectName, const char* spriteName, int clockKind)
    : SpriteObject(objectName, spriteName, clockKind) {
  DeclareMayBeActive();
}

Clickable::~Clickable() {
  // Any click sound still playing is stopped before it is released.
  ReplaceClickSound(nullptr);
}

void Clickable::SetProperty(const char* key, const char* value) {
  // The sprite object sees every key first; only these two keys add anything here.
  SpriteObject::SetProperty(key, value);
  if (plat::EqualsIgnoringCase(key, "rollovercursor")) {
    ValueTokenizer tokens(value);
    // Read as NextInt reads it, so a "0x" form is taken as hexadecimal.
    m_rolloverCursor = tokens.NextInt();
  } else if (plat::EqualsIgnoringCase(key, "clicksound")) {
    ValueTokenizer tokens(value);
    // Only the first token names the file. An empty value gives a null token, which removes the
    // click sound.
    SetClickSound(tokens.NextToken());
  }
}

bool Clickable::IsActive() {
  return m_enabled && m_rolloverCursor != kNoRolloverCursor;
}

bool Clickable::OnLeftButtonDown(const InputEventInfo& input) {
  // The sound plays on the press, but the press always answers false, hit or not.
  if (HitTest(input.position.X(), input.position.Y()) && m_enabled && m_clickSound) {
    m_clickSound->Play(false, true);
  }
  return false;
}

bool Clickable::OnLeftButtonUp(const InputEventInfo& input) {
  // Only the release position is tested, so a press elsewhere followed by a release on the object
  // still posts the click.
  if (!HitTest(input.position.X(), input.position.Y()) || !m_enabled) return false;
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventObjectClicked, this);
  return true;
}

void Clickable::Update() {
  const bool hit = HitAtCursor();
  if (hit && m_enabled && m_rolloverCursor != kNoRolloverCursor) {
    // Set again on every update while the cursor is over an enabled object that has a rollover
    // cursor.
    MouseCursor::Instance().SetCursor(m_rolloverCursor);
  }
  // Stored after the check so that ApplyRolloverCursor, called between updates, knows the last
  // hover state.
  m_hovered = hit;
  SpriteObject::Update();
}

void Clickable::SetClickSound(const char* fileName) {
  if (!fileName || !*fileName) {
    ReplaceClickSound(nullptr);
    return;
  }
  char name[32];
  // Names go clickSound0, clickSound1, ... for the life of the process; only the testing hook
  // starts them again.
  std::snprintf(name, sizeof(name), "clickSound%d", gClickSoundCount++);
  ReplaceClickSound(std::make_unique<GameSound>(name, fileName, true, false));
}

void Clickable::ReplaceClickSound(std::unique_ptr<GameSound> sound) {
  if (m_clickSound) m_clickSound->Stop();
  m_clickSound = std::move(sound);
}

void Clickable::SetRolloverCursor(int32_t kind) {
  m_rolloverCursor = kind;
  ApplyRolloverCursor();
}

void Clickable::Enable() {
  m_enabled = true;
  // If the cursor is already over the object, the rollover cursor shows now rather than at the
  // next update.
  ApplyRolloverCursor();
}

bool Clickable::HitAtCursor() {
  Qel::Point2 at;
  MouseCursor::Instance().GetPosition(at);
  return HitTest(at.X(), at.Y());
}

void Clickable::ApplyRolloverCursor() {
  MouseCursor& cursor = MouseCursor::Instance();
  // Unlike Update, this also asks that the mouse cursor itself be enabled.
  if (m_enabled && m_hovered && m_rolloverCursor != kNoRolloverCursor && cursor.IsEnabled()) {
    cursor.SetCursor(m_rolloverCursor);
  }
}

void Clickable::RestartClickSoundNamesForTesting() {
  gClickSoundCount = 0;
}
