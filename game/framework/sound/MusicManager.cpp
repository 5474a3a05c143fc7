// The background music queue and its fades.
#include "framework/sound/MusicManager.h"

#include "core/Trace.h"
#include "framework/app/GameClock.h"
#include "framework/app/MainApp.h"
#include "framework/app/MoviePlayer.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {

// Fade times are measured on the game clock's last frame time.
uint32_t Now() {
  return GameClock::Instance().GetLastTime();
}

}  // namespace

MusicManager& MusicManager::Instance() {
  static MusicManager instance;
  return instance;
}

MusicManager::MusicManager() {
  Start();
}

MusicManager::~MusicManager() = default;

void MusicManager::QueueMusic(const std::string& name, bool newSequence) {
  if (newSequence) m_queue.clear();
  m_queue.push_back(name);
}

void MusicManager::PlayNext(bool immediate) {
  // When the front names the piece already playing (case ignored), that entry is dropped and any
  // fade under way is undone, rather than the same music being stopped and made again.
  if (!m_queue.empty() && m_current && plat::EqualsIgnoringCase(m_queue.front(), m_currentName)) {
    m_queue.pop_front();
    m_fading = false;
    if (Qel::Sound* sound = m_current->GetEngineSound()) sound->SetVolume(1.0f);
    return;
  }
  if (immediate) {
    PlayFront();
  } else {
    StartFade();
  }
}

void MusicManager::StartFade() {
  if (!m_current) {
    PlayFront();
    return;
  }
  // Only the start is stamped here; Update lowers the volume and starts the next piece.
  m_fadeStart = Now();
  m_fading = true;
}

void MusicManager::PlayFront() {
  // The current music is stopped before the movie check, so a movie silences it while the queue
  // keeps its names.
  StopCurrent();
  // No music during a movie; the queue stays as it is.
  if (MoviePlayer::Instance().IsPlaying()) return;
  const bool streamed = GetApp().GetOptions().StreamMusic();
  // Unloadable pieces are dropped one after another; when none loads, m_current stays null and
  // nothing plays until more is queued.
  while (!m_queue.empty()) {
    // This is decided before the pop, so only the final queue entry loops. Example: with queue [A,
    // B], A plays once, then B plays and loops.
    const bool last = m_queue.size() == 1;
    std::string name = std::move(m_queue.front());
    m_queue.pop_front();
    auto music = std::make_unique<GameSound>("bgmusic", name.c_str(), false, streamed, kMusicChannel);
    Qel::Sound* sound = music->GetEngineSound();
    // Kept as current, a piece that cannot play would be queued and made again at every frame.
    if (!sound || !sound->IsLoaded()) {
      Qel::Trace("MusicManager - WARN: music \"%s\" did not load and is dropped\n", name.c_str());
      continue;
    }
    sound->SetPriority(kMusicPriority);
    sound->SetVolume(1.0f);
    music->Play(last, true);
    m_current = std::move(music);
    m_currentName = std::move(name);
    return;
  }
}

void MusicManager::StopMusic() {
  StopCurrent();
  m_queue.clear();
}

void MusicManager::StopCurrent() {
  if (m_current) m_current->Stop();
  m_current.reset();
  m_currentName.clear();
  m_fading = false;
}

void MusicManager::Shutdown() {
  Stop();
  StopMusic();
}

void MusicManager::ResetForTesting() {
  StopMusic();
  m_fadeStart = 0;
  Start();
}

int MusicManager::Update() {
  // With no current music, names in the queue wait for PlayNext.
  if (!m_current) return 0;
  Qel::Sound* sound = m_current->GetEngineSound();
  if (!m_fading) {
    if (sound->IsPlaying()) return 0;
    // A piece that ended with nothing queued is queued again by name, so PlayFront makes it anew
    // and, as the only entry, loops it.
    if (m_queue.empty()) m_queue.push_back(m_currentName);
    PlayFront();
    return 0;
  }
  // Factors above 1.0 in the held part leave the music at full volume.
  const uint32_t elapsed = Now() - m_fadeStart;
  // Example: elapsed 0 gives 1.5, 500 gives 1.0, 1000 gives 0.5, and 1500 gives 0, which ends the
  // fade. The subtraction is done in double, so elapsed beyond 1500 gives a negative gain, not an
  // unsigned wrap.
  const double gain = (static_cast<double>(kFadeHoldMs + kFadeFallMs) - elapsed) / kFadeFallMs;
  if (gain > 0.0) {
    sound->SetVolume(static_cast<float>(gain));
    return 0;
  }
  // The flag is cleared so that the next tick checks the new piece for its end instead of fading
  // it.
  m_fading = false;
  PlayFront();
  return 0;
}
