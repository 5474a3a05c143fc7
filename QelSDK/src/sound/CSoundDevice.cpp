// The holder of the DirectSound device, which makes the buffer objects of waves.
#include "sound/CSoundDevice.h"

#include <algorithm>
#include <vector>

#include "core/Trace.h"
#include "platform/win/kernel/Path.h"

namespace Qel {

using namespace plat::dsound;
using plat::win::E_FAIL;
using plat::win::E_INVALIDARG;
using plat::win::FAILED;
using plat::win::S_OK;

namespace {

// Where a stream's event is set: at each segment's last byte, as the refill expects. Two more places
// keep a one-shot from overrunning its end. A ring of one segment also gets its middle, since a
// notification only at its end could not tell a whole pass from none. A wave that does not end on a
// segment's end gets its last byte, so that the stop comes when the wave ends, not up to a segment later.
std::vector<DWORD> StreamNotificationOffsets(DWORD bufferSize, DWORD segmentSize, DWORD dataSize,
                                             DWORD block) {
  // For example, a buffer of 4000, segments of 1000 and data of 9500 give 999, 1999, 2999 and
  // 3999, plus 9499 % 4000 = 1499. Data of 10000 would add 1999, which is already in the list.
  std::vector<DWORD> offsets;
  for (DWORD end = segmentSize; end <= bufferSize; end += segmentSize) offsets.push_back(end - 1);
  if (segmentSize == bufferSize) {
    // The middle is rounded down to a whole sample frame. With 6 bytes and a block of 4 this gives
    // 3 - 3 = 0, which is skipped.
    const DWORD middle = bufferSize / 2 - (bufferSize / 2) % block;
    if (middle > 0) offsets.push_back(middle);
  }
  // When the data fits, the ring is exactly the wave's size, so its last byte is already a segment
  // end.
  if (dataSize > bufferSize) offsets.push_back((dataSize - 1) % bufferSize);
  std::sort(offsets.begin(), offsets.end());
  // An offset that coincides with a segment end is listed only once.
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  return offsets;
}

}  // namespace

CSoundDevice::~CSoundDevice() {
  ReleaseDevice();
}

void CSoundDevice::ReleaseDevice() {
  // Nulling the pointer lets Initialize run again and keeps the destructor from releasing the
  // device twice.
  if (m_directSound) m_directSound->Release();
  m_directSound = nullptr;
}

HRESULT CSoundDevice::Initialize(plat::win::HWND window, DWORD cooperativeLevel, DWORD channels,
                                 DWORD sampleRate, DWORD bits) {
  Trace("Initializing sound sub-system...\n");
  // A second Initialize drops the earlier device before making a new one.
  ReleaseDevice();
  HRESULT result = DirectSoundCreate8(nullptr, &m_directSound, nullptr);
  if (FAILED(result)) {
    Trace("CSoundDevice::Initialize - ERROR: DirectSoundCreate8 failed (0x%08x)\n",
          static_cast<unsigned>(result));
    return result;
  }
  result = m_directSound->SetCooperativeLevel(window, cooperativeLevel);
  if (FAILED(result)) {
    Trace("CSoundDevice::Initialize - ERROR: SetCooperativeLevel failed (0x%08x)\n",
          static_cast<unsigned>(result));
    return result;
  }
  // A refused format is traced, but the device is kept.
  result = ConfigurePrimaryBuffer(channels, sampleRate, bits);
  if (FAILED(result)) {
    Trace("CSoundDevice::Initialize - ERROR: the primary buffer's format was refused (0x%08x)\n",
          static_cast<unsigned>(result));
  }
  return result;
}

HRESULT CSoundDevice::ConfigurePrimaryBuffer(DWORD channels, DWORD sampleRate, DWORD bits) {
  if (!m_directSound) return plat::win::CO_E_NOTINITIALIZED;
  DSBUFFERDESC description;
  description.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer8* primary = nullptr;
  HRESULT result = m_directSound->CreateSoundBuffer(&description, &primary, nullptr);
  if (FAILED(result)) return result;
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = sampleRate;
  format.wBitsPerSample = static_cast<WORD>(bits);
  // For example, 16-bit stereo gives 2 x 2 = 4 bytes per frame, and at 44100 Hz that is 176400
  // bytes a second.
  format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
  format.nAvgBytesPerSec = format.nBlockAlign * sampleRate;
  result = primary->SetFormat(&format);
  // The primary's reference is dropped whether or not SetFormat succeeded, and SetFormat's result
  // is returned.
  primary->Release();
  return result;
}

HRESULT CSoundDevice::CreateSound(std::unique_ptr<CSound>* sound, const char* fileName, DWORD flags,
                                  const GUID& algorithm3d, DWORD count) {
  if (!m_directSound) return plat::win::CO_E_NOTINITIALIZED;
  if (!fileName || !sound || count == 0) return E_INVALIDARG;
  auto wave = std::make_unique<CWaveStream>();
  HRESULT result = wave->Open(fileName, nullptr, CWaveStream::kRead);
  if (FAILED(result)) return result;
  if (wave->GetSize() == 0) return E_FAIL;
  // The buffer would refuse it with no word of why; the caller's message only knows it failed.
  if (wave->GetSize() > DSBSIZE_MAX) {
    Trace(
        "ERROR: CSoundDevice: %s cannot be played: it holds %u bytes of sound data, more than the %u (256 "
        "MiB less one) a sound buffer may hold\n",
        plat::win::LinuxPathAsWritten(fileName).c_str(), static_cast<unsigned>(wave->GetSize()),
        static_cast<unsigned>(DSBSIZE_MAX));
    return DSERR_INVALIDPARAM;
  }

  DSBUFFERDESC description;
  description.dwFlags = flags;
  // The buffer holds the whole wave, so no refill is ever needed while it plays.
  description.dwBufferBytes = wave->GetSize();
  description.lpwfxFormat = wave->GetFormat();
  description.guid3DAlgorithm = algorithm3d;
  IDirectSoundBuffer8* first = nullptr;
  result = m_directSound->CreateSoundBuffer(&description, &first, nullptr);
  if (FAILED(result)) return result;
  std::vector<IDirectSoundBuffer8*> buffers{first};
  // count - 1 duplicates: the first buffer makes up the rest of the count.
  for (DWORD i = 1; i < count; ++i) {
    IDirectSoundBuffer8* duplicate = nullptr;
    const HRESULT duplicated = m_directSound->DuplicateSoundBuffer(first, &duplicate);
    if (FAILED(duplicated)) {
      // On a failure, every reference made so far, the first included, is released and *sound is
      // left untouched.
      for (IDirectSoundBuffer8* buffer : buffers) buffer->Release();
      return duplicated;
    }
    buffers.push_back(duplicate);
  }
  *sound = std::make_unique<CSound>(std::move(buffers), description.dwBufferBytes, std::move(wave));
  return result;  // DS_NO_VIRTUALIZATION stays visible
}

HRESULT CSoundDevice::DuplicateSound(const std::shared_ptr<CSound>& source, std::unique_ptr<CSound>* sound) {
  if (!m_directSound) return plat::win::CO_E_NOTINITIALIZED;
  if (!source || source->GetBufferCount() == 0 || !sound) return E_INVALIDARG;
  std::vector<IDirectSoundBuffer8*> buffers;
  // One duplicate per source buffer, so the new sound has as many voices as its source.
  for (DWORD i = 0; i < source->GetBufferCount(); ++i) {
    IDirectSoundBuffer8* duplicate = nullptr;
    const HRESULT duplicated = m_directSound->DuplicateSoundBuffer(source->GetBuffer(i), &duplicate);
    if (FAILED(duplicated)) {
      for (IDirectSoundBuffer8* buffer : buffers) buffer->Release();
      return duplicated;
    }
    buffers.push_back(duplicate);
  }
  *sound = std::make_unique<CSound>(std::move(buffers), source);
  return S_OK;
}

HRESULT CSoundDevice::CreateStreamingSound(std::unique_ptr<CStreamingSound>* sound, const char* fileName,
                                           DWORD flags, const GUID& algorithm3d, DWORD segmentCount,
                                           DWORD segmentSize, HANDLE event) {
  if (!m_directSound) return plat::win::CO_E_NOTINITIALIZED;
  if (!fileName || !sound || !event || segmentCount == 0 || segmentSize == 0) return E_INVALIDARG;
  auto wave = std::make_unique<CWaveStream>();
  HRESULT result = wave->Open(fileName, nullptr, CWaveStream::kRead);
  if (FAILED(result)) return result;
  const DWORD dataSize = wave->GetSize();
  if (dataSize == 0) return E_FAIL;
  const DWORD block = wave->GetFormat()->nBlockAlign;
  // Computed in 64 bits, so a product such as 65536 x 65536 cannot wrap to 0 and slip past the
  // size check.
  const uint64_t ring = uint64_t{segmentCount} * segmentSize;
  // With 16-bit stereo (a block of 4), a segment of 1000 bytes is accepted and one of 1002 is
  // refused.
  if (segmentSize % block != 0 || ring > DSBSIZE_MAX) return E_INVALIDARG;
  // For example, a 3000-byte wave with 4 segments of 1000 gets a ring of 3000 made of one segment;
  // a 10000-byte wave gets 4000 bytes in 4 segments.
  const bool shorter = dataSize < ring;
  const DWORD bufferSize = shorter ? dataSize : static_cast<DWORD>(ring);
  const DWORD segment = shorter ? dataSize : segmentSize;

  DSBUFFERDESC description;
  // Position notification drives the refills, and GETCURRENTPOSITION2 makes the play cursor that
  // Refill reads accurate.
  description.dwFlags = flags | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
  description.dwBufferBytes = bufferSize;
  description.lpwfxFormat = wave->GetFormat();
  description.guid3DAlgorithm = algorithm3d;
  IDirectSoundBuffer8* buffer = nullptr;
  result = m_directSound->CreateSoundBuffer(&description, &buffer, nullptr);
  if (FAILED(result)) return result;

  IDirectSoundNotify8* notify = nullptr;
  HRESULT notified = buffer->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notify));
  if (plat::win::SUCCEEDED(notified)) {
    std::vector<DSBPOSITIONNOTIFY> positions;
    for (DWORD offset : StreamNotificationOffsets(bufferSize, segment, dataSize, block)) {
      positions.push_back({offset, event});
    }
    notified = notify->SetNotificationPositions(static_cast<DWORD>(positions.size()), positions.data());
    notify->Release();
  }
  // This also covers a buffer that does not offer the notify interface: the buffer is released and
  // that failure is returned.
  if (FAILED(notified)) {
    buffer->Release();
    return notified;
  }
  *sound = std::make_unique<CStreamingSound>(buffer, bufferSize, std::move(wave), segment);
  // The creation result is returned, as in CreateSound, so a success code other than S_OK reaches
  // the caller.
  return result;
}

}  // namespace Qel
