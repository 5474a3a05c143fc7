// A pull-mode device with the game's output format, and helpers to fill buffers and render the mix.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/Mixer.h"

namespace dstest {

using namespace plat::dsound;

// The controls every buffer from MakeBuffer and MakeUnwrittenBuffer asks for by default, so
// volume, pan, frequency and notification calls work on it; passing 0 as flags gives a buffer
// without any of them.
inline constexpr DWORD kControls = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                   DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;

// Builds an integer PCM format whose block size and byte rate follow from channels and bits:
// Pcm(2, 22050, 16) gives nBlockAlign 4 and nAvgBytesPerSec 88200, and Pcm(1, 22050, 8) gives 1
// and 22050.
inline WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = bits;
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

// The value the mixer makes of sample i of channel c of a wave, as a 16-bit sample.
inline int32_t SampleOf(const std::string& data, const WAVEFORMATEX& format, size_t frame, int channel) {
  // Frame times block size, plus one sample's width for the right channel of a stereo wave; a mono
  // wave ignores channel, so both output sides are compared with the same byte. For example, frame
  // 3, right channel, 16-bit stereo: 3 * 4 + 2 = 14.
  const size_t at =
      frame * format.nBlockAlign + (format.nChannels == 2 ? channel * format.wBitsPerSample / 8 : 0);
  // 8-bit samples are unsigned with 128 as zero, so recentring and multiplying by 256 maps 0..255
  // onto -32768..32512; byte 144, for example, gives 4096.
  if (format.wBitsPerSample == 8) return (static_cast<uint8_t>(data[at]) - 128) * 256;
  int16_t sample;
  // memcpy reads the two bytes in host byte order without needing the string's data to be aligned
  // for int16_t.
  std::memcpy(&sample, data.data() + at, 2);
  return sample;
}

// Each test gets a pull-mode device at priority level, a 22050 Hz output and its Mixer; buffers
// made through the helpers, or pushed onto m_buffers, are released after the test.
class MixerTest : public testing::Test {
protected:
  void SetUp() override {
    // Set before the device exists, so the mixer advances only when a test calls Render.
    SetPullModeForTesting(true);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &m_device, nullptr), DS_OK);
    // Priority level must come before SetOutputRate, because at the normal level the primary
    // buffer refuses SetFormat.
    ASSERT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    // 22050 Hz is the rate most tests give their waves, so those play one source frame per output
    // frame.
    SetOutputRate(22050);
    m_mixer = MixerOf(m_device);
    ASSERT_NE(m_mixer, nullptr);
  }

  void TearDown() override {
    // Buffers are released before the device that made them.
    for (IDirectSoundBuffer8* buffer : m_buffers) buffer->Release();
    if (m_device) m_device->Release();
  }

  // The output rate is taken from the primary buffer's format, which is always set to 16-bit
  // stereo here; the primary is released at once because only the format change is needed.
  void SetOutputRate(DWORD rate) {
    DSBUFFERDESC description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer8* primary = nullptr;
    ASSERT_EQ(m_device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    const WAVEFORMATEX format = Pcm(2, rate, 16);
    EXPECT_EQ(primary->SetFormat(&format), DS_OK);
    primary->Release();
  }

  // A buffer of bytes that nothing has written, released by the fixture.
  IDirectSoundBuffer8* MakeUnwrittenBuffer(const WAVEFORMATEX& format, DWORD bytes, DWORD flags = kControls) {
    DSBUFFERDESC description;
    description.dwFlags = flags;
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer8* buffer = nullptr;
    EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    // A failed creation records a test failure and returns null without tracking it, so callers
    // must check the result.
    if (buffer) m_buffers.push_back(buffer);
    return buffer;
  }

  // A buffer holding data (its whole size), released by the fixture.
  IDirectSoundBuffer8* MakeBuffer(const WAVEFORMATEX& format, const std::string& data,
                                  DWORD flags = kControls) {
    IDirectSoundBuffer8* buffer = MakeUnwrittenBuffer(format, static_cast<DWORD>(data.size()), flags);
    // Writes from offset 0 for exactly the buffer's size, so the lock never wraps.
    if (buffer) Write(buffer, 0, data);
    return buffer;
  }

  // Every byte of the buffer as a lock of all of it shows them.
  static std::string Contents(IDirectSoundBuffer8* buffer) {
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    // DSBLOCK_ENTIREBUFFER ignores offset and size and maps the whole buffer into the first part,
    // so no second part is asked for.
    EXPECT_EQ(buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // If the lock failed, an empty string makes the caller's comparison fail rather than reading
    // through null.
    if (!part1) return {};
    std::string bytes(static_cast<char*>(part1), bytes1);
    // Handing back zero bytes leaves the buffer as it was, so reading contents never writes.
    EXPECT_EQ(buffer->Unlock(part1, 0, nullptr, 0), DS_OK);
    return bytes;
  }

  static void Write(IDirectSoundBuffer8* buffer, DWORD offset, const std::string& data) {
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    // A range that crosses the end splits into part1 up to the end and part2 from the start; with
    // a 10-byte buffer, offset 7 and 6 bytes of data, each part is 3 bytes long.
    ASSERT_EQ(buffer->Lock(offset, static_cast<DWORD>(data.size()), &part1, &bytes1, &part2, &bytes2, 0),
              DS_OK);
    std::memcpy(part1, data.data(), bytes1);
    if (part2) std::memcpy(part2, data.data() + bytes1, bytes2);
    // Both parts are handed back whole, so every byte of data reaches the buffer.
    ASSERT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
  }

  // frames of output, rendered in pieces of chunk frames.
  std::vector<int16_t> Render(size_t frames, size_t chunk = 256) {
    // The output is interleaved stereo, two int16_t per frame, with the left channel in the even
    // slots.
    std::vector<int16_t> out(2 * frames);
    for (size_t done = 0; done < frames; done += chunk) {
      // The last piece may be shorter: 1101 frames in pieces of 37 gives 29 full pieces and a
      // final one of 28.
      const size_t now = std::min(chunk, frames - done);
      m_mixer->Render(out.data() + 2 * done, static_cast<uint32_t>(now));
    }
    return out;
  }

  static DWORD Status(IDirectSoundBuffer8* buffer) {
    DWORD status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
  }

  static DWORD PlayCursor(IDirectSoundBuffer8* buffer) {
    // Starts at all ones, so a failed call cannot pass for a cursor of 0.
    DWORD play = 0xFFFFFFFFu;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    return play;
  }

  IDirectSound8* m_device = nullptr;
  Mixer* m_mixer = nullptr;
  std::vector<IDirectSoundBuffer8*> m_buffers;
};

}  // namespace dstest
