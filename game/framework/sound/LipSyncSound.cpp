// A voice line with a lip-sync track.
#include "framework/sound/LipSyncSound.h"

#include <memory>
#include <string>

#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "core/Stream.h"
#include "core/Trace.h"
#include "framework/app/GameClock.h"
#include "platform/win/kernel/Path.h"
#include "platform/win/kernel/Random.h"

LipSyncSound::LipSyncSound(const char* name, const char* file, ClosedCaption* caption, uint32_t captionNumber,
                           bool pausable, bool streamed)
    : CCSound(name, file, caption, captionNumber, pausable, streamed) {
  Qel::ResourceManager* resources = Qel::ResourceManager::GetInstance();
  const char* const trackName = file ? file : "";
  // The track is looked up by the hash of the sound's own file name; a null file hashes as an
  // empty name.
  const uint32_t hash = Qel::NameHash(trackName);
  std::shared_ptr<Qel::Stream> stream;
  resources->OpenStream(hash, Qel::kTypeLipSync, stream);
  // No track is usual (the mouth then moves at random); a track that is there but unreadable is a
  // damaged file.
  if (stream && !m_track.Read(*stream)) {
    stream.reset();
    // The location is looked up only to name the file in the warning.
    const std::string where = resources->GetResourceLocation(hash, Qel::kTypeLipSync, trackName);
    Qel::Trace("WARN: LipSyncSound: lip-sync track %s is refused: %s; the mouth moves at random\n",
               plat::win::LinuxPathAsWritten(where.c_str()).c_str(), m_track.GetFailure().c_str());
  }
}

int LipSyncSound::GetMouthShape() {
  // With a track, the shape follows the engine's play position; a sound that was never made reads
  // as position 0, the track's first entry.
  if (!m_track.IsEmpty()) {
    const Qel::Sound* sound = GetEngineSound();
    return m_track.ShapeAt(sound ? sound->GetPositionMs() : 0);
  }
  const uint32_t now = GameClock::Instance().GetLastTime();
  // Unsigned subtraction keeps the elapsed time right across a clock wrap. Example: with the last
  // draw at 250, a call at 300 gives 50 and keeps the shape; a call at 351 gives 101 and draws
  // anew.
  if (now - m_lastRandomTime > kRandomShapeMs) {
    m_lastRandomTime = now;
    // rand() % 8 gives a shape from 0 to 7.
    m_randomShape = plat::win::rand() % kRandomShapeCount;
  }
  return m_randomShape;
}
