// The heads-up display: a non-modal layer of controls over a node's scene during play.
#include "framework/nodes/Hud.h"

#include <cstdio>

#include "framework/app/MouseCursor.h"
#include "framework/objects/GenericObject.h"
#include "graphics/scene/Scene.h"
#include "graphics/scene/SceneObjectGroup.h"

// A null name is treated as empty, and snprintf cuts a longer one to fit. For example, "Pause"
// yields the group "PauseHudGroup". A 31-character name plus the suffix still fits the 64-byte
// group name.
Hud::Hud(const char* name) {
  if (!name) name = "";
  std::snprintf(m_name, sizeof m_name, "%s", name);
  std::snprintf(m_groupName, sizeof m_groupName, "%sHudGroup", m_name);
  m_group = std::make_shared<Qel::SceneObjectGroup>();
  m_group->SetName(m_groupName);
  m_group->SetLayer(1);
}

Hud::~Hud() {
  // The children leave the group before the HUD drops its reference, so a group still held by a
  // scene no longer carries this HUD's scene objects. The objects themselves are not deleted.
  m_group->RemoveAllChildren();
  m_group.reset();
  m_objects.Clear();
}

void Hud::Show() {
  // The early return keeps the group's Show from being called again on a visible HUD.
  if (m_visible) return;
  m_visible = true;
  m_group->Show();
}

void Hud::Hide() {
  if (!m_visible) return;
  m_visible = false;
  m_group->Hide();
}

// A node asks its HUD every frame and offers it every input; many HUDs hold nothing, and the list's
// count answers for them at once.

bool Hud::UpdateRollover() {
  // A hidden HUD or an empty list answers at once, without reading the cursor.
  if (!m_visible || m_objects.GetCount() == 0) return false;
  Qel::Point2 at;
  MouseCursor::Instance().GetPosition(at);
  return m_objects.FindActiveAt(at.X(), at.Y()) != nullptr;
}

void Hud::UpdateObjects() {
  if (m_objects.GetCount() != 0) m_objects.UpdateAll();
}

bool Hud::OnLeftButtonDown(const InputEventInfo& input) {
  // The && stops at an empty list, so nothing is broadcast. The key handlers below broadcast
  // without this check.
  return m_objects.GetCount() != 0 && m_objects.BroadcastLeftButtonDown(input);
}

bool Hud::OnLeftButtonUp(const InputEventInfo& input) {
  return m_objects.GetCount() != 0 && m_objects.BroadcastLeftButtonUp(input);
}

bool Hud::OnRightButtonDown(const InputEventInfo& input) {
  return m_objects.GetCount() != 0 && m_objects.BroadcastRightButtonDown(input);
}

bool Hud::OnRightButtonUp(const InputEventInfo& input) {
  return m_objects.GetCount() != 0 && m_objects.BroadcastRightButtonUp(input);
}

bool Hud::OnChar(uint16_t code) {
  return m_objects.BroadcastChar(code);
}

bool Hud::OnKeyUp(uint16_t code) {
  return m_objects.BroadcastKeyUp(code);
}

bool Hud::OnKeyDown(uint16_t code) {
  return m_objects.BroadcastKeyDown(code);
}

// By default no click is taken; a derived HUD overrides this.
bool Hud::OnObjectClicked(GenericObject*) {
  return false;
}

void Hud::AttachToScene(Qel::Scene& scene) {
  scene.GetWorld().AddChild(m_group);
}

void Hud::DetachFromScene(Qel::Scene& scene) {
  // The group is found by its name, so this removes whichever child of the world carries that
  // name.
  scene.GetWorld().RemoveChild(m_groupName);
}

void Hud::AddObject(GenericObject* object) {
  if (!object) return;
  // The object is listed before it is attached, so an Insert that throws leaves it out of the
  // group.
  m_objects.Insert(object);
  object->AttachToGroup(m_group);
}

void Hud::RemoveObject(GenericObject* object) {
  if (!object) return;
  m_objects.Remove(object);
  const std::shared_ptr<Qel::SceneObject>& sceneObject = object->GetSceneObject();
  // The scene object leaves the group only if this group is its parent.
  if (sceneObject && sceneObject->GetParent() == m_group.get()) m_group->RemoveChild(sceneObject->GetName());
}
