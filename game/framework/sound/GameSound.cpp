// A named sound of the game.
#include "framework/sound/GameSound.h"

#include <new>

#include "core/Trace.h"
#include "sound/WinSoundManager.h"

// Only allocation failure is caught: m_sound then stays null, SetId is never reached, and every
// other method tests m_sound before using it. A null file is passed on as an empty name.
GameSound::GameSound(const char* name, const char* file, bool pausable, bool streamed, int32_t channel)
    : m_pausable(pausable) {
  try {
    m_sound = std::make_shared<Qel::Sound>(file ? file : "", streamed, channel);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (name) m_sound->SetId(name);
}

GameSound::~GameSound() {
  if (m_sound) m_sound->Stop();
}

void GameSound::Play(bool loop, bool restart) {
  if (!m_sound) return;
  // The loop flag is set even when the manager then refuses to play. A refusal returns without a
  // trace line.
  m_sound->SetLooping(loop);
  if (!Qel::WinSoundManager::Instance()->PlaySound(m_sound, restart)) return;
  // Sounds that share one name (a game's effects) are told apart by their file.
  if (m_sound->GetId() == m_sound->GetName()) {
    Qel::Trace("INFO: Sound '%s' starts.\n", m_sound->GetId().c_str());
  } else {
    Qel::Trace("INFO: Sound '%s' starts (file '%s').\n", m_sound->GetId().c_str(),
               m_sound->GetName().c_str());
  }
}

void GameSound::Stop() {
  if (m_sound) m_sound->Stop();
}

bool GameSound::Pause() {
  if (!m_sound) return false;
  // Asked first: a paused sound's buffer no longer plays.
  if (m_sound->IsPaused()) return true;
  // A sound that is idle, or that was made not pausable, answers false without the engine being
  // asked to pause.
  if (!m_sound->IsPlaying() || !m_pausable) return false;
  return m_sound->Pause();
}

bool GameSound::Resume() {
  if (!m_sound || !m_sound->IsPaused()) return false;
  return m_sound->Resume();
}

bool IsSoundPlaying(const GameSound* sound) {
  // A null GameSound and a sound that was never made both count as not playing.
  const Qel::Sound* engine = sound ? sound->GetEngineSound() : nullptr;
  return engine && engine->IsPlaying();
}

bool IsSoundNamed(const GameSound* sound, const char* name) {
  const Qel::Sound* engine = sound ? sound->GetEngineSound() : nullptr;
  // A null name is never matched. The comparison keeps case, unlike SoundList::Find.
  return engine && name && engine->GetId() == name;
}
