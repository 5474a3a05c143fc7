// The bubbles that rise from the pointer in the hub.
#include "frontend/MouseBubbles.h"

#include "core/Point2.h"
#include "framework/app/GameClock.h"
#include "framework/app/MouseCursor.h"
#include "framework/objects/Ambient.h"
#include "platform/win/kernel/Random.h"

namespace {
// Every accessor checks indices here, so -1 from IndexOf and any other out-of-range index are
// ignored.
bool IsIndex(int32_t index) {
  return index >= 0 && index < MouseBubbles::kBubbleCount;
}

// A draw of the process's generator scaled into [base, base + range], truncated.
int32_t Draw(int32_t range, int32_t base) {
  // A draw of 0 gives the base. For example, half the maximum with range 300 and base 260 gives
  // 410.
  return static_cast<int32_t>(static_cast<double>(plat::win::rand()) / 32767.0 * range + base);
}
}  // namespace

MouseBubbles::MouseBubbles() = default;

MouseBubbles::~MouseBubbles() = default;

void MouseBubbles::SetBubble(int32_t index, Ambient* bubble) {
  if (IsIndex(index)) m_bubbles[static_cast<size_t>(index)] = bubble;
}

Ambient* MouseBubbles::GetBubble(int32_t index) const {
  return IsIndex(index) ? m_bubbles[static_cast<size_t>(index)] : nullptr;
}

// A null or unknown object gives -1, which Release ignores.
int32_t MouseBubbles::IndexOf(const GenericObject* object) const {
  if (!object) return -1;
  for (int32_t i = 0; i < kBubbleCount; ++i) {
    if (m_bubbles[static_cast<size_t>(i)] == object) return i;
  }
  return -1;
}

bool MouseBubbles::IsInUse(int32_t index) const {
  return IsIndex(index) && m_inUse[static_cast<size_t>(index)];
}

int32_t MouseBubbles::CountInUse() const {
  int32_t count = 0;
  for (const bool used : m_inUse) count += used;
  return count;
}

// Alternates between an active phase of 6000 to 10000 ms and a quiet one of 3000 to 4000 ms. While
// active, it spawns a bubble every 260 to 560 ms.
void MouseBubbles::Update(int32_t viewX) {
  const int32_t now = GameTimeNow();
  if (now > m_phaseEndTime) {
    m_active = !m_active;
    m_phaseEndTime = now + (m_active ? Draw(4000, 6000) : Draw(1000, 3000));
  }
  if (m_active && now > m_nextSpawnTime) {
    m_nextSpawnTime = now + Draw(300, 260);
    Spawn(viewX);
  }
}

void MouseBubbles::Spawn(int32_t viewX) {
  for (int32_t i = 0; i < kBubbleCount; ++i) {
    Ambient* bubble = m_bubbles[static_cast<size_t>(i)];
    // Slots without a sprite or with a rising bubble are skipped. When all are taken, the spawn is
    // dropped, and the next spawn time is already set.
    if (m_inUse[static_cast<size_t>(i)] || !bubble) continue;
    m_inUse[static_cast<size_t>(i)] = true;
    Qel::Point2 pointer;
    MouseCursor::Instance().GetPosition(pointer);
    // The pointer is on the screen, so the view's x moves the bubble into panorama coordinates
    // before the fixed offset is added.
    bubble->SetPosition(static_cast<float>(pointer.X() + viewX + kSpawnOffsetX),
                        static_cast<float>(pointer.Y() + kSpawnOffsetY));
    bubble->SetAnimation(kRise, 0);
    return;
  }
}

void MouseBubbles::Release(int32_t index) {
  if (IsIndex(index)) m_inUse[static_cast<size_t>(index)] = false;
}
