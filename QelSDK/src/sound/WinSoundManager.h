// The sound manager of the program: the channels, plus the DirectSound device that makes sound buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/dsound/DSound.h"
#include "platform/win/kernel/WinTypes.h"
#include "sound/SoundManager.h"

namespace Qel {

class CSound;
class CSoundDevice;
class CStreamingSound;

class WinSoundManager : public SoundManager {
public:
  // Buffer capabilities of a sound held whole, and of a stream (which adds the rest itself).
  static constexpr plat::dsound::DWORD kSoundBufferFlags = 0x101E0;
  static constexpr plat::dsound::DWORD kStreamBufferFlags = 0x1E0;
  static constexpr plat::dsound::DWORD kStreamSegments = 5;
  static constexpr plat::dsound::DWORD kStreamSegmentSeconds = 2;

  // Made on first use; Shutdown deletes it and the next call makes a new one.
  static WinSoundManager* Instance();
  static bool Exists();

  // Opens the device with 2 channels of 16 bits at 22050 Hz: 0 on success, 1 when DirectSound
  // fails. Only the first call opens it; later ones give the first one's result, so that a device
  // that failed to open is never reported as open.
  int32_t Initialize(plat::win::HWND window);
  // Null before a successful Initialize.
  plat::dsound::IDirectSound8* GetDirectSound() const;

  // The buffer of the resource's "wav " file; null without a device or a file. Buffers of one file
  // share one copy of its data while any of them lives, each a duplicate with a cursor and settings
  // of its own: a sprite built many times sounds each build's frames apart without loading the wave
  // again for each.
  std::unique_ptr<CSound> CreateSoundBuffer(const std::string& name);
  // A ring of five two-second segments over the resource's "wav " file, notifying event at each
  // segment's end; null without a device or a file with sound data.
  std::unique_ptr<CStreamingSound> CreateStreamBuffer(const std::string& name, plat::win::HANDLE event);

  // Whether the fixed line of a sound that failed to load is to be written. A wave that is simply in
  // no database while the language folder is missing is one of all that folder's waves, which start-up
  // named once: only the first of them is told. A wave already sought in vain under the same databases
  // was told then, and is not told again.
  bool TellsFailedLoad();

  // Stops and releases every channel, then deletes the manager.
  void Shutdown() override;

private:
  WinSoundManager();
  ~WinSoundManager() override;

  // The path of the wave's file; empty, with why traced where a file is in its place but unusable,
  // when no database opens the wave; m_waveAbsent then says whether it is simply in none. A wave in
  // none is sought once while the databases stay as they are: a sprite may name thousands, in each
  // of its frames and each of its builds, and every search lists the folders.
  std::string WavePath(const std::string& name);
  // The sound that holds the file's data, loaded on the first ask or kept from an earlier one that
  // still lives; null when it does not load.
  std::shared_ptr<CSound> LoadedWave(const std::string& path);
  // Forgets the absent waves and the loaded ones once the databases changed: a name may then be in
  // one, and a path may lead to another file.
  void ForgetIfDatabasesChanged();
  // Whether a device is open; the first call without one traces why no sound loads.
  bool HasDevice();

  std::unique_ptr<CSoundDevice> m_device;
  int32_t m_initResult = 0;
  bool m_toldNoDevice = false;
  bool m_waveAbsent = false;      // the last buffer asked for failed for want of its wave
  bool m_toldAbsentWave = false;  // of the waves absent with the language folder, one was told
  bool m_waveToldAbsent = false;  // the last buffer asked for was of a wave sought in vain before
  // The databases' generation the two below were learnt under.
  uint64_t m_resourceGeneration = 0;
  // The name hashes of the waves no database has.
  std::unordered_set<uint32_t> m_absentWaves;
  // By path, the sounds that hold the data of the waves loaded whole, each alive while a buffer made
  // over it is; the entries of those gone are swept when the table has doubled since the last sweep.
  static constexpr size_t kFirstSweep = 64;
  std::unordered_map<std::string, std::weak_ptr<CSound>> m_loadedWaves;
  size_t m_sweepAt = kFirstSweep;
};

}  // namespace Qel
