// The multi-state click point: a clickable spot that steps through states, each with a sound of its
// own.
#include "framework/clickables/MultiStateClickPoint.h"

#include <cstdio>

#include "framework/app/ValueTokenizer.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {
// Every state sound has a name of its own, so that its sound events find it.
int gStateSoundCount = 0;
}  // namespace

MultiStateClickPoint::MultiStateClickPoint(const char* objectName, const char* spriteName, int clockKind)
    : Clickable(objectName, spriteName, clockKind) {
  SetRolloverCursor(1);
  SetZ(1);
}

MultiStateClickPoint::~MultiStateClickPoint() {
  // Every entry is non-null because only SetProperty adds them, each from make_unique. The vector
  // deletes them after this body has stopped them.
  for (const std::unique_ptr<GameSound>& sound : m_stateSounds) sound->Stop();
}

void MultiStateClickPoint::SetProperty(const char* key, const char* value) {
  Clickable::SetProperty(key, value);
  if (plat::EqualsIgnoringCase(key, "idlePos")) {
    ValueTokenizer tokens(value);
    m_idlePosition = tokens.NextPoint();
  } else if (plat::EqualsIgnoringCase(key, "changeStateSound")) {
    ValueTokenizer tokens(value);
    // An empty value adds no sound and leaves the counter alone, so state n is the sound of the
    // n-th key that named a file.
    const char* file = tokens.NextToken();
    if (!file) return;
    char name[32];
    // The counter is shared by every multi-state point. The third sound made in the process is
    // "mscpsnd2", whichever point made it.
    std::snprintf(name, sizeof(name), "mscpsnd%d", gStateSoundCount++);
    m_stateSounds.push_back(std::make_unique<GameSound>(name, file, true, false));
  }
}

void MultiStateClickPoint::Update() {
  // The hotspot is captured on the first update, before this method ever zeroes it, so later
  // resting updates have a size to restore.
  if (!m_hotspotSaved) {
    m_savedHotspot = GetHotspotSize();
    m_hotspotSaved = true;
  }
  if (GetAnimationId() % 2 == 0) {
    const Qel::Point2 size = GetSize();
    // A sprite whose size is (0, 0) takes the idle position and the saved hotspot. Any other size
    // is put at (0, 0) with a zero hotspot.
    if (size.X() == 0 && size.Y() == 0) {
      SetPosition(static_cast<float>(m_idlePosition.X()), static_cast<float>(m_idlePosition.Y()));
      SetHotspotSize(m_savedHotspot.X(), m_savedHotspot.Y());
    } else {
      SetPosition(0, 0);
      SetHotspotSize(0, 0);
    }
    Enable();
  } else {
    // While reacting, the cleared flag means Clickable posts no click, plays no sound and shows no
    // rollover cursor. The next resting update enables the point again.
    SetPosition(0, 0);
    SetHotspotSize(0, 0);
    ClearEnabled();
  }
  Clickable::Update();
}

bool MultiStateClickPoint::OnLeftButtonUp(const InputEventInfo& input) {
  if (!Clickable::OnLeftButtonUp(input)) return false;
  // For example, a click in animation 4 plays state sound 2, when there are at least three, and
  // starts animation 5. With fewer sounds it animates silently.
  const uint32_t animation = GetAnimationId();
  if (GameSound* sound = GetStateSound(animation / 2)) sound->Play(false, true);
  SetAnimation(animation + 1, 0);
  return true;
}

// Later state sounds are named from "mscpsnd0" again.
void MultiStateClickPoint::RestartStateSoundNamesForTesting() {
  gStateSoundCount = 0;
}
