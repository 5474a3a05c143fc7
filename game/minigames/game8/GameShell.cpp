// The shell game's shells: opening, closing, slides and the exchange of the blenny at a swap's end.
#include "game8/GameShell.h"

#include "core/EventManager.h"
#include "framework/app/GameEvents.h"
#include "framework/objects/SpriteObject.h"
#include "game8/IGameShellEvents.h"
#include "graphics/scene/SceneObject.h"

// The listener and the slide speed are static and shared by all shells, so constructing any shell
// replaces the listener for every shell and resets the common speed to 1. Each shell listens to
// all game-object events, and OnAnimationEnded then picks out its own object.
GameShell::GameShell(SpriteObject* object, IGameShellEvents* listener) : m_object(object) {
  s_listener = listener;
  s_speed = 1.0f;
  Qel::EventManager::GetInstance()->AddListener(kEventGameObject, this);
}

// The listener is removed only while the event manager exists, so a shell destroyed after the
// manager makes no call into it.
GameShell::~GameShell() {
  if (Qel::EventManager::Exists())
    Qel::EventManager::GetInstance()->RemoveListenerFromType(kEventGameObject, this);
}

// Every game object's animation ends arrive here, not just this shell's; OnAnimationEnded does the
// filtering.
void GameShell::HandleEvent(int kind, int id, void* data) {
  if (kind == kEventGameObject && id == kEventAnimationEnded)
    OnAnimationEnded(static_cast<GenericObject*>(data));
}

void GameShell::SetNeighbours(GameShell* a, GameShell* b) {
  m_neighbourA = a;
  m_neighbourB = b;
}

void GameShell::Open() {
  // The blenny is placed and shown before the early return below, so a shell that is already
  // opening still puts the blenny in place. PlaceBlenny is overridden by the left and right shells
  // with their own offsets.
  if (m_hasBlenny && s_blenny && m_object) {
    PlaceBlenny(*s_blenny);
    if (s_blenny->GetSceneObject()) s_blenny->GetSceneObject()->Show();
  }
  // Opening a shell that is already playing its opening does not restart the animation and sends
  // no second start notice.
  if (!m_object || m_object->GetAnimationId() == kOpening) return;
  m_object->SetAnimation(kOpening, 0);
  // A true flag marks the start; OnAnimationEnded reports the end of the same opening with false.
  if (s_listener) s_listener->OnShellOpen(this, true);
}

void GameShell::PlaceBlenny(GenericObject& blenny) {
  // The base placement puts the blenny at the shell's position, one depth unit below the shell's
  // own depth.
  blenny.SetPositionAndZ(m_object->GetX(), m_object->GetY(), m_object->GetZ() - 1);
}

// Unlike Open, Close has no guard: it restarts the closing animation and notifies the listener
// even when the shell is already closing.
void GameShell::Close() {
  if (m_object) m_object->SetAnimation(kClosing, 0);
  if (s_listener) s_listener->OnShellClose(this, true);
}

// The blenny object is shared by all shells, and a null argument keeps the one set before, so only
// one call needs to pass it.
void GameShell::SetBlenny(bool hasBlenny, GenericObject* blenny) {
  m_hasBlenny = hasBlenny;
  if (blenny) s_blenny = blenny;
}

void GameShell::SetLayers(int32_t lead, int32_t rest, int32_t follow) {
  s_leadLayer = lead;
  s_restLayer = rest;
  s_followLayer = follow;
}

void GameShell::SetSpeed(float factor) {
  s_speed = factor;
}

// The depth is set before the animation starts, and the shared speed factor from SetSpeed is
// applied after SetAnimation.
void GameShell::Slide(int32_t depth, uint32_t animation) {
  if (!m_object) return;
  m_object->SetZ(depth);
  m_object->SetAnimation(animation, 0);
  m_object->SetAnimationSpeed(s_speed);
}

void GameShell::OnAnimationEnded(GenericObject* object) {
  // Every shell sees every animation end, so events for other objects are dropped here.
  if (!m_object || object != m_object) return;
  switch (m_object->GetAnimationId()) {
    case kClosing:
      if (s_listener) s_listener->OnShellClose(this, false);
      // After a close, the shell holding the blenny hides it, and it stays hidden until that shell
      // opens again.
      if (m_hasBlenny && s_blenny && s_blenny->GetSceneObject()) s_blenny->GetSceneObject()->Hide();
      m_object->SetAnimation(kRest, 0);
      break;
    case kOpening:
      if (s_listener) s_listener->OnShellOpen(this, false);
      break;
    case kFollowToA:
    case kFollowToB: {
      // Only the follower's animation end does the exchange, so each swap flips the flags once and
      // sends one OnSwapFinished. Follow-to-A pairs this shell with neighbour A, and follow-to-B
      // pairs it with neighbour B.
      GameShell* partner = m_object->GetAnimationId() == kFollowToA ? m_neighbourA : m_neighbourB;
      m_object->SetZ(s_restLayer);
      if (partner) {
        // The flags are exchanged, not moved: follower false and partner true become true and
        // false, and two empty shells stay empty. Both shells go back to the rest layer.
        const bool mine = m_hasBlenny;
        m_hasBlenny = partner->m_hasBlenny;
        partner->m_hasBlenny = mine;
        if (partner->m_object) partner->m_object->SetZ(s_restLayer);
      }
      m_object->SetAnimation(kRest, 0);
      m_object->SetAnimationSpeed(s_speed);
      if (s_listener) s_listener->OnSwapFinished();
      break;
    }
    default:
      // The end of a leading slide changes nothing: the shell keeps its last frame until the next
      // animation starts.
      break;
  }
}
