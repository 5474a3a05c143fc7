// The node of the scene tree.
#include "graphics/scene/SceneObject.h"

#include "graphics/scene/SceneObjectGroup.h"

namespace Qel {

// Climbs parent by parent, so an object with no parent gives null.
SceneWorld* SceneObject::GetWorld() {
  return m_parent ? m_parent->GetWorld() : nullptr;
}

// Moves the local bounds so the anchor lands on the origin: bounds (0,0)-(16,16) with anchor (8,8)
// become (-8,-8)-(8,8).
void SceneObject::GetAnchoredBounds(Box3& out) const {
  GetBounds(out);
  out -= m_anchor;
}

void SceneObject::GetParentBounds(Box3& out) const {
  GetAnchoredBounds(out);
  out += m_position;
}

void SceneObject::GetWorldBounds(Box3& out) const {
  GetAnchoredBounds(out);
  out += GetWorldPosition();
}

void SceneObject::GetScreenBounds(Box3& out) const {
  GetWorldBounds(out);
  BoxToScreen(out);
}

// Without a parent, nothing changes: these conversions only take effect where an ancestor
// overrides them.
void SceneObject::BoxToScreen(Box3& box) const {
  if (m_parent) m_parent->BoxToScreen(box);
}

void SceneObject::PointToScreen(Point3& p) const {
  if (m_parent) m_parent->PointToScreen(p);
}

void SceneObject::BoxFromScreen(Box3& box) const {
  if (m_parent) m_parent->BoxFromScreen(box);
}

void SceneObject::PointFromScreen(Point3& p) const {
  if (m_parent) m_parent->PointFromScreen(p);
}

// A disabled object and the skipped one never match; otherwise the world shape is tested against
// the probe and the object is appended once on a hit.
bool SceneObject::TestCollision(const CollisionBoundsPtr& probe, std::list<SceneObject*>& results,
                                const SceneObject* skip) {
  if (!m_collisionEnabled || skip == this) return false;
  CollisionBoundsPtr own;
  GetWorldCollisionBounds(own);
  if (!probe.Intersects(own)) return false;
  results.push_back(this);
  return true;
}

void SceneObject::AddChild(std::shared_ptr<SceneObject>) {}

bool SceneObject::RemoveChild(const std::string&) {
  return false;
}

void SceneObject::RemoveAllChildren() {}

std::shared_ptr<SceneObject> SceneObject::FindChild(const std::string&) const {
  return nullptr;
}

void SceneObject::AcceptChildren(ISceneVisitor&) {}

void SceneObject::SetChildWorldPosition(SceneObject& child, const Point3& world) {
  // The anchor is not added back, so for an anchored group the read-back differs by the anchor.
  child.SetLocalPosition(world - GetWorldPosition());
}

// Parent world position plus the child's local position, less this object's anchor: a parent at
// (100,0,0) with anchor (10,0,0) puts a child at (5,0,0) at (95,0,0).
void SceneObject::GetChildWorldPosition(Point3& out, const SceneObject& child) const {
  out = GetWorldPosition() + child.m_position - m_anchor;
}

// Starts from this object's draw-pass position, so the whole climb stays on the
// GetDrawWorldPosition path.
void SceneObject::ComputeChildWorldPosition(const SceneObject& child, Point3& out) const {
  GetDrawWorldPosition(out);
  out += child.m_position;
  out -= m_anchor;
}

bool SceneObject::FindCollisionsFor(const SceneObject& object, const Point3& offset,
                                    std::list<SceneObject*>& results) {
  return m_parent ? m_parent->FindCollisionsFor(object, offset, results) : false;
}

void SceneObject::Render(DrawingSurface&, const Box3&, const Point2&) {}

bool SceneObject::SetName(const std::string& name) {
  if (name == m_name) return true;
  SceneObjectGroup* parent = m_parent;
  if (parent == nullptr) {
    m_name = name;
    return true;
  }
  // Checked before anything is removed, so a taken name leaves the object in place under its old
  // name.
  if (parent->FindChild(name)) return false;
  // The parent holds the only reference we can rely on: keep one while the entry is replaced.
  std::shared_ptr<SceneObject> self = parent->FindChild(m_name);
  parent->RemoveChild(m_name);
  m_name = name;
  // RemoveChild has already cleared the parent, so AddChild does not stop at its own-parent check
  // and takes the object back under the new key.
  parent->AddChild(self);
  return true;
}

void SceneObject::Show() {
  if (m_visible) return;
  // Read before the flag changes so the change in overall visibility can be measured; under a
  // hidden group, both values are false and nothing below is marked.
  const bool wasVisible = IsVisible();
  m_visible = true;
  DropBoundsBelowIfVisibilityChanged(wasVisible);
  // A group's bounds cover its visible children only: left clean, the parent's cached bounds would
  // go on leaving out a child just shown, or covering one just hidden.
  InvalidateParentBounds();
}

void SceneObject::Hide() {
  if (!m_visible) return;
  const bool wasVisible = IsVisible();
  m_visible = false;
  DropBoundsBelowIfVisibilityChanged(wasVisible);
  // As in Show.
  InvalidateParentBounds();
}

// Moving under another group can change what this subtree counts as visible, hence the same
// before-and-after check as in Show and Hide.
void SceneObject::SetParent(SceneObjectGroup* parent) {
  const bool wasVisible = IsVisible();
  m_parent = parent;
  DropBoundsBelowIfVisibilityChanged(wasVisible);
}

void SceneObject::DropBoundsBelowIfVisibilityChanged(bool wasVisible) const {
  // Below an object whose visibility stays as it was, every object's visibility stays too.
  if (IsVisible() != wasVisible) MarkSubtreeBoundsDirty();
}

void SceneObject::MarkSubtreeBoundsDirty() const {
  m_boundsDirty = true;
}

bool SceneObject::IsVisible() const {
  // One hidden object on the way to the root is enough for false.
  for (const SceneObject* object = this; object != nullptr; object = object->m_parent) {
    if (!object->m_visible) return false;
  }
  return true;
}

void SceneObject::GetBounds(Box3& out) const {
  out = GetCachedBounds();
}

const Box3& SceneObject::GetCachedBounds() const {
  // Lazy: the first read after a dirty mark calls ComputeLocalBounds and clears the mark.
  if (m_boundsDirty) UpdateBounds();
  return m_bounds;
}

void SceneObject::UpdateBounds() const {
  ComputeLocalBounds(m_bounds);
  m_boundsDirty = false;
}

void SceneObject::SetAnchor(const Point3& anchor) {
  if (anchor == m_anchor) return;
  m_anchor = anchor;
  InvalidateParentBounds();
}

void SceneObject::SetLocalPosition(const Point3& position) {
  if (position == m_position) return;
  m_position = position;
  InvalidateParentBounds();
}

void SceneObject::SetWorldPosition(const Point3& world) {
  if (m_parent) {
    m_parent->SetChildWorldPosition(*this, world);
  } else {
    SetLocalPosition(world);
  }
}

Point3 SceneObject::GetWorldPosition() const {
  if (m_parent == nullptr) return m_position;
  Point3 world;
  m_parent->GetChildWorldPosition(world, *this);
  return world;
}

void SceneObject::GetDrawWorldPosition(Point3& out) const {
  if (m_parent) {
    m_parent->ComputeChildWorldPosition(*this, out);
  } else {
    out = m_position;
  }
}

Point3 SceneObject::GetScreenPosition() const {
  // Outside a draw step, the position is worked out fresh from the world position on each call.
  if (m_screenCacheValid) return m_screenPosition;
  Point3 screen = GetWorldPosition();
  PointToScreen(screen);
  return screen;
}

void SceneObject::GetCachedScreenBounds(Box3& out) const {
  if (m_screenCacheValid) {
    out = m_screenBounds;
  } else {
    GetScreenBounds(out);
  }
}

void SceneObject::SetBoundsDirty(bool dirty) const {
  // Returns early when the mark already holds, so marking climbs only until it reaches an ancestor
  // that is already dirty, and clearing never climbs.
  if (dirty == m_boundsDirty) return;
  m_boundsDirty = dirty;
  if (dirty) InvalidateParentBounds();
}

void SceneObject::InvalidateParentBounds() const {
  if (m_parent) m_parent->SetBoundsDirty(true);
}

void SceneObject::GetWorldCollisionBounds(CollisionBoundsPtr& out) const {
  // The shape is kept relative to the object's origin; moving it by world position less anchor
  // places it the same way the bounds are placed.
  out = m_collisionBounds.MovedBy(GetWorldPosition() - m_anchor);
}

bool SceneObject::FindCollisions(std::list<SceneObject*>& results) {
  // Cleared first; an object with no parent finds nothing and returns false.
  results.clear();
  if (m_parent == nullptr) return false;
  return m_parent->FindCollisionsFor(*this, Point3(), results);
}

bool SceneObject::Draw(const Box3& clip, DrawList& list) {
  // A hidden object skips preparing, and DrawPrepared then adds nothing for it.
  if (m_visible) PrepareScreenCache();
  return DrawPrepared(clip, list);
}

void SceneObject::PrepareScreenCache() {
  GetDrawWorldPosition(m_screenPosition);
  PointToScreen(m_screenPosition);
  // A drawable's bounds sit at its screen position: read from what was just found instead of walking
  // up the tree a second time.
  m_screenCacheValid = true;
  GetScreenBounds(m_screenBounds);
  m_screenCacheValid = false;
}

bool SceneObject::DrawPrepared(const Box3& clip, DrawList& list) {
  // A hidden object adds nothing, and its subtree is not visited.
  if (m_visible) {
    // The flag makes GetScreenPosition and GetCachedScreenBounds answer from the prepared values
    // only while this object collects; afterwards they compute fresh again.
    m_screenCacheValid = true;
    CollectDrawables(clip, list);
    m_screenCacheValid = false;
  }
  // Reports on the whole list, so entries added earlier by other objects count too.
  return !list.empty();
}

}  // namespace Qel
