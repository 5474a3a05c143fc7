// What the shape game shows the player: the number a row of digit objects draws, and the guide's
// pose by the body shown and the move it plays.
#pragma once

#include <cstdint>
#include <string>

#include "framework/nodes/GameNode.h"
#include "framework/objects/SpriteObject.h"
#include "graphics/scene/SceneObject.h"

namespace test {

// The digits prefix0, prefix1, ... up to the first missing, most significant first; each shown one
// adds the digit its animation draws, the hidden ones (blank places) none. 0 when none shows.
inline uint32_t ShownNumber(const GameNode& node, const std::string& prefix) {
  uint32_t value = 0;
  for (int i = 0;; ++i) {
    const auto* digit =
        dynamic_cast<const SpriteObject*>(node.FindObject((prefix + std::to_string(i)).c_str()));
    if (!digit) return value;
    const bool shown = digit->GetSceneObject() && digit->GetSceneObject()->IsShown();
    if (shown) value = value * 10 + digit->GetAnimationId();
  }
}

// The guide's pose as the screen shows it: the body beside the school plays moves 0 to 8 (poses 1
// to 9), the one beside the player's shapes moves 0 to 6 (poses 11 to 17), the one over the shapes
// looks 0 to 3 (poses 19 to 22); -1 when no body shows.
inline int32_t ShownGuidePose(const GameNode& node) {
  struct Body {
    const char* name;
    int32_t firstPose;
  };
  for (const Body body :
       {Body{"zelka_body_moonfish", 1}, Body{"zelka_body_user", 11}, Body{"zelka_body_shapes", 19}}) {
    const auto* sprite = dynamic_cast<const SpriteObject*>(node.FindObject(body.name));
    if (sprite && sprite->GetSceneObject() && sprite->GetSceneObject()->IsShown())
      return body.firstPose + static_cast<int32_t>(sprite->GetAnimationId());
  }
  return -1;
}

}  // namespace test
