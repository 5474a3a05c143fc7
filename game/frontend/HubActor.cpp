// One fish of the hub's cast.
#include "frontend/HubActor.h"

#include "framework/clickables/Player.h"
#include "graphics/scene/SceneObject.h"
#include "graphics/sprites/Sprite.h"
#include "platform/win/kernel/Random.h"

HubActor::HubActor() = default;

HubActor::~HubActor() = default;

// Stores the pointers only; index 0 of each pair serves the right side and 1 the left. DropAll
// passes four nulls so the actor holds nothing once the hub frees the sprites.
void HubActor::SetSprites(Player* rightBody, Player* leftBody, Player* rightMouth, Player* leftMouth) {
  m_bodies = {rightBody, leftBody};
  m_mouths = {rightMouth, leftMouth};
}

void HubActor::MoveTo(float x, float y) {
  // Moves all four sprites to the same point and skips any that are null.
  for (Player* sprite : {m_bodies[0], m_bodies[1], m_mouths[0], m_mouths[1]}) {
    if (sprite) sprite->SetPosition(x, y);
  }
}

Player* HubActor::GetBody(int32_t index) const {
  // Any index other than 0 or 1 gives null, so GetVisibleBody returns null if m_bodyIndex ever
  // holds another value.
  return index == 0 || index == 1 ? m_bodies[static_cast<size_t>(index)] : nullptr;
}

Player* HubActor::GetMouth(int32_t index) const {
  return index == 0 || index == 1 ? m_mouths[static_cast<size_t>(index)] : nullptr;
}

uint32_t HubActor::GetVisibleAnimation() const {
  const Player* body = GetVisibleBody();
  return body ? body->GetAnimationId() : Qel::Sprite::kNoAnimation;
}

// The state changes even when there is no visible body, so the swim logic keeps advancing without
// sprites. frame lets a turn start part way through.
void HubActor::Show(uint32_t animation, State state, int frame) {
  if (Player* body = GetVisibleBody()) body->SetAnimation(animation, frame);
  m_animState = state;
}

// Resting or stopping from the left starts a fresh left swim, and moving right turns.
// kStartingLeft goes straight to swimming left. Already swimming left falls to the default and
// does nothing. A kSwimLeft request lets the next loop carry a start on into the swim.
void HubActor::FollowLeft() {
  switch (m_animState) {
    case State::kResting:
    case State::kStoppingFromLeft:
      Show(kSwimLeftStart, State::kStartingLeft);
      m_request = Request::kSwimLeft;
      break;
    case State::kStartingRight:
    case State::kSwimmingRight:
      Show(kTurnLeft, State::kStartingLeft);
      m_request = Request::kSwimLeft;
      break;
    case State::kStoppingFromRight: {
      // The stop was under way: the turn takes over where it had got to.
      const Player* body = GetVisibleBody();
      Show(kTurnLeft, State::kStartingLeft, body ? body->GetCurrentFrame() : 0);
      m_request = Request::kSwimLeft;
      break;
    }
    case State::kStartingLeft:
      Show(kSwimLeft, State::kSwimmingLeft);
      m_request = Request::kNone;
      break;
    default:
      break;
  }
}

// Mirrors FollowLeft. kSwimmingRight reaches the default and is left alone. Stopping from the left
// turns right from the stop's current frame.
void HubActor::FollowRight() {
  switch (m_animState) {
    case State::kResting:
    case State::kStoppingFromRight:
      Show(kSwimRightStart, State::kStartingRight);
      m_request = Request::kSwimRight;
      break;
    case State::kStartingRight:
      Show(kSwimRight, State::kSwimmingRight);
      m_request = Request::kNone;
      break;
    case State::kStartingLeft:
    case State::kSwimmingLeft:
      Show(kTurnRight, State::kStartingRight);
      m_request = Request::kSwimRight;
      break;
    case State::kStoppingFromLeft: {
      const Player* body = GetVisibleBody();
      Show(kTurnRight, State::kStartingRight, body ? body->GetCurrentFrame() : 0);
      m_request = Request::kSwimRight;
      break;
    }
    default:
      break;
  }
}

void HubActor::OnBodyLooped() {
  // While the fish talks, loops are ignored and the pending request is kept until talking ends.
  if (m_talking) return;
  switch (m_request) {
    case Request::kNone:
      // Only while resting with no request, and with about one chance in five, checked as
      // rand()/32767 < 0.2: a draw of 6000 gives 0.183 and picks a variant, while 7000 gives 0.214
      // and does not.
      if (m_animState == State::kResting && static_cast<double>(plat::win::rand()) / 32767.0 < 0.2) {
        // r is 0 to 3: 0 blinks, 1 looks bored, and 2 or 3 play the plain idle, so the plain idle
        // is twice as likely as each of the others. The state stays kResting.
        const int r = plat::win::rand() % 4;
        if (Player* body = GetVisibleBody())
          body->SetAnimation(r == 0 ? kIdleBlink : r == 1 ? kIdleBored : kIdle, 0);
      }
      break;
    case Request::kStop:
      OnLoopWhileStopping();
      break;
    case Request::kSwimRight:
      OnLoopIntoSwimRight();
      break;
    case Request::kSwimLeft:
      OnLoopIntoSwimLeft();
      break;
    default:
      break;
  }
}

// From a swim this plays the stop and keeps kStop, so the following loop hits the stopping case,
// settles in kRest and clears the request. Swim to rest takes two loops.
void HubActor::OnLoopWhileStopping() {
  switch (m_animState) {
    case State::kResting:
    case State::kStoppingFromRight:
    case State::kStoppingFromLeft:
      Show(kRest, State::kResting);
      m_request = Request::kNone;
      break;
    case State::kStartingRight:
    case State::kSwimmingRight:
      Show(kStopFromRight, State::kStoppingFromRight);
      break;
    case State::kStartingLeft:
    case State::kSwimmingLeft:
      Show(kStopFromLeft, State::kStoppingFromLeft);
      break;
    default:
      break;
  }
}

// From a left swim the route is three loops: stop from left, then the stopping case starts the
// right swim, then kStartingRight becomes kSwimmingRight and the request clears.
void HubActor::OnLoopIntoSwimRight() {
  switch (m_animState) {
    case State::kResting:
    case State::kStoppingFromRight:
    case State::kStoppingFromLeft:
      Show(kSwimRightStart, State::kStartingRight);
      break;
    case State::kStartingRight:
      Show(kSwimRight, State::kSwimmingRight);
      m_request = Request::kNone;
      break;
    case State::kStartingLeft:
    case State::kSwimmingLeft:
      Show(kStopFromLeft, State::kStoppingFromLeft);
      break;
    default:
      break;
  }
}

// Mirrors OnLoopIntoSwimRight. A right swim passes through kStopFromRight and a fresh left start
// before it settles in kSwimmingLeft.
void HubActor::OnLoopIntoSwimLeft() {
  switch (m_animState) {
    case State::kResting:
    case State::kStoppingFromRight:
    case State::kStoppingFromLeft:
      Show(kSwimLeftStart, State::kStartingLeft);
      break;
    case State::kStartingRight:
    case State::kSwimmingRight:
      Show(kStopFromRight, State::kStoppingFromRight);
      break;
    case State::kStartingLeft:
      Show(kSwimLeft, State::kSwimmingLeft);
      m_request = Request::kNone;
      break;
    default:
      break;
  }
}

void HubActor::SwimAcross() {
  if (Player* body = GetVisibleBody()) body->SetAnimation(kSwimAcross, 0);
  // The side flips at once, but m_bodyIndex keeps the old body until FinishSwimAcross. Between the
  // two calls, the side and the visible body disagree.
  m_side = m_side == kRightSide ? kLeftSide : kRightSide;
}

// Matches by pointer identity against both bodies. Null bodies are skipped, so a null endedBody
// never matches. Example: body 0 ended, so other = 1; the left body shows at rest and both the
// index and the side become 1.
bool HubActor::FinishSwimAcross(const void* endedBody) {
  for (int32_t index = 0; index < 2; ++index) {
    Player* body = m_bodies[static_cast<size_t>(index)];
    if (!body || body != endedBody) continue;
    if (body->GetSceneObject()) body->GetSceneObject()->Hide();
    const int32_t other = 1 - index;
    if (Player* shown = m_bodies[static_cast<size_t>(other)]) {
      if (shown->GetSceneObject()) shown->GetSceneObject()->Show();
      shown->SetAnimation(kRest, 0);
    }
    m_bodyIndex = other;
    m_side = other;
    return true;
  }
  return false;
}
