// The cards and sand pictures of the memory game.
#include "game9/Game9Cards.h"

#include <memory>

#include "core/Box3.h"
#include "framework/app/MouseCursor.h"
#include "graphics/scene/SceneObject.h"

// Only the Clickable base is built here; the kind stays 0 until SetKind is called.
Game9Node::Cards::Cards(const char* objectName, const char* spriteName, int clockKind)
    : Clickable(objectName, spriteName, clockKind) {}

Game9Node::Cards::~Cards() = default;

// The pointer is read before the visibility check, so GetPointer holds the last reading even when
// the card is hidden and the test returns false. Only X and Y of the world bounds are compared,
// and depth plays no part.
bool Game9Node::Cards::IsHit() {
  MouseCursor::Instance().GetPosition(m_pointer);
  const std::shared_ptr<Qel::SceneObject>& scene = GetSceneObject();
  if (!scene || !scene->IsVisible()) return false;
  Qel::Box3 bounds;
  GetWorldBounds(bounds);
  return m_pointer.X() >= bounds.Min().X() && m_pointer.X() <= bounds.Max().X() &&
         m_pointer.Y() >= bounds.Min().Y() && m_pointer.Y() <= bounds.Max().Y();
}

// As with cards, only the base is built; the depth stays 0 until SetDepth.
Game9Node::SandBackgrounds::SandBackgrounds(const char* objectName, const char* spriteName, int clockKind)
    : Clickable(objectName, spriteName, clockKind) {}

Game9Node::SandBackgrounds::~SandBackgrounds() = default;
