// A clam of the music game: attack, sustain while held, decay on release.
#include "game3/Game3Clam.h"

#include <algorithm>
#include <cstdio>

#include "core/EventManager.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/nodes/GameTimer.h"
#include "framework/objects/SpriteObject.h"
#include "framework/sound/GameSound.h"
#include "sound/Sound.h"

// The sound prefix is the sprite's name, or "clam<number>" when the sprite is null. The timer's
// name comes from the game clock's current time.
Game3Node::Clam::Clam(int32_t number, SpriteObject* object) : m_object(object) {
  char name[32];
  std::snprintf(name, sizeof name, "clam%d", static_cast<int>(number));
  m_soundPrefix = object ? object->GetName() : name;
  std::snprintf(name, sizeof name, "clam_sound_%u", static_cast<unsigned>(GameClock::Instance().GetTime()));
  m_timer = std::make_unique<GameTimer>(name, 500);
}

Game3Node::Clam::~Clam() {
  // A clam destroyed while held goes through Release, so its decay plays and its sustain and timer
  // stop before the sounds are dropped.
  if (m_pressCount != 0) Release();
  SetSounds(nullptr, nullptr, nullptr);
  m_timer.reset();
  if (Qel::EventManager::Exists()) Qel::EventManager::GetInstance()->RemoveListener(this);
}

// Acts only on the expiry of this clam's own timer. It also requires the clam to still be held, so
// an expiry that arrives after a release never starts the sustain.
void Game3Node::Clam::HandleEvent(int kind, int id, void* data) {
  if (kind != kEventGameObject || id != kEventTimerExpired || data != m_timer.get()) return;
  if (!m_attack || m_state != kHeld) return;
  m_timer->Stop(false);
  if (m_sustain) m_sustain->Play(true, true);
}

bool Game3Node::Clam::HitTest(int32_t x, int32_t y) {
  return m_object && m_object->HitTest(x, y);
}

// A second press while held does nothing. Example: an attack of 800 ms starts a 750 ms timer, and
// its expiry starts the looping sustain 50 ms before the attack ends.
void Game3Node::Clam::Press() {
  if (m_pressCount >= 1) return;
  m_pressCount = 1;
  if (m_attack) {
    Qel::Sound* engine = m_attack->GetEngineSound();
    const uint32_t length = engine ? engine->GetLengthMs() : 0;
    // A timer of 0 would keep its previous duration; an attack shorter than the overlap starts the
    // sustain on the next poll instead.
    m_timer->Start(std::max<uint32_t>(1, length > kOverlapMs ? length - kOverlapMs : 1));
    m_attack->Play(false, true);
  }
  SetAnimation(1);
  m_state = kHeld;
}

// An unpaired release returns at once. This matters because the node releases every clam on each
// button-up.
void Game3Node::Clam::Release() {
  if (m_pressCount == 0) return;
  m_pressCount = 0;
  m_state = kReleased;
  if (m_decay) m_decay->Play(false, true);
  if (m_sustain) m_sustain->Stop();
  m_timer->Stop(false);
  SetAnimation(3);
}

void Game3Node::Clam::Update() {
  m_timer->Poll();
}

// All three are cleared first, so a single null file leaves the clam with no sounds. Names take
// the form "<prefix>_sound_attack", for example "clam2_sound_attack".
void Game3Node::Clam::SetSounds(const char* attackFile, const char* sustainFile, const char* decayFile) {
  m_attack.reset();
  m_sustain.reset();
  m_decay.reset();
  if (!attackFile || !sustainFile || !decayFile) return;
  const auto make = [this](const char* part, const char* file) {
    const std::string name = m_soundPrefix + "_sound_" + part;
    return std::make_unique<GameSound>(name.c_str(), file, true, false);
  };
  m_attack = make("attack", attackFile);
  m_sustain = make("sustain", sustainFile);
  m_decay = make("decay", decayFile);
}

void Game3Node::Clam::SetAnimation(uint32_t animation) {
  if (m_object) m_object->SetAnimation(animation, 0);
}
