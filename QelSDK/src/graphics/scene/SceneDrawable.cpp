// A leaf of the scene tree that puts pixels on the screen.
#include "graphics/scene/SceneDrawable.h"

#include "graphics/scene/ISceneVisitor.h"

namespace Qel {

// Goes from the cached screen box back to world space with BoxFromScreen, then swaps the world
// position for the local one, so the result matches the box that is drawn.
void SceneDrawable::GetParentBounds(Box3& out) const {
  GetCachedScreenBounds(out);
  BoxFromScreen(out);
  out -= GetWorldPosition();
  out += GetLocalPosition();
}

void SceneDrawable::GetScreenBounds(Box3& out) const {
  GetAnchoredBounds(out);
  out += GetScreenPosition();
}

void SceneDrawable::Accept(ISceneVisitor& visitor) {
  visitor.VisitDrawable(*this);
}

// The source part is measured from the screen position, and the destination from the clip's
// corner. For example, screen (100,50), clip min (80,40) and fully visible give a source starting
// at (0,0) and a destination of (20,10).
bool SceneDrawable::CollectDrawables(const Box3& clip, DrawList& list) {
  Box3 visible;
  GetCachedScreenBounds(visible);
  Box3::Intersect(visible, clip, visible);
  if (visible.Width() < 1 || visible.Height() < 1) return false;
  const Point3 screen = GetScreenPosition();
  const Point3 destination = visible.Min() - clip.Min();
  list.push_back(DrawListEntry{this, GetLayer(), screen.Z(), visible - screen,
                               Point2(destination.X(), destination.Y())});
  return true;
}

}  // namespace Qel
