// A secondary sound buffer and its notification interface: one voice of the mixer.
#include "platform/dsound/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat::dsound {
namespace {

// 8-bit PCM is unsigned, so its silence is 128; 16-bit silence is 0.
uint8_t SilenceOf(const WAVEFORMATEX& format) {
  return format.wBitsPerSample == 8 ? 128 : 0;
}

}  // namespace

// Only the plain WAVEFORMATEX fields are kept, so cbSize is cleared; frames drops any partial
// frame (1000 bytes at block 4 are 250 frames), and playback starts at the format's own rate.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, DWORD flags, DWORD bytes, const WAVEFORMATEX& format)
    : m_mixer(std::move(mixer)), m_flags(flags) {
  m_voice.format = format;
  m_voice.format.cbSize = 0;
  m_voice.frames = bytes / format.nBlockAlign;
  // Silent, and held as no bytes until something needs them: a sound loaded writes its whole buffer
  // at once, so the silence would only be made to be copied out and thrown away.
  m_voice.data = std::make_shared<SampleBytes>();
  m_voice.frequency = format.nSamplesPerSec;
}

// The silence owed since construction is made here, the first time the bytes are needed.
SampleBytes& SoundBuffer::Data() {
  SampleBytes& data = *m_voice.data;
  if (data.empty()) data.assign(Bytes(), SilenceOf(m_voice.format));
  return data;
}

// The copy shares the same sample vector, so a write through either buffer is heard in both; only
// format, length, frequency, volume and pan are taken from this one, read under the mixer lock.
SoundBuffer* SoundBuffer::Duplicate() const {
  auto* copy = new SoundBuffer(m_mixer, m_flags);
  std::lock_guard lock(m_mixer->Lock());
  copy->m_voice.data = m_voice.data;
  copy->m_voice.format = m_voice.format;
  copy->m_voice.frames = m_voice.frames;
  copy->m_voice.frequency = m_voice.frequency;
  copy->m_voice.volume = m_voice.volume;
  copy->m_voice.pan = m_voice.pan;
  return copy;
}

// The voice is stopped under the lock so the mixer does not read it once it is freed.
SoundBuffer::~SoundBuffer() {
  std::lock_guard lock(m_mixer->Lock());
  m_mixer->StopVoice(&m_voice);
}

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** object) {
  if (!object) return plat::win::E_POINTER;
  *object = nullptr;
  // The notify interface is offered only to a buffer made with position notification.
  if (iid == IID_IDirectSoundBuffer || iid == IID_IDirectSoundBuffer8) {
    *object = static_cast<IDirectSoundBuffer8*>(this);
  } else if (iid == IID_IDirectSoundNotify8 && Has(DSBCAPS_CTRLPOSITIONNOTIFY)) {
    *object = static_cast<IDirectSoundNotify8*>(this);
  } else {
    return DSERR_NOINTERFACE;
  }
  AddRef();
  return DS_OK;
}

ULONG SoundBuffer::AddRef() {
  return ++m_references;
}

ULONG SoundBuffer::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT SoundBuffer::GetCaps(DSBCAPS* caps) {
  if (!caps) return DSERR_INVALIDPARAM;
  // Every buffer reports itself as mixed in software on top of the flags it was made with.
  caps->dwFlags = m_flags | DSBCAPS_LOCSOFTWARE;
  caps->dwBufferBytes = Bytes();
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  std::lock_guard lock(m_mixer->Lock());
  // Everything from the play cursor on is still to be read by the mixer, so it is also the write cursor.
  const auto play = static_cast<DWORD>(m_voice.position >> 32) * m_voice.format.nBlockAlign;
  if (playCursor) *playCursor = play;
  if (writeCursor) *writeCursor = play;
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  // With no format, the call only reports the size a full format needs.
  if (!format) {
    if (!sizeWritten) return DSERR_INVALIDPARAM;
    *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  // A short buffer gets the first sizeAllocated bytes of the format.
  const DWORD size = std::min<DWORD>(sizeAllocated, sizeof(WAVEFORMATEX));
  std::memcpy(format, &m_voice.format, size);
  if (sizeWritten) *sizeWritten = size;
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  // The control must have been asked for when the buffer was made.
  if (!Has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard lock(m_mixer->Lock());
  *volume = m_voice.volume;
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!Has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard lock(m_mixer->Lock());
  *pan = m_voice.pan;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (!Has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard lock(m_mixer->Lock());
  *frequency = m_voice.frequency;
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_mixer->Lock());
  *status = 0;
  // LOOPING is reported only while the voice plays.
  if (m_voice.playing) *status |= DSBSTATUS_PLAYING | (m_voice.looping ? DSBSTATUS_LOOPING : 0);
  if (m_lost) *status |= DSBSTATUS_BUFFERLOST;
  return DS_OK;
}

// The caller gets a copy, not the samples: the bytes reach the buffer only at Unlock.
HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                          DWORD flags) {
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_mixer->Lock());
  if (m_lost) return DSERR_BUFFERLOST;
  const DWORD size = Bytes();
  if (flags & DSBLOCK_FROMWRITECURSOR)
    offset = static_cast<DWORD>(m_voice.position >> 32) * m_voice.format.nBlockAlign;
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
  // offset must lie inside the buffer and bytes be 1 to the buffer's size.
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // A lock past the end wraps to the start: size 100, offset 80, 30 bytes give 20 at the end and
  // 10 from the start.
  const DWORD first = std::min(bytes, size - offset);
  // A second part is needed only when the lock wraps.
  if (first < bytes && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;

  PendingLock pending;
  pending.offset = offset;
  pending.bytes = bytes;
  const SampleBytes& data = *m_voice.data;
  if (data.empty() && (flags & DSBLOCK_WRITEONLY)) {
    // The caller writes every byte it hands back: silence here would only be overwritten.
    pending.copy.resize(bytes);
  } else if (data.empty()) {
    pending.copy.assign(bytes, SilenceOf(m_voice.format));
  } else {
    // The end part then the wrapped start part, laid end to end in one copy.
    pending.copy.assign(data.begin() + offset, data.begin() + offset + first);
    pending.copy.insert(pending.copy.end(), data.begin(), data.begin() + (bytes - first));
  }
  *part1 = pending.copy.data();
  *bytes1 = first;
  if (part2) *part2 = first < bytes ? pending.copy.data() + first : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // Moved, the copy keeps its bytes where the caller was pointed.
  m_locks.push_back(std::move(pending));
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* part1, DWORD bytes1, void* /*part2*/, DWORD bytes2) {
  std::lock_guard lock(m_mixer->Lock());
  // A lock is found by its first pointer; part2 is not read, the second part being the rest of the
  // same copy.
  const auto found = std::find_if(m_locks.begin(), m_locks.end(), [part1](const PendingLock& pending) {
    return pending.copy.data() == part1;
  });
  if (found == m_locks.end()) return DSERR_INVALIDPARAM;
  PendingLock& pending = *found;
  const DWORD size = Bytes();
  const DWORD first = std::min(pending.bytes, size - pending.offset);
  // No part may hand back more than it was given.
  if (bytes1 > first || bytes2 > pending.bytes - first) return DSERR_INVALIDPARAM;
  SampleBytes& data = *m_voice.data;
  if (pending.offset == 0 && bytes1 == size && pending.copy.size() == size) {
    // The whole buffer written from its start: the copy becomes the data, as the bytes copied back would
    // (a sound loaded fills its buffer so, and a second pass over every byte cost as much as the fill).
    // Duplicates share the vector itself, and the mixer takes its bytes under the lock held here.
    data.swap(pending.copy);
  } else {
    // Makes the owed silence first so a partial write lands on a full buffer.
    Data();
    std::memcpy(data.data() + pending.offset, pending.copy.data(), bytes1);
    // The second part always lands at the start of the buffer.
    std::memcpy(data.data(), pending.copy.data() + first, bytes2);
  }
  m_locks.erase(found);
  return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD /*priority*/, DWORD flags) {
  if (reserved != 0) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_mixer->Lock());
  if (m_lost) return DSERR_BUFFERLOST;
  // The bytes are made before the voice starts, so the mixer never reads an empty buffer; priority
  // is ignored.
  Data();
  m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
  m_voice.playing = true;
  m_mixer->StartVoice(&m_voice);
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  std::lock_guard lock(m_mixer->Lock());
  // Stopping keeps the position, so a later Play resumes from it.
  m_voice.playing = false;
  m_mixer->StopVoice(&m_voice);
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
  std::lock_guard lock(m_mixer->Lock());
  if (position >= Bytes()) return DSERR_INVALIDPARAM;
  // The position is rounded down to a whole frame and its fraction cleared.
  m_voice.position = uint64_t{position / m_voice.format.nBlockAlign} << 32;
  return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX* /*format*/) {
  return DSERR_INVALIDCALL;  // only the primary buffer's format can be set
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
  // The control is checked before the range, so a buffer without it reports CONTROLUNAVAIL even
  // for a bad value.
  if (!Has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_mixer->Lock());
  m_voice.volume = volume;
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
  if (!Has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_mixer->Lock());
  m_voice.pan = pan;
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
  if (!Has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // 0 means the format's own rate, resolved before the range check, so it passes whenever that
  // rate lies in range.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = m_voice.format.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_mixer->Lock());
  m_voice.frequency = frequency;
  return DS_OK;
}

HRESULT SoundBuffer::Restore() {
  std::lock_guard lock(m_mixer->Lock());
  if (!m_lost) return DS_OK;
  // Lose sets how many Restore calls fail first: after Lose(2), two return BUFFERLOST and the
  // third succeeds.
  if (m_failedRestores > 0) {
    --m_failedRestores;
    return DSERR_BUFFERLOST;
  }
  m_lost = false;
  // A restored buffer is silent again; bytes never made stay unmade.
  std::fill(m_voice.data->begin(), m_voice.data->end(), SilenceOf(m_voice.format));
  return DS_OK;
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
  if (count > 0 && !positions) return DSERR_INVALIDPARAM;
  std::vector<Voice::Notification> notifications;
  for (DWORD i = 0; i < count; ++i) {
    // Each offset must lie inside the buffer with an event; offsets in one frame fall on the same
    // frame.
    if (positions[i].dwOffset >= Bytes() || !positions[i].hEventNotify) return DSERR_INVALIDPARAM;
    notifications.push_back({positions[i].dwOffset / m_voice.format.nBlockAlign, positions[i].hEventNotify});
  }
  // Sorted by frame, and built before the lock is taken; a count of 0 clears every notification.
  std::sort(notifications.begin(), notifications.end(),
            [](const auto& a, const auto& b) { return a.frame < b.frame; });
  std::lock_guard lock(m_mixer->Lock());
  // The list is replaced only while the voice is stopped.
  if (m_voice.playing) return DSERR_INVALIDCALL;
  m_voice.notifications = std::move(notifications);
  return DS_OK;
}

void SoundBuffer::Lose(DWORD failedRestores) {
  std::lock_guard lock(m_mixer->Lock());
  // Until Restore, Lock and Play refuse the buffer with BUFFERLOST.
  m_lost = true;
  m_failedRestores = failedRestores;
  m_voice.playing = false;
  m_mixer->StopVoice(&m_voice);
}

}  // namespace plat::dsound
