// The mixer through Render with no device: exactness, volume, pan, rate, notifications, ends and loops.
#include <cmath>
#include <cstring>

#include "MixerFixture.h"
#include "platform/win/kernel/Events.h"
#include "support/WaveBytes.h"

using namespace dstest;
using plat::win::HANDLE;

namespace {

// One sample layout for the tests that sweep formats; each test chooses the rate itself.
struct FormatCase {
  const char* name;
  WORD channels;
  WORD bits;
};

// All four combinations of mono or stereo with 8 or 16 bits;
// BuffersAreMadeOnlyOfFormatsAndSizesTheMixerPlays shows that 24 bits and 3 channels are refused.
constexpr FormatCase kFormats[] = {
    {"16-bit mono", 1, 16}, {"16-bit stereo", 2, 16}, {"8-bit mono", 1, 8}, {"8-bit stereo", 2, 8}};

int32_t Left(const std::vector<int16_t>& out, size_t frame) {
  return out[2 * frame];
}
int32_t Right(const std::vector<int16_t>& out, size_t frame) {
  return out[2 * frame + 1];
}

// True when the frames in [fromFrame, toFrame) of one channel (0 is left, 1 is right) are all
// exactly zero.
bool Silent(const std::vector<int16_t>& out, size_t fromFrame, size_t toFrame, int channel) {
  for (size_t frame = fromFrame; frame < toFrame; ++frame) {
    if (out[2 * frame + channel] != 0) return false;
  }
  return true;
}

// With a zero timeout, this tests whether the event is set right now. The events here are made
// auto-reset, so a successful poll also clears the event, and each signal is counted once.
bool Polled(HANDLE event) {
  return plat::win::WaitForSingleObject(event, 0) == plat::win::WAIT_OBJECT_0;
}

}  // namespace

// At the output rate and full volume nothing is resampled or scaled, so every output sample must
// equal SampleOf exactly; a mono wave must appear unchanged on both sides.
TEST_F(MixerTest, AWaveAtTheOutputRateAndFullVolumeComesOutBitExactThenStops) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const WAVEFORMATEX format = Pcm(c.channels, 22050, c.bits);
    const size_t frames = 1001;
    // The second argument differs for each format: 116, 216, 108 and 208.
    const std::string data = test::Pattern(frames * format.nBlockAlign, c.channels * 100 + c.bits);
    IDirectSoundBuffer8* buffer = MakeBuffer(format, data);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    // Pieces that never line up with the buffer's end.
    const std::vector<int16_t> out = Render(frames + 100, 37);
    for (size_t frame = 0; frame < frames; ++frame) {
      ASSERT_EQ(Left(out, frame), SampleOf(data, format, frame, 0)) << frame;
      ASSERT_EQ(Right(out, frame), SampleOf(data, format, frame, 1)) << frame;
    }
    // After the wave's last frame the voice stops itself, so the 100 extra frames are silence.
    EXPECT_TRUE(Silent(out, frames, frames + 100, 0) && Silent(out, frames, frames + 100, 1));
    // A voice that ends without looping clears its status and rewinds its cursor to 0.
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(PlayCursor(buffer), 0u);
  }
}

TEST_F(MixerTest, AStoppedVoiceKeepsItsCursorAndAnEndedOnePlaysAgainFromItsStart) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  const std::string data = test::Pattern(400 * 2);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, data);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // 100 frames of 16-bit mono are 200 bytes; the cursor counts bytes.
  Render(100);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(PlayCursor(buffer), 200u);
  // A stopped voice adds nothing to the mix.
  EXPECT_TRUE(Silent(Render(50), 0, 50, 0));
  // Play resumes at frame 100, and the 300 frames rendered next reach the end exactly.
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> out = Render(300);
  EXPECT_EQ(Left(out, 0), SampleOf(data, format, 100, 0));
  EXPECT_EQ(Status(buffer), 0u);
  EXPECT_EQ(PlayCursor(buffer), 0u);

  // After the end the cursor is 0, so this Play covers all 400 frames from the start.
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  out = Render(400);
  for (size_t frame = 0; frame < 400; ++frame) ASSERT_EQ(Left(out, frame), SampleOf(data, format, frame, 0));
}

TEST_F(MixerTest, VolumeAttenuatesInHundredthsOfADecibelAndRefusesGain) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  // Two frames, +20000 and -20000, so both signs are checked.
  const std::string data = test::U16(20000) + test::U16(static_cast<uint16_t>(-20000));
  IDirectSoundBuffer8* buffer = MakeBuffer(format, data);
  LONG volume = 1;
  ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
  // A new buffer starts at 0, full volume.
  EXPECT_EQ(volume, 0);

  struct Case {
    LONG volume;
    double factor;
  };
  // -602 hundredths of a decibel halve the amplitude; -10000 is silence, not just very quiet.
  for (const Case& c : {Case{-602, 0.5}, Case{-2000, 0.1}, Case{-6000, 0.001}, Case{-10000, 0.0}}) {
    SCOPED_TRACE(c.volume);
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    // Each case renders both frames, so the voice ends and rewinds, and the next case starts again
    // at frame 0.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> out = Render(2);
    // The factors fit 10^(volume/2000): -2000 gives 0.1 and -6000 gives 0.001, so 20000 becomes
    // 20; a tolerance of 1 allows for rounding.
    EXPECT_NEAR(Left(out, 0), 20000 * c.factor, 1.0);
    // The wave is mono, so the right side of frame 1 carries the -20000 sample.
    EXPECT_NEAR(Right(out, 1), -20000 * c.factor, 1.0);
  }
  // Gain above 0 and values below -10000 are refused, and a refused call leaves the -10000 set by
  // the last case.
  for (LONG refused : {1, 100, -10001}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(buffer->SetVolume(refused), DSERR_INVALIDPARAM);
    ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -10000);
  }
}

// A positive pan attenuates the left side and a negative one the right side, on the same decibel
// scale as volume; the side the sound is panned towards keeps the full sample.
TEST_F(MixerTest, PanAttenuatesTheOtherSideOnly) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  const std::string data = test::Pattern(200 * 2);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, data);
  struct Case {
    LONG pan;
    double left;
    double right;
  };
  for (const Case& c :
       {Case{10000, 0.0, 1.0}, Case{-10000, 1.0, 0.0}, Case{602, 0.5, 1.0}, Case{-2000, 1.0, 0.1}}) {
    SCOPED_TRACE(c.pan);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    // The 200 frames of each case are the whole buffer, so the voice has ended and rewound before
    // the next Play.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> out = Render(200);
    for (size_t frame = 0; frame < 200; ++frame) {
      const int32_t sample = SampleOf(data, format, frame, 0);
      // The factors are rounded: 602 hundredths of a decibel are not quite a half.
      ASSERT_NEAR(Left(out, frame), sample * c.left, 2.0) << frame;
      ASSERT_NEAR(Right(out, frame), sample * c.right, 2.0) << frame;
    }
  }
  // Pan is accepted only from -10000 to 10000.
  EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, TwiceTheFrequencyPlaysInHalfTheTimeAndHalfInTwiceTheTime) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  const size_t frames = 1000;
  const std::string data = test::Pattern(frames * 2, 3);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, data);

  // At 44100 against a 22050 output the cursor steps two source frames per output frame, so the
  // 1000 frames are used up in 500.
  ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> out = Render(frames);
  // Every other sample frame, exactly: the cursor lands on whole frames.
  for (size_t k = 0; k < frames / 2; ++k) ASSERT_EQ(Left(out, k), SampleOf(data, format, 2 * k, 0)) << k;
  EXPECT_TRUE(Silent(out, frames / 2, frames, 0));
  EXPECT_EQ(Status(buffer), 0u);

  // At 11025 each source frame yields two output frames: the even one is the sample itself and the
  // odd one lies between it and the next sample.
  ASSERT_EQ(buffer->SetFrequency(11025), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // Pieces of 101 frames are odd, so pieces often start on an in-between frame; 10 extra frames
  // check for silence after the end.
  out = Render(2 * frames + 10, 101);
  // Stops before the last pair, because the last source frame has no following neighbour: k runs
  // up to 1996.
  for (size_t k = 0; k + 2 < 2 * frames; k += 2) {
    const int32_t from = SampleOf(data, format, k / 2, 0);
    const int32_t to = SampleOf(data, format, k / 2 + 1, 0);
    ASSERT_EQ(Left(out, k), from) << k;
    ASSERT_NEAR(Left(out, k + 1), (from + to) / 2.0, 1.0) << k;  // halfway between its neighbours
  }
  EXPECT_TRUE(Silent(out, 2 * frames, 2 * frames + 10, 0));
  EXPECT_EQ(Status(buffer), 0u);

  DWORD frequency = 0;
  // DSBFREQUENCY_ORIGINAL returns the voice to its format's own rate.
  ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 22050u);
  // Frequencies are accepted only from 100 to 200000 Hz.
  EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetFrequency(200001), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, TheOutputRateComesFromThePrimaryBuffer) {
  // After this, a 44100 Hz wave plays one source frame per output frame and so comes out exactly.
  SetOutputRate(44100);
  EXPECT_EQ(m_mixer->OutputRate(), 44100u);
  const WAVEFORMATEX format = Pcm(2, 44100, 16);
  // 500 frames of 16-bit stereo, 4 bytes each.
  const std::string data = test::Pattern(500 * 4);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, data);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  const std::vector<int16_t> out = Render(500);
  for (size_t frame = 0; frame < 500; ++frame) ASSERT_EQ(Right(out, frame), SampleOf(data, format, frame, 1));
  EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(MixerTest, ALoopingVoiceSignalsOffsetZeroAtStartAndAtEachWrap) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  const DWORD frames = 1000;
  const std::string data = test::Pattern(frames * 2);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, data);
  IDirectSoundNotify8* notify = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notify)), DS_OK);
  const HANDLE atStart = plat::win::CreateEventA(nullptr, plat::win::FALSE, plat::win::FALSE, nullptr);
  const HANDLE atEnd = plat::win::CreateEventA(nullptr, plat::win::FALSE, plat::win::FALSE, nullptr);
  // The end position is the last byte, 1999, and the start position is byte 0; they are listed out
  // of offset order.
  const DSBPOSITIONNOTIFY positions[] = {{frames * 2 - 1, atEnd}, {0, atStart}};
  ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);

  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // Positions cannot be changed while the buffer plays.
  EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DSERR_INVALIDCALL);  // not while playing
  // Play by itself signals nothing; offset 0 is signalled only once rendering passes it.
  EXPECT_FALSE(Polled(atStart));
  // Pieces of 100 frames: the start is passed in the first piece of each pass, the end in its last.
  std::vector<int16_t> out;
  // 35 pieces of 100 frames are 3.5 passes over 1000 frames: pieces 0, 10, 20 and 30 pass byte 0,
  // and pieces 9, 19 and 29 pass byte 1999.
  for (int piece = 0; piece < 35; ++piece) {
    SCOPED_TRACE(piece);
    const std::vector<int16_t> now = Render(100, 100);
    out.insert(out.end(), now.begin(), now.end());
    EXPECT_EQ(Polled(atStart), piece % 10 == 0);
    EXPECT_EQ(Polled(atEnd), piece % 10 == 9);
  }
  // The loop wraps without a gap: output frame f is source frame f mod 1000.
  for (size_t frame = 0; frame < 3500; ++frame)
    ASSERT_EQ(Left(out, frame), SampleOf(data, format, frame % frames, 0));
  // 3500 frames mod 1000 leaves 500 frames, or 1000 bytes.
  EXPECT_EQ(PlayCursor(buffer), 500u * 2);
  notify->Release();
  plat::win::CloseHandle(atStart);
  plat::win::CloseHandle(atEnd);
}

TEST_F(MixerTest, NotificationsAtEverySegmentEndOfARingFireOncePerPass) {
  // A ring of five segments as a stream uses it, the cursor moving in pieces that do not divide it.
  const WAVEFORMATEX format = Pcm(1, 22050, 8);
  const DWORD segment = 441;
  IDirectSoundBuffer8* buffer = MakeBuffer(format, std::string(5 * segment, '\x80'));
  IDirectSoundNotify8* notify = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notify)), DS_OK);
  const HANDLE event = plat::win::CreateEventA(nullptr, plat::win::FALSE, plat::win::FALSE, nullptr);
  std::vector<DSBPOSITIONNOTIFY> positions;
  // Positions 440, 881, 1322, 1763 and 2204 are the last bytes of the five segments, and they all
  // share one event.
  for (DWORD i = 1; i <= 5; ++i) positions.push_back({i * segment - 1, event});
  ASSERT_EQ(notify->SetNotificationPositions(5, positions.data()), DS_OK);
  // The positions stay on the buffer after the notify interface is released.
  notify->Release();
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  int signals = 0;
  // 6615 / 97 gives 68 pieces, 6596 bytes in all (8-bit mono has one byte per frame), just short
  // of three passes of 2205 bytes.
  for (int piece = 0; piece < 3 * 5 * 441 / 97; ++piece) {
    Render(97, 97);
    // A piece of 97 bytes crosses at most one 441-byte boundary, so polling after every piece
    // never merges two signals into one.
    signals += Polled(event) ? 1 : 0;
  }
  // 6596 bytes pass 14 segment ends, because 14 * 441 = 6174 and 15 * 441 = 6615.
  EXPECT_EQ(signals, (3 * 5 * 441 / 97 * 97) / 441);
  plat::win::CloseHandle(event);
}

TEST_F(MixerTest, VoicesAddUpAndTheSumIsClipped) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  const std::string loud = test::U16(30000) + test::U16(static_cast<uint16_t>(-30000)) + test::U16(1000);
  const std::string other = test::U16(10000) + test::U16(static_cast<uint16_t>(-10000)) + test::U16(234);
  IDirectSoundBuffer8* first = MakeBuffer(format, loud);
  IDirectSoundBuffer8* second = MakeBuffer(format, other);
  ASSERT_EQ(first->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(second->Play(0, 0, 0), DS_OK);
  const std::vector<int16_t> out = Render(3);
  // 30000 + 10000 is clipped to 32767 and -40000 to -32768, while 1000 + 234 comes out as 1234,
  // showing that the sum is not scaled down.
  EXPECT_EQ(Left(out, 0), 32767);
  EXPECT_EQ(Left(out, 1), -32768);
  EXPECT_EQ(Left(out, 2), 1234);
}

TEST_F(MixerTest, LocksGiveTwoPartsAcrossTheEndAndReachTheBufferAtUnlock) {
  const WAVEFORMATEX format = Pcm(1, 22050, 8);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, "abcdefghij");
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0;
  DWORD bytes2 = 0;
  // A 6-byte lock at offset 7 of 10 bytes gives part1 as bytes 7 to 9 and part2 as bytes 0 to 2.
  ASSERT_EQ(buffer->Lock(7, 6, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
  EXPECT_EQ(std::string(static_cast<char*>(part1), bytes1), "hij");
  EXPECT_EQ(std::string(static_cast<char*>(part2), bytes2), "abc");
  std::memcpy(part1, "XYZ", 3);
  std::memcpy(part2, "12", 2);
  ASSERT_EQ(buffer->Unlock(part1, 3, part2, 2), DS_OK);  // the third byte of the second part stays
  EXPECT_EQ(buffer->Unlock(part1, 3, part2, 2), DSERR_INVALIDPARAM);  // already unlocked

  ASSERT_EQ(buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER), DS_OK);
  // Bytes 7 to 9 became XYZ and bytes 0 to 1 became 12, while byte 2 kept its c.
  EXPECT_EQ(std::string(static_cast<char*>(part1), bytes1), "12cdefgXYZ");
  EXPECT_EQ(part2, nullptr);
  EXPECT_EQ(bytes2, 0u);
  // The whole copy is overwritten but no byte of it is handed back; the next lock shows the buffer
  // unchanged.
  std::memset(part1, 'q', bytes1);
  ASSERT_EQ(buffer->Unlock(part1, 0, nullptr, 0), DS_OK);  // nothing written back

  // A null second part is accepted when the range does not wrap.
  ASSERT_EQ(buffer->Lock(0, 10, &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(std::string(static_cast<char*>(part1), bytes1), "12cdefgXYZ");
  ASSERT_EQ(buffer->Unlock(part1, 0, nullptr, 0), DS_OK);

  EXPECT_EQ(buffer->Lock(5, 6, &part1, &bytes1, nullptr, nullptr, 0),
            DSERR_INVALIDPARAM);  // wraps, no second part
  // An offset equal to the size, a size beyond the buffer, and a zero size without
  // DSBLOCK_ENTIREBUFFER are each refused.
  EXPECT_EQ(buffer->Lock(10, 1, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 11, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
}

// A lock of every byte hands its copy over whole at unlock only when the copy lies as the buffer does:
// from the start, every byte written back. Each case writes through the original and reads through a
// duplicate made before, while a second lock held across the write sees the bytes of its own time.
TEST_F(MixerTest, AWholeBufferWrittenBackReachesDuplicatesAndLeavesOtherLocksTheirCopies) {
  struct Case {
    const char* name;
    DWORD offset;   // where the lock of all ten bytes starts
    DWORD written;  // how many bytes of its first part are written back
    const char* after;
  };
  // At offset 4, part1 is bytes 4 to 9 and gets 012345, and part2 is bytes 0 to 3 and gets 6789,
  // which gives 6789012345; the third case leaves the j.
  const Case cases[] = {
      {"every byte from the start", 0, 10, "0123456789"},
      {"every byte from the middle, wrapped", 4, 6, "6789012345"},
      {"all but the last byte from the start", 0, 9, "012345678j"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WAVEFORMATEX format = Pcm(1, 22050, 8);
    IDirectSoundBuffer8* original = MakeBuffer(format, "abcdefghij");
    IDirectSoundBuffer8* duplicate = nullptr;
    ASSERT_EQ(m_device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    m_buffers.push_back(duplicate);

    void* held = nullptr;
    DWORD heldBytes = 0;
    ASSERT_EQ(original->Lock(0, 10, &held, &heldBytes, nullptr, nullptr, 0), DS_OK);
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    ASSERT_EQ(original->Lock(c.offset, 10, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    const std::string digits = "0123456789";
    std::memcpy(part1, digits.data(), bytes1);
    if (part2) std::memcpy(part2, digits.data() + bytes1, bytes2);
    // The second part is handed back whole only when the lock wraps; at offset 0 it is null with 0
    // bytes.
    ASSERT_EQ(original->Unlock(part1, c.written, part2, c.offset == 0 ? 0 : bytes2), DS_OK);
    EXPECT_EQ(std::string(static_cast<char*>(held), heldBytes), "abcdefghij");
    // Handing back nothing from the held lock keeps it from overwriting the digits.
    ASSERT_EQ(original->Unlock(held, 0, nullptr, 0), DS_OK);

    // The duplicate was made before the write, so what it shows comes from the original's data.
    ASSERT_EQ(duplicate->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::string(static_cast<char*>(part1), bytes1), c.after);
    ASSERT_EQ(duplicate->Unlock(part1, 0, nullptr, 0), DS_OK);
  }
}

// A new buffer is silence (128 for 8-bit samples, 0 for 16-bit) wherever it is reached first: a lock
// of any part, a write of a part, playing it, or a duplicate made before its first write.
TEST_F(MixerTest, ABufferNothingHasWrittenIsSilenceWhereverItIsReachedFirst) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    const WAVEFORMATEX format = Pcm(f.channels, 22050, f.bits);
    // 64 frames: 64, 128 or 256 bytes, depending on the format.
    const DWORD bytes = 64u * format.nBlockAlign;
    const char silence = f.bits == 8 ? '\x80' : '\0';

    IDirectSoundBuffer8* locked = MakeUnwrittenBuffer(format, bytes);
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    // 12 bytes starting 4 before the end: 4 bytes in part1 and 8 in part2, none of them ever
    // written.
    ASSERT_EQ(locked->Lock(bytes - 4, 12, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(std::string(static_cast<char*>(part1), bytes1), std::string(4, silence));
    EXPECT_EQ(std::string(static_cast<char*>(part2), bytes2), std::string(8, silence));
    ASSERT_EQ(locked->Unlock(part1, 0, part2, 0), DS_OK);
    EXPECT_EQ(Contents(locked), std::string(bytes, silence));

    IDirectSoundBuffer8* partly = MakeUnwrittenBuffer(format, bytes);
    Write(partly, 8, "written!");
    // The 8 bytes of written! cover bytes 8 to 15, and everything else is silence.
    EXPECT_EQ(Contents(partly), std::string(8, silence) + "written!" + std::string(bytes - 16, silence));

    IDirectSoundBuffer8* played = MakeUnwrittenBuffer(format, bytes);
    // An unwritten 8-bit buffer holds 128s, which the mixer turns into 0, so looping it adds
    // nothing.
    ASSERT_EQ(played->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const std::vector<int16_t> quiet = Render(100);
    EXPECT_TRUE(Silent(quiet, 0, 100, 0) && Silent(quiet, 0, 100, 1));
    ASSERT_EQ(played->Stop(), DS_OK);

    IDirectSoundBuffer8* original = MakeUnwrittenBuffer(format, bytes);
    IDirectSoundBuffer8* duplicate = nullptr;
    ASSERT_EQ(m_device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    m_buffers.push_back(duplicate);
    const std::string data = test::Pattern(bytes, 5);
    // Written after the duplicate was made, and read and played through the duplicate.
    Write(original, 0, data);
    EXPECT_EQ(Contents(duplicate), data);
    ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> out = Render(64);
    for (size_t frame = 0; frame < 64; ++frame) {
      ASSERT_EQ(Left(out, frame), SampleOf(data, format, frame, 0)) << frame;
      ASSERT_EQ(Right(out, frame), SampleOf(data, format, frame, f.channels == 2 ? 1 : 0)) << frame;
    }
  }
}

// A write-only lock skips the silence of a new buffer, but only the bytes handed back count: what the
// caller did not hand back is still silence, and a buffer already written hands out its own bytes.
TEST_F(MixerTest, AWriteOnlyLockKeepsWhatIsHandedBackAndSilenceElsewhere) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    const WAVEFORMATEX format = Pcm(f.channels, 22050, f.bits);
    const DWORD bytes = 64u * format.nBlockAlign;
    const char silence = f.bits == 8 ? '\x80' : '\0';
    const std::string data = test::Pattern(bytes, 3);

    IDirectSoundBuffer8* whole = MakeUnwrittenBuffer(format, bytes);
    IDirectSoundBuffer8* duplicate = nullptr;
    ASSERT_EQ(m_device->DuplicateSoundBuffer(whole, &duplicate), DS_OK);
    m_buffers.push_back(duplicate);
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    // A write-only lock of every byte, all handed back, is exactly the written data, for the
    // original and its duplicate alike.
    ASSERT_EQ(whole->Lock(0, bytes, &part1, &bytes1, nullptr, nullptr, DSBLOCK_WRITEONLY), DS_OK);
    ASSERT_EQ(bytes1, bytes);
    std::memcpy(part1, data.data(), bytes);
    ASSERT_EQ(whole->Unlock(part1, bytes1, nullptr, 0), DS_OK);
    EXPECT_EQ(Contents(whole), data);
    EXPECT_EQ(Contents(duplicate), data);

    IDirectSoundBuffer8* partly = MakeUnwrittenBuffer(format, bytes);
    void* part2 = nullptr;
    DWORD bytes2 = 0;
    // 24 bytes starting 8 before the end: part1 holds 8 bytes and part2 holds 16, but only 4 bytes
    // of each are handed back, so tail lands 8 before the end followed by 4 bytes of silence, and
    // head lands at 0.
    ASSERT_EQ(partly->Lock(bytes - 8, 24, &part1, &bytes1, &part2, &bytes2, DSBLOCK_WRITEONLY), DS_OK);
    std::memcpy(part1, "tail", 4);
    std::memcpy(part2, "head", 4);
    ASSERT_EQ(partly->Unlock(part1, 4, part2, 4), DS_OK);
    EXPECT_EQ(Contents(partly), "head" + std::string(bytes - 12, silence) + "tail" + std::string(4, silence));

    // Once a buffer has been written, even a write-only lock shows its bytes.
    ASSERT_EQ(whole->Lock(0, bytes, &part1, &bytes1, nullptr, nullptr, DSBLOCK_WRITEONLY), DS_OK);
    EXPECT_EQ(std::string(static_cast<char*>(part1), bytes1), data);
    ASSERT_EQ(whole->Unlock(part1, 0, nullptr, 0), DS_OK);
  }
}

TEST_F(MixerTest, DuplicatesShareTheDataButNotTheCursorOrSettings) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  const std::string data = test::Pattern(100 * 2, 9);
  // The original starts as 200 zero bytes, so anything heard later comes from the Write below.
  IDirectSoundBuffer8* original = MakeBuffer(format, std::string(200, '\0'));
  ASSERT_EQ(original->SetVolume(-602), DS_OK);
  IDirectSoundBuffer8* duplicate = nullptr;
  ASSERT_EQ(m_device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
  m_buffers.push_back(duplicate);
  LONG volume = 0;
  ASSERT_EQ(duplicate->GetVolume(&volume), DS_OK);
  // A duplicate starts with the original's volume.
  EXPECT_EQ(volume, -602);
  ASSERT_EQ(duplicate->SetVolume(0), DS_OK);
  Write(original, 0, data);  // written after duplicating, heard through the duplicate

  // The original's cursor moves to byte 100 while the duplicate plays from its own cursor at 0.
  ASSERT_EQ(original->SetCurrentPosition(100), DS_OK);
  ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> out = Render(100);
  for (size_t frame = 0; frame < 100; ++frame) ASSERT_EQ(Left(out, frame), SampleOf(data, format, frame, 0));
  // The original never played, so its cursor stays at 100.
  EXPECT_EQ(PlayCursor(original), 100u);
  ASSERT_EQ(original->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, -602);
}

TEST_F(MixerTest, ControlsThatWereNotAskedForAreUnavailable) {
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, std::string(20, '\0'), 0);
  LONG value = 0;
  DWORD frequency = 0;
  EXPECT_EQ(buffer->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->GetVolume(&value), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->SetPan(100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->GetFrequency(&frequency), DSERR_CONTROLUNAVAIL);
  void* notify = nullptr;
  // The notify interface also needs its control flag, and a refused query sets the out pointer to
  // null.
  EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify8, &notify), DSERR_NOINTERFACE);
  EXPECT_EQ(notify, nullptr);
  DSBCAPS caps;
  ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
  // Caps still work without any control and report the requested size.
  EXPECT_EQ(caps.dwBufferBytes, 20u);
}

TEST_F(MixerTest, BuffersAreMadeOnlyOfFormatsAndSizesTheMixerPlays) {
  struct Case {
    const char* name;
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT result;
  };
  WAVEFORMATEX adpcm = Pcm(1, 22050, 16);
  adpcm.wFormatTag = 2;
  WAVEFORMATEX oddBlock = Pcm(2, 22050, 16);
  // Block align 3 does not match 2 channels of 16 bits, which would be 4.
  oddBlock.nBlockAlign = 3;
  // A rate of 99 is refused here as it is by SetFrequency; sizes of 3 bytes and DSBSIZE_MAX + 1
  // are refused, while a 4-byte 8-bit stereo buffer at 8000 Hz is accepted.
  const Case cases[] = {
      {"not PCM", adpcm, 100, DSERR_BADFORMAT},
      {"24 bits", Pcm(1, 22050, 24), 99, DSERR_BADFORMAT},
      {"3 channels", Pcm(3, 22050, 16), 96, DSERR_BADFORMAT},
      {"wrong block", oddBlock, 96, DSERR_BADFORMAT},
      {"rate too low", Pcm(1, 99, 16), 96, DSERR_BADFORMAT},
      {"too small", Pcm(1, 22050, 8), 3, DSERR_INVALIDPARAM},
      {"too large", Pcm(1, 22050, 8), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
      {"fine", Pcm(2, 8000, 8), 4, DS_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DSBUFFERDESC description;
    description.dwFlags = kControls;
    description.dwBufferBytes = c.bytes;
    description.lpwfxFormat = &c.format;
    IDirectSoundBuffer8* buffer = nullptr;
    EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), c.result);
    // A refused creation leaves the out pointer null.
    EXPECT_EQ(buffer != nullptr, c.result == DS_OK);
    if (buffer) buffer->Release();
  }
  // A 3-D algorithm cannot be had; the buffer is made without it, and says so.
  const WAVEFORMATEX format = Pcm(1, 22050, 16);
  DSBUFFERDESC description;
  description.dwFlags = kControls;
  description.dwBufferBytes = 64;
  description.lpwfxFormat = &format;
  description.guid3DAlgorithm = IID_IDirectSound8;
  IDirectSoundBuffer8* buffer = nullptr;
  EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), DS_NO_VIRTUALIZATION);
  ASSERT_NE(buffer, nullptr);
  buffer->Release();
}

TEST_F(MixerTest, ALostBufferRefusesToPlayUntilRestoredAndComesBackSilent) {
  const WAVEFORMATEX format = Pcm(1, 22050, 8);
  IDirectSoundBuffer8* buffer = MakeBuffer(format, test::Pattern(100));
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // With 2, the next two Restore calls fail and the third succeeds, as the calls below trace.
  ASSERT_EQ(LoseBufferForTesting(buffer, 2), DS_OK);
  // A lost buffer reports only BUFFERLOST; its playing and looping flags are gone.
  EXPECT_EQ(Status(buffer), DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
  void* part1 = nullptr;
  DWORD bytes1 = 0;
  EXPECT_EQ(buffer->Lock(0, 10, &part1, &bytes1, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Restore(), DS_OK);
  EXPECT_EQ(Status(buffer), 0u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // The 100 frames are the whole buffer, so the silence shows that the pattern written earlier was
  // not kept.
  EXPECT_TRUE(Silent(Render(100), 0, 100, 0));
}

TEST_F(MixerTest, ThePrimaryBufferTakesOnlyPcmFormatsAndNeedsThePriorityLevel) {
  DSBUFFERDESC description;
  description.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer8* primary = nullptr;
  ASSERT_EQ(m_device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
  WAVEFORMATEX format;
  DWORD written = 0;
  ASSERT_EQ(primary->GetFormat(&format, sizeof format, &written), DS_OK);
  // The fixture's SetOutputRate left the primary at 22050 Hz stereo.
  EXPECT_EQ(format.nSamplesPerSec, 22050u);
  EXPECT_EQ(format.nChannels, 2);
  WAVEFORMATEX bad = Pcm(2, 22050, 16);
  // Any tag other than PCM is refused.
  bad.wFormatTag = 3;
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  void* part = nullptr;
  DWORD bytes = 0;
  // The primary cannot be locked even at priority level.
  EXPECT_EQ(primary->Lock(0, 4, &part, &bytes, nullptr, nullptr, 0), DSERR_PRIOLEVELNEEDED);
  IDirectSoundBuffer8* duplicate = nullptr;
  EXPECT_EQ(m_device->DuplicateSoundBuffer(primary, &duplicate), DSERR_INVALIDCALL);
  primary->Release();

  // At the normal level the primary can still be made, but its format cannot be changed, so the
  // output rate stays 22050.
  ASSERT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
  ASSERT_EQ(m_device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
  const WAVEFORMATEX good = Pcm(2, 44100, 16);
  EXPECT_EQ(primary->SetFormat(&good), DSERR_PRIOLEVELNEEDED);
  primary->Release();
  EXPECT_EQ(m_mixer->OutputRate(), 22050u);
}

// A plain test without the fixture, so it creates and releases its own device.
TEST(DirectSoundCreate, AnInjectedFailureMakesNoDevice) {
  SetPullModeForTesting(true);
  SetCreateResultForTesting(DSERR_NODRIVER);
  // The pointer is non-null beforehand so that the failed call can be seen writing null into it.
  IDirectSound8* device = reinterpret_cast<IDirectSound8*>(1);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  // Resetting the injected result lets the next creation succeed.
  SetCreateResultForTesting(DS_OK);
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  // Release returns 0, so the test held the only reference.
  EXPECT_EQ(device->Release(), 0u);
  // This device GUID is refused with DSERR_NODRIVER.
  const plat::win::GUID other{1, 2, 3, {}};
  EXPECT_EQ(DirectSoundCreate8(&other, &device, nullptr), DSERR_NODRIVER);
}
