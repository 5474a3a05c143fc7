// One timed strand of an animation.
#include "graphics/animations/AnimationTrack.h"

#include "graphics/animations/Animation.h"

namespace Qel {

void AnimationTrack::OnAttach(Animation*) {}

void AnimationTrack::OnDetach() {}

void AnimationTrack::Rewind() {}

void AnimationTrack::SetPaused(bool) {}

void AnimationTrack::Reset() {}

// The base track does not move, and answers -1 for every position.
int AnimationTrack::Update(int32_t) {
  return -1;
}

void AnimationTrack::Draw(DrawingSurface&, const Rect*, const Point2&) {}

void AnimationTrack::ShiftStart(int32_t milliseconds) {
  if (m_animation) m_animation->ShiftStart(milliseconds);
}

void AnimationTrack::GetBounds(Rect& out) const {
  out.Clear();
}

void AnimationTrack::SetAnimation(Animation* animation) {
  // Setting the same owner again does nothing. Otherwise the old owner's RemoveTrack detaches the
  // track, running OnDetach, before OnAttach runs for the new owner, even a null one.
  if (animation == m_animation) return;
  if (m_animation) m_animation->RemoveTrack(this);
  m_animation = animation;
  OnAttach(animation);
}

void AnimationTrack::DetachFromAnimation() {
  if (m_animation == nullptr) return;
  OnDetach();
  m_animation = nullptr;
}

}  // namespace Qel
