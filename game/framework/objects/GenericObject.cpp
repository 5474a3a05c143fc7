// The game object: a position with depth and motion, shown by an engine scene object that it places.
#include "framework/objects/GenericObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/EventManager.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/objects/ObjectList.h"
#include "graphics/scene/CollisionBoundsPtr.h"
#include "graphics/scene/CollisionBox.h"
#include "graphics/scene/SceneObject.h"
#include "graphics/scene/SceneObjectGroup.h"
#include "graphics/scene/SceneWorld.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {

// The arrival test is strict, so the object must come nearer than 2 pixels: at 1.9 it arrives, at
// exactly 2.0 it does not.
constexpr float kArrivalRadius = 2.0f;

// Rounded half up, as the scene's whole pixels need; a coordinate beyond the scene's range is held
// at its end instead of being undefined, and one that is not a number stands at 0.
int32_t ToScenePixel(float value) {
  // The sum is taken in double, so the int32 bounds, which a float cannot hold exactly, compare as
  // written; for example, 3.5 becomes 4.0 and then 4. A NaN is caught before the clamp and the
  // cast, which could not handle it.
  const double rounded = static_cast<double>(value) + 0.5;
  if (std::isnan(rounded)) return 0;
  return static_cast<int32_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Values from files are finite doubles; a float holds only part of their range.
float ToFloat(double value) {
  // A value past the float range, such as 1e300, becomes the largest float rather than infinity.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

float ReadFloat(const char* value) {
  ValueTokenizer tokens(value);
  return ToFloat(tokens.NextFloat());
}

// Only the first word is compared, without regard to case, so "Center 5" also counts as centre.
bool IsCenter(const char* value) {
  ValueTokenizer tokens(value);
  const char* token = tokens.NextToken();
  return token && plat::EqualsIgnoringCase(token, "center");
}

}  // namespace

GenericObject::GenericObject() = default;

// The scene object leaves its parent group by name before this object lets go of its reference.
GenericObject::~GenericObject() {
  if (!m_sceneObject) return;
  if (Qel::SceneObjectGroup* parent = m_sceneObject->GetParent())
    parent->RemoveChild(m_sceneObject->GetName());
  m_sceneObject.reset();
}

// Each coordinate key changes one axis and keeps the other, so the "x" and "y" lines combine in
// either order. Keys not listed here are ignored, which leaves them to subclasses.
void GenericObject::SetProperty(const char* key, const char* value) {
  if (plat::EqualsIgnoringCase(key, "x")) {
    SetPosition(ReadFloat(value), m_y);
  } else if (plat::EqualsIgnoringCase(key, "y")) {
    SetPosition(m_x, ReadFloat(value));
  } else if (plat::EqualsIgnoringCase(key, "z")) {
    SetZ(ValueTokenizer::FirstInt(value));
  } else if (plat::EqualsIgnoringCase(key, "vx")) {
    SetVelocity(ReadFloat(value), m_vy);
  } else if (plat::EqualsIgnoringCase(key, "vy")) {
    SetVelocity(m_vx, ReadFloat(value));
  } else if (plat::EqualsIgnoringCase(key, "anchorx")) {
    // A centre value on either axis key centres both axes at once.
    if (IsCenter(value)) {
      CenterAnchor();
    } else {
      SetAnchor(ValueTokenizer::FirstInt(value), GetAnchor().Y());
    }
  } else if (plat::EqualsIgnoringCase(key, "anchory")) {
    if (IsCenter(value)) {
      CenterAnchor();
    } else {
      SetAnchor(GetAnchor().X(), ValueTokenizer::FirstInt(value));
    }
  } else if (plat::EqualsIgnoringCase(key, "collision")) {
    ValueTokenizer tokens(value);
    const char* token = tokens.NextToken();
    // Any word other than "on" leaves collision as it was; no value here turns it off.
    if (token && plat::EqualsIgnoringCase(token, "on")) EnableCollision();
  }
}

// The base object is never active and takes no input, so broadcasts pass it by.
bool GenericObject::IsActive() {
  return false;
}

bool GenericObject::HitTest(int32_t, int32_t) {
  return false;
}

bool GenericObject::OnLeftButtonDown(const InputEventInfo&) {
  return false;
}

bool GenericObject::OnLeftButtonUp(const InputEventInfo&) {
  return false;
}

bool GenericObject::OnRightButtonDown(const InputEventInfo&) {
  return false;
}

bool GenericObject::OnRightButtonUp(const InputEventInfo&) {
  return false;
}

bool GenericObject::OnChar(uint16_t) {
  return false;
}

bool GenericObject::OnKeyUp(uint16_t) {
  return false;
}

bool GenericObject::OnKeyDown(uint16_t) {
  return false;
}

void GenericObject::Update() {
  const uint32_t now = GameClock::Instance().GetLastTime();
  // The first update after construction or AttachToGroup only records the time, so the object does
  // not jump by the time that passed before.
  if (!m_hasLastUpdate) {
    m_hasLastUpdate = true;
    m_lastUpdateTime = now;
  }
  // The clock wraps: the difference is taken in unsigned arithmetic.
  const auto elapsed = static_cast<int32_t>(now - m_lastUpdateTime);
  // For example, with last 0xFFFFFFFB and now 5, the difference is 10 ms. A zero or negative
  // difference moves nothing and keeps the old time.
  if (elapsed <= 0) return;
  m_lastUpdateTime = now;
  // Milliseconds become seconds: 250 ms at vx 40 moves the object 10 pixels.
  const float seconds = static_cast<float>(elapsed) * 0.001f;
  MoveBy(m_vx * seconds, m_vy * seconds);
  if (!m_targetMode) return;
  // Steering comes after the move, so the velocity it sets drives the next update, aimed from the
  // new position.
  Steer();
  if (!IsWithin(m_targetX, m_targetY, kArrivalRadius)) return;
  // Target mode is cleared and the velocity zeroed before the post, so a receiver that starts a
  // new MoveToward is not undone here.
  m_targetMode = false;
  SetVelocity(0.0f, 0.0f);
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventObjectArrived, this);
}

// A cosine of zero or more means the target still lies within 90 degrees of the last heading. For
// example, with heading 0 and the target now straight behind, the bearing is pi, the cosine is -1,
// and the object has passed the target.
void GenericObject::Steer() {
  const float heading = std::atan2(m_targetY - m_y, m_targetX - m_x);
  if (std::cos(heading - m_heading) >= 0.0f) {
    m_vx = std::cos(heading) * m_speed;
    m_vy = std::sin(heading) * m_speed;
    m_heading = heading;
    return;
  }
  // Passed the target: stand on it, so that the arrival test takes it at once.
  m_heading = heading;
  m_x = m_targetX;
  m_y = m_targetY;
}

void GenericObject::SetPosition(float x, float y) {
  m_x = x;
  m_y = y;
  UpdateScenePosition();
}

void GenericObject::SetPositionAndZ(float x, float y, int32_t z) {
  m_x = x;
  m_y = y;
  // The lists are told only when the depth really changes.
  const bool moved = z != m_z;
  m_z = z;
  if (moved) ObjectList::DepthChanged(*this);
  UpdateScenePosition();
}

void GenericObject::SetZ(int32_t z) {
  const bool moved = z != m_z;
  m_z = z;
  // The lists that hold the object place later objects by the depth it has now.
  if (moved) ObjectList::DepthChanged(*this);
  UpdateScenePosition();
}

void GenericObject::MoveBy(float dx, float dy) {
  m_x += dx;
  m_y += dy;
  UpdateScenePosition();
}

void GenericObject::UpdateScenePosition() {
  // The depth is passed as it is; only x and y are rounded.
  if (m_sceneObject) m_sceneObject->SetWorldPosition(ToScenePixel(m_x), ToScenePixel(m_y), m_z);
}

void GenericObject::SetAnchor(int32_t ax, int32_t ay) {
  if (m_sceneObject) m_sceneObject->SetAnchor(Qel::Point3(ax, ay, 0));
}

void GenericObject::SetAnchorPoint(const Qel::Point2& anchor) {
  SetAnchor(anchor.X(), anchor.Y());
}

void GenericObject::CenterAnchor() {
  if (!m_sceneObject) return;
  Qel::Box3 bounds;
  m_sceneObject->GetBounds(bounds);
  // An odd size rounds down: a width of 15 gives an anchor of 7.
  SetAnchor(bounds.Width() / 2, bounds.Height() / 2);
}

Qel::Point2 GenericObject::GetAnchor() const {
  if (!m_sceneObject) return Qel::Point2();
  const Qel::Point3& anchor = m_sceneObject->GetAnchor();
  return Qel::Point2(anchor.X(), anchor.Y());
}

void GenericObject::SetVelocity(float vx, float vy) {
  m_vx = vx;
  m_vy = vy;
  // The speed is the length of the vector, so (3, 4) gives 5.
  m_speed = std::sqrt(vx * vx + vy * vy);
  m_targetMode = false;
}

void GenericObject::MoveToward(float tx, float ty, float speed) {
  // The heading is the bearing at the call, so the first Steer finds the target ahead unless the
  // object has moved since.
  m_heading = std::atan2(ty - m_y, tx - m_x);
  m_targetX = tx;
  m_targetY = ty;
  m_speed = speed;
  m_targetMode = true;
}

float GenericObject::DistanceTo(float px, float py) const {
  return std::hypot(px - m_x, py - m_y);
}

bool GenericObject::IsWithin(float px, float py, float radius) const {
  return DistanceTo(px, py) < radius;
}

namespace {
// The scroll offset of the world that holds the object; none outside a world.
Qel::Point3 WorldOffsetOf(Qel::SceneObject& object) {
  Qel::SceneWorld* world = object.GetWorld();
  // An object that is itself the world adds no offset of its own.
  return world && world != &object ? world->GetLocalPosition() : Qel::Point3();
}
}  // namespace

Qel::Point3 GenericObject::GetWorldPosition() const {
  if (!m_sceneObject) return Qel::Point3();
  return m_sceneObject->GetWorldPosition() + WorldOffsetOf(*m_sceneObject);
}

void GenericObject::GetWorldBounds(Qel::Box3& out) const {
  if (!m_sceneObject) {
    out.Clear();
    return;
  }
  m_sceneObject->GetWorldBounds(out);
  out += WorldOffsetOf(*m_sceneObject);
}

void GenericObject::EnableCollision() {
  if (!m_sceneObject) return;
  Qel::Box3 bounds;
  m_sceneObject->GetBounds(bounds);
  // The box is built from the local bounds at this moment; a later change of bounds does not
  // update it.
  m_sceneObject->SetCollisionBounds(Qel::CollisionBoundsPtr(new Qel::CollisionBox(bounds, 0.0f)));
  m_sceneObject->EnableCollision();
}

void GenericObject::DisableCollision() {
  if (m_sceneObject) m_sceneObject->DisableCollision();
}

bool GenericObject::GetCollisions(std::list<Qel::SceneObject*>& out) {
  out.clear();
  // The list is cleared first, so a call without a scene object leaves it empty.
  return m_sceneObject && m_sceneObject->FindCollisions(out);
}

bool GenericObject::CollidesWith(const GenericObject& other) {
  if (!other.m_sceneObject) return false;
  std::list<Qel::SceneObject*> collisions;
  // The returned flag is ignored; only the list decides.
  GetCollisions(collisions);
  return std::find(collisions.begin(), collisions.end(), other.m_sceneObject.get()) != collisions.end();
}

void GenericObject::AttachToGroup(const std::shared_ptr<Qel::SceneObjectGroup>& group) {
  if (group && m_sceneObject) group->AddChild(m_sceneObject);
  // The motion clock restarts even when there is no group or no scene object to join.
  m_hasLastUpdate = false;
}

const char* GenericObject::GetName() const {
  // The pointer is valid only while the scene object exists and keeps its name.
  return m_sceneObject ? m_sceneObject->GetName().c_str() : "";
}

void GenericObject::SetSceneObject(std::shared_ptr<Qel::SceneObject> sceneObject) {
  m_sceneObject = std::move(sceneObject);
  UpdateScenePosition();
}

bool GenericObject::IsShown() const {
  return m_sceneObject && m_sceneObject->IsShown();
}

bool GenericObject::IsVisible() const {
  return m_sceneObject && m_sceneObject->IsVisible();
}

void SetShown(GenericObject* object, bool shown) {
  if (!object || !object->GetSceneObject()) return;
  if (shown) {
    object->GetSceneObject()->Show();
  } else {
    object->GetSceneObject()->Hide();
  }
}
