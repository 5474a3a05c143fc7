// The left shell: its slides and where it shows the blenny.
#include "game8/LeftGameShell.h"

#include "framework/objects/GenericObject.h"
#include "framework/objects/SpriteObject.h"

// The left shell leads the swap. For the middle shell it plays lead-to-A while neighbour A
// follows, and for the right shell it plays lead-to-B while neighbour B follows. Any other partner
// value does nothing.
void LeftGameShell::StartSwap(int partner) {
  if (partner == kMiddle) {
    Slide(GetLeadLayer(), kLeadToA);
    if (GetNeighbourA()) GetNeighbourA()->FollowSwap(kLeft);
  } else if (partner == kRight) {
    Slide(GetLeadLayer(), kLeadToB);
    if (GetNeighbourB()) GetNeighbourB()->FollowSwap(kLeft);
  }
}

// The follow animation chosen here ends in GameShell::OnAnimationEnded, which swaps the blenny
// with the matching neighbour.
void LeftGameShell::FollowSwap(int leader) {
  if (leader == kMiddle) {
    Slide(GetFollowLayer(), kFollowToA);
  } else if (leader == kRight) {
    Slide(GetFollowLayer(), kFollowToB);
  }
}

// The blenny is shown at a fixed offset of (-186, -2) from the left shell and at the follow layer,
// not one unit below the shell.
void LeftGameShell::PlaceBlenny(GenericObject& blenny) {
  blenny.SetPositionAndZ(GetObject()->GetX() - 186.0f, GetObject()->GetY() - 2.0f, GetFollowLayer());
}
