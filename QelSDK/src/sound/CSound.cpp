// A wave held whole in a sound buffer, with duplicates of it that share its data.
#include "sound/CSound.h"

#include <cstring>

#include "core/Trace.h"
#include "platform/win/kernel/Events.h"
#include "platform/win/kernel/Random.h"
#include "platform/win/kernel/Timer.h"

namespace Qel {

using plat::win::E_INVALIDARG;
using plat::win::FAILED;
using plat::win::S_OK;

// Only the first buffer is filled: duplicates made with DuplicateSoundBuffer share its memory, so
// the later ones already hold the same bytes.
CSound::CSound(std::vector<IDirectSoundBuffer8*> buffers, DWORD bufferSize, std::unique_ptr<CWaveStream> wave)
    : m_buffers(std::move(buffers)), m_bufferSize(bufferSize), m_wave(std::move(wave)) {
  // With no buffers nothing is filled, and Play, Stop and Reset then return CO_E_NOTINITIALIZED.
  if (m_buffers.empty()) return;
  FillFromWave(m_buffers[0], false);
  for (IDirectSoundBuffer8* buffer : m_buffers) buffer->SetCurrentPosition(0);
}

// No reader of its own: m_wave stays null, and GetWave, SilenceByte and any fill go through the
// source.
CSound::CSound(std::vector<IDirectSoundBuffer8*> buffers, std::shared_ptr<CSound> source)
    : m_buffers(std::move(buffers)), m_bufferSize(source->GetBufferSize()), m_source(std::move(source)) {
  for (IDirectSoundBuffer8* buffer : m_buffers) buffer->SetCurrentPosition(0);
}

CSound::~CSound() {
  // Each reference taken over in a constructor is dropped here. The body runs before m_source is
  // destroyed, so these duplicates are released before a source they keep alive.
  for (IDirectSoundBuffer8* buffer : m_buffers) buffer->Release();
}

IDirectSoundBuffer8* CSound::GetBuffer(DWORD index) const {
  return index < m_buffers.size() ? m_buffers[index] : nullptr;
}

// 8-bit PCM samples are unsigned, so their midpoint 128 is silence; wider samples are signed, so 0
// is silence. Without a wave or format, 0.
BYTE CSound::SilenceByte() const {
  const CWaveStream* wave = GetWave();
  const WAVEFORMATEX* format = wave ? wave->GetFormat() : nullptr;
  return format && format->wBitsPerSample == 8 ? 128 : 0;
}

// The first idle buffer in order is chosen. A buffer whose status cannot be read is never chosen
// as idle.
HRESULT CSound::Play(DWORD priority, DWORD flags) {
  if (m_buffers.empty()) return plat::win::CO_E_NOTINITIALIZED;
  IDirectSoundBuffer8* chosen = nullptr;
  for (IDirectSoundBuffer8* buffer : m_buffers) {
    DWORD status = 0;
    if (buffer->GetStatus(&status) == plat::dsound::DS_OK && !(status & plat::dsound::DSBSTATUS_PLAYING)) {
      chosen = buffer;
      break;
    }
  }
  // When every buffer is busy, one is restarted at random. For example, with 3 buffers and rand()
  // giving 7, 7 % 3 = 1 picks the second.
  if (!chosen) chosen = m_buffers[static_cast<size_t>(plat::win::rand()) % m_buffers.size()];
  bool restored = false;
  HRESULT result = RecoverLostBuffer(chosen, &restored);
  if (FAILED(result)) return result;
  // A restored buffer's memory no longer holds the wave, so it is refilled and every cursor is
  // rewound before it plays.
  if (restored) {
    result = FillFromWave(chosen, false);
    if (FAILED(result)) return result;
    Reset();
  }
  return chosen->Play(0, priority, flags);
}

// Each buffer is asked to stop even after one fails; the last failure is returned.
HRESULT CSound::Stop() {
  if (m_buffers.empty()) return plat::win::CO_E_NOTINITIALIZED;
  HRESULT result = S_OK;
  for (IDirectSoundBuffer8* buffer : m_buffers) {
    const HRESULT stopped = buffer->Stop();
    if (FAILED(stopped)) result = stopped;
  }
  return result;
}

HRESULT CSound::Reset() {
  const HRESULT rewound = RewindCursors();
  if (FAILED(rewound)) return rewound;
  // The bytes are still the wave's, as they were filled: only a buffer lost since has lost them. Every
  // stop resets, and reading the whole wave again each time cost as much as loading it.
  bool restored = false;
  const HRESULT result = RecoverLostBuffer(m_buffers[0], &restored);
  if (FAILED(result)) return result;
  return restored ? FillFromWave(m_buffers[0], false) : S_OK;
}

HRESULT CSound::RewindAndRefill() {
  const HRESULT rewound = RewindCursors();
  if (FAILED(rewound)) return rewound;
  return FillFromWave(m_buffers[0], false);
}

// Stops at the first failure, which leaves the later buffers' cursors where they were.
HRESULT CSound::RewindCursors() {
  if (m_buffers.empty()) return plat::win::CO_E_NOTINITIALIZED;
  for (IDirectSoundBuffer8* buffer : m_buffers) {
    const HRESULT rewound = buffer->SetCurrentPosition(0);
    if (FAILED(rewound)) return rewound;
  }
  return S_OK;
}

// A buffer whose status cannot be read counts as not playing. With no buffers the answer is false.
bool CSound::IsPlaying() {
  for (IDirectSoundBuffer8* buffer : m_buffers) {
    DWORD status = 0;
    if (buffer->GetStatus(&status) == plat::dsound::DS_OK && (status & plat::dsound::DSBSTATUS_PLAYING))
      return true;
  }
  return false;
}

HRESULT CSound::FillFromWave(IDirectSoundBuffer8* buffer, bool repeat) {
  CWaveStream* wave = GetWave();
  if (!buffer || !wave) return plat::win::CO_E_NOTINITIALIZED;
  bool restored = false;
  // Restoring first keeps the Lock below from failing on a lost buffer.
  HRESULT result = RecoverLostBuffer(buffer, &restored);
  if (FAILED(result)) return result;
  void* locked = nullptr;
  DWORD lockedBytes = 0;
  // Every byte is written below, whatever the wave gives.
  result =
      buffer->Lock(0, m_bufferSize, &locked, &lockedBytes, nullptr, nullptr, plat::dsound::DSBLOCK_WRITEONLY);
  if (FAILED(result)) return result;
  BYTE* bytes = static_cast<BYTE*>(locked);
  DWORD filled = 0;
  // Every fill starts from the start of the wave, wherever an earlier read left it.
  result = wave->ResetFile();
  if (plat::win::SUCCEEDED(result)) result = wave->Read(bytes, lockedBytes, &filled);
  // With repeat the wave starts over until the buffer is full; a wave that gives nothing ends that.
  while (repeat && plat::win::SUCCEEDED(result) && filled > 0 && filled < lockedBytes) {
    DWORD more = 0;
    result = wave->ResetFile();
    if (plat::win::SUCCEEDED(result)) result = wave->Read(bytes + filled, lockedBytes - filled, &more);
    // A read that yields nothing ends the loop, so a wave that stops giving bytes cannot spin it
    // for ever.
    if (more == 0) break;
    filled += more;
  }
  std::memset(bytes + filled, SilenceByte(), lockedBytes - filled);
  const HRESULT unlocked = buffer->Unlock(locked, lockedBytes, nullptr, 0);
  // Unlock runs even after a failed read, so the buffer is never left locked. A read failure is
  // reported ahead of the unlock's result.
  return FAILED(result) ? result : unlocked;
}

HRESULT CSound::RecoverLostBuffer(IDirectSoundBuffer8* buffer, bool* restored) {
  if (!buffer) return plat::win::CO_E_NOTINITIALIZED;
  // *restored is false for every path that returns S_OK without a restore, including a buffer that
  // was not lost.
  if (!restored) return E_INVALIDARG;
  *restored = false;
  DWORD status = 0;
  HRESULT result = buffer->GetStatus(&status);
  if (FAILED(result)) return result;
  if (!(status & plat::dsound::DSBSTATUS_BUFFERLOST)) return S_OK;
  // Bounded, so that a device that never comes back costs a tenth of a second, not the frame for ever.
  for (int attempt = 1; attempt <= kRestoreTries; ++attempt) {
    result = buffer->Restore();
    if (plat::win::SUCCEEDED(result)) {
      *restored = true;
      return S_OK;
    }
    // The pause falls only between tries: 10 tries take 9 pauses of 10 ms.
    if (attempt < kRestoreTries) plat::win::Sleep(kRestorePauseMs);
  }
  Trace("CSound::RecoverLostBuffer - ERROR: the buffer is still lost after %d tries (0x%08x)\n",
        kRestoreTries, static_cast<unsigned>(result));
  return result;
}

}  // namespace Qel
