// The character animator: poses of a speaking character's body, its talking head's mouth and a
// gentle bob up and down.
#include "framework/clickables/CharacterAnimator.h"

#include <iterator>

#include "core/EventManager.h"
#include "core/Trace.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/TxtDataManager.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/objects/SpriteObject.h"
#include "framework/sound/LipSyncSound.h"
#include "graphics/scene/SceneObject.h"
#include "platform/win/kernel/AsciiCase.h"
#include "platform/win/kernel/Random.h"

namespace {

// The text-data key of each body animation the data places.
constexpr const char* kPoseKeys[] = {
    "idleDefault", "idleBlink", "idleBored", "idleListening", "idleTalking", "swimOutN",  "swimOutNE",
    "swimOutE",    "swimOutSE", "swimOutS",  "swimOutSW",     "swimOutW",    "swimOutNW", "swimInN",
    "swimInNE",    "swimInE",   "swimInSE",  "swimInS",       "swimInSW",    "swimInW",   "swimInNW",
};

// Start offsets are rand() % 10 steps of this size, from 0 to 9 * 0.225 = 2.025, which stays
// inside the turn at 2.25.
constexpr float kBobStartStep = 0.225f;
// The offset reverses once it reaches 2.25 or more in either direction.
constexpr float kBobTurn = 2.25f;
constexpr float kBobTurnStep = 0.5f;

}  // namespace

// The fourth argument is not read.
CharacterAnimator::CharacterAnimator(SpriteObject* body, SpriteObject* head, const char* txtDataName, uint8_t,
                                     uint8_t bobbing)
    : m_body(body), m_head(head), m_bobbing(bobbing != 0) {
  if (!m_body) {
    Qel::Trace("WARN: CharacterAnimator: no body for '%s'; the character stays as it is\n",
               txtDataName ? txtDataName : "");
    return;
  }
  // Taken before the poses are read, so every pose offset counts from where the body was placed.
  m_baseX = m_body->GetX();
  m_baseY = m_body->GetY();
  if (m_bobbing) m_bobOffset = static_cast<float>(plat::win::rand() % 10) * kBobStartStep;
  if (txtDataName && !TxtDataManager::Instance().LoadTxtData(txtDataName, *this)) {
    Qel::Trace("WARN: CharacterAnimator: no poses '%s'; every pose stands at the base position\n",
               txtDataName);
  }
  // m_state starts at kNone, so this Idle does not return early and the idle pose is always
  // entered here.
  Idle();
}

void CharacterAnimator::SetTxtValue(const char* key, const char* value) {
  // Keys match without regard to case. A key's index in kPoseKeys is also its slot in m_poses, so
  // "idleTalking" (index 4) is the pose of kTalkingSequence. Unknown keys are ignored. The 21 keys
  // leave slots 21 to 31 at (0, 0).
  for (int i = 0; i < static_cast<int>(std::size(kPoseKeys)); ++i) {
    if (plat::EqualsIgnoringCase(key, kPoseKeys[i])) {
      ValueTokenizer tokens(value);
      m_poses[i] = tokens.NextPoint();
      return;
    }
  }
}

Qel::Point2 CharacterAnimator::GetPose(int index) const {
  return index >= 0 && index < kPoseCount ? m_poses[index] : Qel::Point2();
}

void CharacterAnimator::Update() {
  if (!m_body) return;
  // The mouth animation is chosen again every frame from the line's current mouth shape.
  if (m_state == kTalking && m_head && m_sound) m_head->SetAnimation(MouthSequence(), 0);

  if (!m_bobbing) return;
  const int32_t now = static_cast<int32_t>(GameClock::Instance().GetLastTime());
  if (now <= m_nextBobTime) return;
  // The next step is due 100 ms after this one, not after the missed due time. A long pause
  // therefore gives one step, not a burst.
  m_nextBobTime = now + kBobIntervalMs;
  // A move leaves its own place alone once the bob has come back near the middle.
  const bool inPose = m_state == kIdle || m_state == kTalking || m_state == kListening;
  // The cast truncates toward zero, so any offset between -1 and 1 counts as the middle. At 0.7, a
  // moving character stops bobbing.
  if (static_cast<int32_t>(m_bobOffset) == 0 && !inPose) return;
  const float old = m_bobOffset;
  m_bobOffset += m_bobStep;
  // The first step is 1.0. From a start of 2.0 the offset goes to 3.0 and turns, then falls by 0.5
  // to -2.5 and turns again. After that it swings between -2.5 and 3.0.
  if (m_bobOffset <= -kBobTurn) {
    m_bobStep = kBobTurnStep;
  } else if (m_bobOffset >= kBobTurn) {
    m_bobStep = -kBobTurnStep;
  }
  // Only the change of offset is applied, so a position a pose or move set in the meantime is
  // kept.
  m_body->SetPosition(m_body->GetX(), m_body->GetY() - old + m_bobOffset);
  if (m_head) m_head->SetPosition(m_head->GetX(), m_head->GetY() - old + m_bobOffset);
}

void CharacterAnimator::Talk(LipSyncSound* sound, uint8_t headVariant) {
  // Without any of the three, state, sound and head variant all stay as they were.
  if (!m_body || !m_head || !sound) return;
  m_headVariant = headVariant;
  m_sound = sound;
  EnterPose(kTalking);
}

void CharacterAnimator::StopTalking(uint8_t toListening) {
  if (!m_body || m_state != kTalking) return;
  if (m_sound) {
    const Qel::Sound* engine = m_sound->GetEngineSound();
    // A line that has already ended is not stopped again.
    if (engine && engine->IsPlaying()) m_sound->Stop();
  }
  m_sound = nullptr;
  if (toListening) {
    Listen();
  } else {
    Idle();
  }
}

void CharacterAnimator::Listen() {
  if (!m_body) return;
  EnterPose(kListening);
}

void CharacterAnimator::Idle() {
  if (!m_body || m_state == kIdle) return;
  EnterPose(kIdle);
}

void CharacterAnimator::PlayMove(uint32_t sequence, int32_t x, int32_t y) {
  if (!m_body) return;
  m_body->SetAnimation(sequence, 0);
  ShowHead(false);
  // The current bob offset is added, so the move starts level with the bob.
  m_body->SetPosition(static_cast<float>(x) + m_baseX, m_bobOffset + m_baseY + static_cast<float>(y));
  m_state = kMoving;
  // The line is forgotten, so its later sound-finished notice no longer matches and does not make
  // the character idle.
  m_sound = nullptr;
}

void CharacterAnimator::SetOffset(float x, float y) {
  m_baseX = x;
  m_baseY = y;
}

void CharacterAnimator::SetBobbing(uint8_t on) {
  const bool wasOn = m_bobbing;
  m_bobbing = on != 0;
  // Only the change lifts the character: a second call must not carry it away.
  if (!m_body || !m_bobbing || wasOn || m_bobOffset == 0.0f) return;
  m_body->SetPosition(m_body->GetX(), m_body->GetY() - m_bobOffset);
  if (m_head) m_head->SetPosition(m_head->GetX(), m_head->GetY() - m_bobOffset);
}

void CharacterAnimator::OnAnimationEnded(GenericObject* object) {
  PostMoveEvent(object, EventId::CharacterMoveEnded);
}

void CharacterAnimator::OnAnimationLooped(GenericObject* object) {
  PostMoveEvent(object, EventId::CharacterMoveLooped);
}

void CharacterAnimator::OnSoundFinished(const GameSound* sound) {
  // A finished sound that is not the current line is ignored. StopTalking(0) leads to Idle.
  if (m_state == kTalking && sound && sound == m_sound) StopTalking(0);
}

void CharacterAnimator::PostMoveEvent(GenericObject* object, int id) {
  // Events come only from this animator's body, and only while it plays a move.
  if (!m_body || object != m_body || m_state != kMoving) return;
  Qel::EventManager::GetInstance()->PostEvent(kEventCharacter, id, m_body);
}

bool CharacterAnimator::CarriesFrameInto(State state) const {
  switch (state) {
    case kTalking:
      // Moving between idle, listening and talking keeps the body's current frame. Coming from a
      // move or from kNone starts at frame 0.
      return m_state == kIdle || m_state == kListening;
    case kListening:
      return m_state == kIdle || m_state == kListening || m_state == kTalking;
    case kIdle:
      return m_state == kTalking || m_state == kListening;
    default:
      return false;
  }
}

void CharacterAnimator::EnterPose(State state) {
  const int frame = CarriesFrameInto(state) ? m_body->GetCurrentFrame() : 0;
  const uint32_t sequence = state == kTalking     ? kTalkingSequence
                            : state == kListening ? kListeningSequence
                                                  : kIdleSequence;
  // Leaving talking forgets the line before the new pose is shown.
  if (state != kTalking) m_sound = nullptr;
  m_state = state;
  m_body->SetAnimation(sequence, frame);
  if (state != kTalking) ShowHead(false);
  // Poses are looked up by sequence number: idle uses slot 0 ("idleDefault"), listening slot 3
  // ("idleListening"), talking slot 4 ("idleTalking").
  const Qel::Point2& pose = m_poses[sequence];
  const float x = static_cast<float>(pose.X()) + m_baseX;
  const float y = static_cast<float>(pose.Y()) + m_bobOffset + m_baseY;
  m_body->SetPosition(x, y);
  if (state != kTalking) return;
  // The head is placed at the body's position, so the pose data places both.
  m_head->SetPosition(x, y);
  ShowHead(true);
  m_sound->Play(false, true);
  m_head->SetAnimation(MouthSequence(), 0);
}

int CharacterAnimator::MouthSequence() const {
  // Mouth shape 2 with a non-zero head variant gives animation 2 + 8 = 10.
  return m_sound->GetMouthShape() + (m_headVariant ? kSecondHeadOffset : 0);
}

void CharacterAnimator::ShowHead(bool shown) {
  // A head without a scene object is left alone.
  if (!m_head || !m_head->GetSceneObject()) return;
  if (shown) {
    m_head->GetSceneObject()->Show();
  } else {
    m_head->GetSceneObject()->Hide();
  }
}
