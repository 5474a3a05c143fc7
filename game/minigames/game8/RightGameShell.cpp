// The right shell: its slides and where it shows the blenny.
#include "game8/RightGameShell.h"

#include "framework/objects/GenericObject.h"
#include "framework/objects/SpriteObject.h"

// From the right shell, neighbour B is the left shell and neighbour A is the middle one; the
// neighbour that was asked plays the matching follow animation.
void RightGameShell::StartSwap(int partner) {
  if (partner == kLeft) {
    Slide(GetLeadLayer(), kLeadToB);
    if (GetNeighbourB()) GetNeighbourB()->FollowSwap(kRight);
  } else if (partner == kMiddle) {
    Slide(GetLeadLayer(), kLeadToA);
    if (GetNeighbourA()) GetNeighbourA()->FollowSwap(kRight);
  }
}

// The leader's side picks the follow animation, and its end later exchanges the blenny with that
// same neighbour.
void RightGameShell::FollowSwap(int leader) {
  if (leader == kLeft) {
    Slide(GetFollowLayer(), kFollowToB);
  } else if (leader == kMiddle) {
    Slide(GetFollowLayer(), kFollowToA);
  }
}

// The right shell shows the blenny at (+191, +3) from its own position and at the follow layer.
void RightGameShell::PlaceBlenny(GenericObject& blenny) {
  blenny.SetPositionAndZ(GetObject()->GetX() + 191.0f, GetObject()->GetY() + 3.0f, GetFollowLayer());
}
