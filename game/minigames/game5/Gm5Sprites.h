// The few sprite and clock steps every piece of the submarine ball game takes.
#pragma once

#include <cstdint>

#include "framework/app/GameClock.h"
#include "framework/objects/Ambient.h"

namespace gm5 {

inline void Animate(SpriteObject* object, uint32_t animation, int frame = 0) {
  if (object) object->SetAnimation(animation, frame);
}

// Whether now lies after the time, read across the clock's wrap.
inline bool IsPast(int32_t time) {
  return static_cast<int32_t>(static_cast<uint32_t>(GameTimeNow()) - static_cast<uint32_t>(time)) > 0;
}

}  // namespace gm5
