// The device holder and static sounds: creation and its failures, duplicates, sounds over another's
// data, filling, lost buffers.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "SoundFixture.h"

using namespace soundtest;
using plat::win::E_FAIL;
using plat::win::E_INVALIDARG;
using plat::win::S_OK;
using Qel::CSound;
using Qel::CWaveStream;

TEST_F(SoundTest, InitializeSetsTheOutputRateAndAFailedCreateLeavesNoDevice) {
  EXPECT_EQ(m_mixer->OutputRate(), 22050u);
  ASSERT_EQ(m_device.Initialize(nullptr, DSSCL_PRIORITY, 2, 44100, 16), DS_OK);
  EXPECT_EQ(MixerOf(m_device.GetDirectSound())->OutputRate(), 44100u);

  SetCreateResultForTesting(DSERR_NODRIVER);
  EXPECT_EQ(m_device.Initialize(nullptr, DSSCL_PRIORITY, 2, 22050, 16), DSERR_NODRIVER);
  EXPECT_EQ(m_device.GetDirectSound(), nullptr);
  std::unique_ptr<CSound> sound;
  EXPECT_EQ(m_device.CreateSound(&sound, "any.wav", kStaticFlags, DS3DALG_DEFAULT, 1),
            plat::win::CO_E_NOTINITIALIZED);
  SetCreateResultForTesting(DS_OK);
}

TEST_F(SoundTest, CreateSoundRefusesBadArgumentsAndWavesWithoutData) {
  const std::string good = WriteWave("good.wav", {}, test::Pattern(100));
  const std::string empty = WriteWave("empty.wav", {}, "");
  test::WriteFile("bad.wav", test::Wave({1, 3, 22050, 16}, test::Pattern(60)));
  std::unique_ptr<CSound> sound;
  EXPECT_EQ(m_device.CreateSound(&sound, nullptr, kStaticFlags, DS3DALG_DEFAULT, 1), E_INVALIDARG);
  EXPECT_EQ(m_device.CreateSound(nullptr, good.c_str(), kStaticFlags, DS3DALG_DEFAULT, 1), E_INVALIDARG);
  EXPECT_EQ(m_device.CreateSound(&sound, good.c_str(), kStaticFlags, DS3DALG_DEFAULT, 0), E_INVALIDARG);
  EXPECT_EQ(m_device.CreateSound(&sound, "missing.wav", kStaticFlags, DS3DALG_DEFAULT, 1), E_FAIL);
  EXPECT_EQ(m_device.CreateSound(&sound, empty.c_str(), kStaticFlags, DS3DALG_DEFAULT, 1), E_FAIL);
  EXPECT_EQ(m_device.CreateSound(&sound, "bad.wav", kStaticFlags, DS3DALG_DEFAULT, 1), E_FAIL);
  EXPECT_EQ(sound, nullptr);

  // A 3-D algorithm is not to be had; the sound is made anyway and the result says so.
  EXPECT_EQ(m_device.CreateSound(&sound, good.c_str(), kStaticFlags, IID_IDirectSound8, 1),
            DS_NO_VIRTUALIZATION);
  EXPECT_NE(sound, nullptr);
}

// A buffer holds at most 256 MiB less a byte; a wave with more sound data is refused with its size
// and the limit named, before the buffer would be asked for. The file is sparse, so it costs no disk.
TEST_F(SoundTest, AWaveWithMoreDataThanABufferHoldsIsRefusedWithItsSize) {
  const uint32_t size = uint32_t{256} << 20;
  const std::string header = test::Riff("WAVE", test::FmtChunk({1, 1, 22050, 8}) + "data" + test::U32(size),
                                        int64_t{4} + 24 + 8 + size);
  test::WriteFile("huge.wav", header);
  ASSERT_EQ(truncate("huge.wav", static_cast<off_t>(header.size()) + size), 0);
  setenv("PILO_TRACE", "1", 1);  // for this case only
  std::unique_ptr<CSound> sound;
  testing::internal::CaptureStderr();
  EXPECT_EQ(m_device.CreateSound(&sound, "huge.wav", kStaticFlags, DS3DALG_DEFAULT, 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "ERROR: CSoundDevice: huge.wav cannot be played: it holds 268435456 bytes of sound data, more than "
      "the 268435455 (256 MiB less one) a sound buffer may hold\n");
  EXPECT_EQ(sound, nullptr);
}

TEST_F(SoundTest, DuplicatesPlayTheSameDataOneAfterAnother) {
  const test::WaveFormat format{1, 2, 22050, 16};
  const std::string data = test::Pattern(88200);  // a second of 16-bit stereo
  std::unique_ptr<CSound> sound;
  ASSERT_EQ(m_device.CreateSound(&sound, WriteWave("s.wav", format, data).c_str(), kStaticFlags,
                                 DS3DALG_DEFAULT, 3),
            DS_OK);
  ASSERT_EQ(sound->GetBufferCount(), 3u);
  EXPECT_EQ(sound->GetBufferSize(), 88200u);
  EXPECT_EQ(sound->GetBuffer(3), nullptr);
  for (DWORD i = 0; i < 3; ++i) EXPECT_EQ(Contents(sound->GetBuffer(i)), data);
  DSBCAPS caps;
  ASSERT_EQ(sound->GetBuffer(0)->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwFlags & kStaticFlags, kStaticFlags);

  EXPECT_FALSE(sound->IsPlaying());
  for (DWORD i = 0; i < 3; ++i) {
    ASSERT_EQ(sound->Play(0, 0), DS_OK);
    EXPECT_TRUE(Plays(sound->GetBuffer(i)));  // the first one not playing is taken
    Render(1000);
  }
  ASSERT_EQ(sound->Play(0, 0), DS_OK);  // all play: one of them, whichever
  EXPECT_TRUE(sound->IsPlaying());
  ASSERT_EQ(sound->Stop(), S_OK);
  EXPECT_FALSE(sound->IsPlaying());
  ASSERT_EQ(sound->Reset(), S_OK);
  for (DWORD i = 0; i < 3; ++i) {
    DWORD play = 1;
    ASSERT_EQ(sound->GetBuffer(i)->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 0u);
  }
}

// A sound made over another's data duplicates its buffers: the bytes are one copy, the cursors apart.
// It keeps the source, whose reader refills a buffer lost after every other holder let the source go.
TEST_F(SoundTest, ASoundOverAnothersDataSharesItsBytesAndKeepsItsReader) {
  const std::string data = test::Pattern(2000);
  std::unique_ptr<CSound> loaded;
  ASSERT_EQ(m_device.CreateSound(&loaded, WriteWave("s.wav", {1, 1, 22050, 8}, data).c_str(), kStaticFlags,
                                 DS3DALG_DEFAULT, 1),
            DS_OK);
  std::shared_ptr<CSound> source = std::move(loaded);
  std::unique_ptr<CSound> first;
  std::unique_ptr<CSound> second;
  EXPECT_EQ(m_device.DuplicateSound(nullptr, &first), E_INVALIDARG);
  EXPECT_EQ(m_device.DuplicateSound(source, nullptr), E_INVALIDARG);
  ASSERT_EQ(m_device.DuplicateSound(source, &first), S_OK);
  ASSERT_EQ(m_device.DuplicateSound(source, &second), S_OK);
  ASSERT_EQ(first->GetBufferCount(), 1u);
  EXPECT_EQ(first->GetBufferSize(), 2000u);
  EXPECT_EQ(first->GetWave(), source->GetWave());

  void* part = nullptr;
  DWORD bytes = 0;
  ASSERT_EQ(first->GetBuffer(0)->Lock(0, 4, &part, &bytes, nullptr, nullptr, 0), DS_OK);
  std::memcpy(part, "mark", 4);
  ASSERT_EQ(first->GetBuffer(0)->Unlock(part, bytes, nullptr, 0), DS_OK);
  EXPECT_EQ(Contents(second->GetBuffer(0)), "mark" + data.substr(4));
  EXPECT_EQ(Contents(source->GetBuffer(0)), "mark" + data.substr(4));

  ASSERT_EQ(first->Play(0, 0), DS_OK);
  Render(500);
  ASSERT_EQ(second->Play(0, 0), DS_OK);
  Render(100);
  DWORD firstCursor = 0;
  DWORD secondCursor = 0;
  first->GetBuffer(0)->GetCurrentPosition(&firstCursor, nullptr);
  second->GetBuffer(0)->GetCurrentPosition(&secondCursor, nullptr);
  EXPECT_EQ(firstCursor, 600u);
  EXPECT_EQ(secondCursor, 100u);

  source.reset();
  ASSERT_EQ(first->Stop(), S_OK);
  ASSERT_EQ(LoseBufferForTesting(first->GetBuffer(0), 0), DS_OK);
  ASSERT_EQ(first->Play(0, 0), DS_OK);
  EXPECT_EQ(Contents(first->GetBuffer(0)), data);
  EXPECT_EQ(Contents(second->GetBuffer(0)), data);
}

TEST_F(SoundTest, AWaveShorterThanItsBufferIsPaddedWithSilenceOrRepeated) {
  struct Case {
    const char* name;
    test::WaveFormat format;
    char silence;
  };
  for (const Case& c : {Case{"8-bit", {1, 1, 22050, 8}, '\x80'}, Case{"16-bit", {1, 2, 22050, 16}, '\0'}}) {
    SCOPED_TRACE(c.name);
    const std::string data = test::Pattern(c.format.Block() * 30);
    auto wave = std::make_unique<CWaveStream>();
    ASSERT_EQ(wave->Open(WriteWave("short.wav", c.format, data).c_str(), nullptr, CWaveStream::kRead), S_OK);
    WAVEFORMATEX format = *wave->GetFormat();
    DSBUFFERDESC description;
    description.dwFlags = kStaticFlags;
    description.dwBufferBytes = static_cast<DWORD>(data.size()) * 2 + c.format.Block() * 10;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer8* buffer = nullptr;
    ASSERT_EQ(m_device.GetDirectSound()->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    CSound sound({buffer}, description.dwBufferBytes, std::move(wave));
    const size_t rest = description.dwBufferBytes - data.size();
    EXPECT_EQ(Contents(buffer), data + std::string(rest, c.silence));
    ASSERT_EQ(sound.FillFromWave(buffer, true), S_OK);
    EXPECT_EQ(Contents(buffer), data + data + data.substr(0, c.format.Block() * 10));
  }
}

TEST_F(SoundTest, ALostBufferIsRestoredWithinItsTriesAndRefilledBeforeItPlays) {
  const std::string data = test::Pattern(2000);
  std::unique_ptr<CSound> sound;
  ASSERT_EQ(m_device.CreateSound(&sound, WriteWave("s.wav", {1, 1, 22050, 8}, data).c_str(), kStaticFlags,
                                 DS3DALG_DEFAULT, 1),
            DS_OK);
  IDirectSoundBuffer8* buffer = sound->GetBuffer(0);
  bool restored = true;
  EXPECT_EQ(sound->RecoverLostBuffer(buffer, &restored), S_OK);
  EXPECT_FALSE(restored);

  // Nine failures leave one try of the ten.
  ASSERT_EQ(LoseBufferForTesting(buffer, CSound::kRestoreTries - 1), DS_OK);
  ASSERT_EQ(sound->Play(0, 0), DS_OK);
  EXPECT_TRUE(Plays(buffer));
  EXPECT_EQ(Contents(buffer), data);  // restored silent, then filled again from the wave

  // A buffer that never comes back is given up after the tries, not waited on for ever.
  ASSERT_EQ(LoseBufferForTesting(buffer, 1000), DS_OK);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sound->RecoverLostBuffer(buffer, &restored), DSERR_BUFFERLOST);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(restored);
  EXPECT_GE(waited, std::chrono::milliseconds(9 * CSound::kRestorePauseMs));
  EXPECT_LT(waited, std::chrono::seconds(1));
  EXPECT_EQ(sound->Play(0, 0), DSERR_BUFFERLOST);
  EXPECT_FALSE(sound->IsPlaying());
}

// A reset rewinds and keeps the bytes the load filled, whatever became of the file since; a buffer
// lost in the meantime is filled again from the wave as the file now stands.
TEST_F(SoundTest, AResetKeepsTheLoadedBytesAndRefillsOnlyALostBuffer) {
  // Longer than the reader's read-ahead, so that the start is read from the file again.
  const std::string data = test::Pattern(20000);
  const std::string path = WriteWave("s.wav", {1, 1, 22050, 8}, data);
  std::unique_ptr<CSound> sound;
  ASSERT_EQ(m_device.CreateSound(&sound, path.c_str(), kStaticFlags, DS3DALG_DEFAULT, 2), DS_OK);
  ASSERT_EQ(sound->Play(0, 0), DS_OK);
  Render(500);
  ASSERT_EQ(sound->Stop(), S_OK);
  const size_t header = test::Wave({1, 1, 22050, 8}, "").size();
  std::filesystem::resize_file(path, header + 10);

  ASSERT_EQ(sound->Reset(), S_OK);
  for (DWORD i = 0; i < 2; ++i) {
    DWORD play = 1;
    ASSERT_EQ(sound->GetBuffer(i)->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(Contents(sound->GetBuffer(i)), data);
  }

  ASSERT_EQ(LoseBufferForTesting(sound->GetBuffer(0), 0), DS_OK);
  ASSERT_EQ(sound->Reset(), S_OK);
  EXPECT_EQ(Contents(sound->GetBuffer(1)), data.substr(0, 10) + std::string(data.size() - 10, '\x80'));
}

TEST_F(SoundTest, AStaticSoundPlaysItsWaveAndEndsAtCursorZero) {
  const test::WaveFormat format{1, 1, 22050, 16};
  const std::string data = test::Pattern(2 * 3000, 11);
  std::unique_ptr<CSound> sound;
  ASSERT_EQ(m_device.CreateSound(&sound, WriteWave("s.wav", format, data).c_str(), kStaticFlags,
                                 DS3DALG_DEFAULT, 1),
            DS_OK);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(sound->Play(0, 0), DS_OK);
    const std::vector<int16_t> out = Render(3100);
    for (size_t frame = 0; frame < 3000; ++frame) ASSERT_EQ(out[2 * frame], SampleOf(data, format, frame, 0));
    EXPECT_FALSE(sound->IsPlaying());
  }
}
