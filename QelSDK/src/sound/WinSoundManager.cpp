// The program's sound manager and the sound buffers it makes.
#include "sound/WinSoundManager.h"

#include <algorithm>

#include "core/DatabaseManager.h"
#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "core/Trace.h"
#include "platform/win/kernel/Path.h"
#include "sound/CSoundDevice.h"
#include "sound/CStreamingSound.h"
#include "sound/CWaveStream.h"

namespace Qel {
namespace {
WinSoundManager* sInstance = nullptr;
}

WinSoundManager* WinSoundManager::Instance() {
  if (!sInstance) sInstance = new WinSoundManager();
  return sInstance;
}

bool WinSoundManager::Exists() {
  return sInstance != nullptr;
}

WinSoundManager::WinSoundManager() = default;

WinSoundManager::~WinSoundManager() = default;

int32_t WinSoundManager::Initialize(plat::win::HWND window) {
  if (m_device) return m_initResult;
  m_device = std::make_unique<CSoundDevice>();
  const HRESULT result = m_device->Initialize(window, plat::dsound::DSSCL_PRIORITY, 2, 22050, 16);
  m_initResult = plat::win::FAILED(result) ? 1 : 0;
  return m_initResult;
}

plat::dsound::IDirectSound8* WinSoundManager::GetDirectSound() const {
  return m_device ? m_device->GetDirectSound() : nullptr;
}

void WinSoundManager::ForgetIfDatabasesChanged() {
  const uint64_t generation = ResourceManager::GetGeneration();
  if (generation == m_resourceGeneration) return;
  m_resourceGeneration = generation;
  m_absentWaves.clear();
  m_loadedWaves.clear();
  m_sweepAt = kFirstSweep;
}

std::string WinSoundManager::WavePath(const std::string& name) {
  std::string path;
  ResourceManager* resources = ResourceManager::GetInstance();
  ForgetIfDatabasesChanged();
  const uint32_t hash = NameHash(name.c_str());
  if (m_absentWaves.count(hash) != 0) {
    m_waveAbsent = true;
    m_waveToldAbsent = true;
    return path;
  }
  resources->GetResourcePath(path, name, kTypeWave);
  std::string unopened;
  std::string why;
  if (!path.empty()) return path;
  // A file that is there and does not open is a reason the caller's message cannot give, and so is
  // what listings leave out in the file's place (a folder, a pipe, a device, a loop of links).
  if (resources->FindUnopenedFile(hash, kTypeWave, unopened, why)) {
    Trace("ERROR: WinSoundManager: %s cannot be played: %s\n",
          plat::win::LinuxPathAsWritten(unopened.c_str()).c_str(), why.c_str());
  } else {
    resources->ExplainMissing(kTypeWave, name);
    m_waveAbsent = true;
    m_absentWaves.insert(hash);
  }
  return path;
}

bool WinSoundManager::TellsFailedLoad() {
  const bool absent = m_waveAbsent;
  const bool told = m_waveToldAbsent;
  m_waveAbsent = false;
  m_waveToldAbsent = false;
  if (told) return false;
  if (!absent || !DatabaseManager::IsLanguageFolderMissing()) return true;
  if (m_toldAbsentWave) return false;
  m_toldAbsentWave = true;
  return true;
}

bool WinSoundManager::HasDevice() {
  if (GetDirectSound()) return true;
  // Every sound fails alike without a device, and each says so in its own fixed words: the reason is
  // told once, before the first of them, rather than doubling every one.
  if (!m_toldNoDevice) {
    Trace(
        "ERROR: WinSoundManager: there is no sound device, so no sound can be loaded (told for the first "
        "sound only)\n");
    m_toldNoDevice = true;
  }
  return false;
}

std::unique_ptr<CSound> WinSoundManager::CreateSoundBuffer(const std::string& name) {
  std::unique_ptr<CSound> sound;
  m_waveAbsent = false;
  m_waveToldAbsent = false;
  if (!HasDevice()) return sound;
  const std::string path = WavePath(name);
  if (path.empty()) return sound;
  const std::shared_ptr<CSound> source = LoadedWave(path);
  if (!source || plat::win::FAILED(m_device->DuplicateSound(source, &sound))) sound.reset();
  return sound;
}

std::shared_ptr<CSound> WinSoundManager::LoadedWave(const std::string& path) {
  if (m_loadedWaves.size() >= m_sweepAt) {
    std::erase_if(m_loadedWaves, [](const auto& entry) { return entry.second.expired(); });
    m_sweepAt = std::max(kFirstSweep, m_loadedWaves.size() * 2);
  }
  std::weak_ptr<CSound>& kept = m_loadedWaves[path];
  std::shared_ptr<CSound> source = kept.lock();
  if (source) return source;
  // Never played itself: every sound of the wave plays a duplicate of its buffer, so that none is
  // bound to the first sound's life or to its settings.
  std::unique_ptr<CSound> loaded;
  if (plat::win::FAILED(m_device->CreateSound(&loaded, path.c_str(), kSoundBufferFlags,
                                              plat::dsound::DS3DALG_DEFAULT, 1))) {
    m_loadedWaves.erase(path);
    return nullptr;
  }
  source = std::move(loaded);
  kept = source;
  return source;
}

std::unique_ptr<CStreamingSound> WinSoundManager::CreateStreamBuffer(const std::string& name,
                                                                     plat::win::HANDLE event) {
  std::unique_ptr<CStreamingSound> stream;
  m_waveAbsent = false;
  m_waveToldAbsent = false;
  if (!HasDevice()) return stream;
  const std::string path = WavePath(name);
  if (path.empty()) return stream;
  CWaveStream wave;
  if (plat::win::FAILED(wave.Open(path.c_str(), nullptr, CWaveStream::kRead)) || wave.GetSize() == 0) {
    return stream;
  }
  const WAVEFORMATEX* format = wave.GetFormat();
  const DWORD blockAlign = format->nBlockAlign;
  DWORD segmentSize = format->nSamplesPerSec * blockAlign * kStreamSegmentSeconds;
  segmentSize -= segmentSize % blockAlign;
  wave.Close();
  if (plat::win::FAILED(m_device->CreateStreamingSound(&stream, path.c_str(), kStreamBufferFlags,
                                                       plat::dsound::DS3DALG_DEFAULT, kStreamSegments,
                                                       segmentSize, event))) {
    stream.reset();
  }
  return stream;
}

void WinSoundManager::Shutdown() {
  Cleanup();
  if (sInstance == this) sInstance = nullptr;
  delete this;
}

}  // namespace Qel
