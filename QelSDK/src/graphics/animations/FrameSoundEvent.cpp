// A frame event that plays a sound.
#include "graphics/animations/FrameSoundEvent.h"

#include <utility>

#include "sound/Sound.h"
#include "sound/WinSoundManager.h"

namespace Qel {
namespace {

// A function-local static, so the hook exists from first use whatever the order of static
// initialisation, and one hook is shared by every FrameSoundEvent.
std::function<void(const FrameSoundEvent&)>& FireHook() {
  static std::function<void(const FrameSoundEvent&)> hook;
  return hook;
}

}  // namespace

bool FrameSoundEvent::Fire(int32_t, int32_t, int32_t) {
  // The hook runs even for an event without a sound.
  if (const auto& hook = FireHook()) hook(*this);
  if (m_sound) WinSoundManager::Instance()->PlaySound(m_sound, false);
  return false;
}

const std::string& FrameSoundEvent::GetSoundName() const {
  // A static empty string, so the returned reference stays valid after the call.
  static const std::string kNone;
  return m_sound ? m_sound->GetName() : kNone;
}

void FrameSoundEvent::SetFireHookForTesting(std::function<void(const FrameSoundEvent&)> hook) {
  FireHook() = std::move(hook);
}

}  // namespace Qel
