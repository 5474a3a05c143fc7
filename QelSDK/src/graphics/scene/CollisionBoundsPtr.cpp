// An owning pointer to a collision shape that copies by cloning.
#include "graphics/scene/CollisionBoundsPtr.h"

#include "graphics/scene/CollisionBox.h"

namespace Qel {

// Copying clones the shape, so each pointer owns a separate one. An empty pointer copies as empty.
CollisionBoundsPtr::CollisionBoundsPtr(const CollisionBoundsPtr& other)
    : m_descriptor(other.m_descriptor ? other.m_descriptor->Clone() : nullptr) {}

CollisionBoundsPtr& CollisionBoundsPtr::operator=(const CollisionBoundsPtr& other) {
  // Self-assignment keeps the current shape without cloning it.
  if (&other != this) m_descriptor.reset(other.m_descriptor ? other.m_descriptor->Clone() : nullptr);
  return *this;
}

void CollisionBoundsPtr::Offset(const Point3& by) {
  if (m_descriptor) m_descriptor->Offset(by);
}

void CollisionBoundsPtr::ResetToBox(const Box3& box, float angle) {
  // Any previous shape of whatever type is destroyed and replaced by a box.
  m_descriptor = std::make_unique<CollisionBox>(box, angle);
}

CollisionBoundsPtr CollisionBoundsPtr::MovedBy(const Point3& by) const {
  // The clone takes the offset, so this pointer's shape stays where it was.
  CollisionBoundsPtr moved(*this);
  moved.Offset(by);
  return moved;
}

bool CollisionBoundsPtr::Intersects(const CollisionBoundsPtr& other) const {
  if (!m_descriptor || !other.m_descriptor) return false;
  // The call dispatches through the shapes. For example, a CollisionBox calls the other's
  // IntersectsBox with itself.
  return m_descriptor->Intersects(*other.m_descriptor);
}

}  // namespace Qel
