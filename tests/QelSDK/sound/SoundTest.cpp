// One sound through the pull-mode mixer: ids, events, lengths and positions, settings, replays and
// streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DatabaseManager.h"
#include "sound/CSound.h"
#include "sound/Sound.h"
#include "sound/SoundEvents.h"
#include "sound/WinSoundManager.h"
#include "support/SoundEventLog.h"
#include "support/SoundStage.h"

namespace {

using plat::dsound::DWORD;
using plat::dsound::IDirectSoundBuffer8;
using plat::dsound::LONG;
using Qel::EventId::SoundFinished;
using Qel::EventId::SoundLoaded;
using Qel::EventId::SoundLooped;
using Qel::EventId::SoundStarted;
using SoundPtr = std::shared_ptr<Qel::Sound>;

// Fixture for one sound at a time: each test gets its own stage to add waves to and run output on,
// and a log of the events the sounds raise. The helpers read back what the sound's first buffer
// holds.
class OneSound : public testing::Test {
protected:
  // The id is set only when one is given; an empty id keeps the one the sound was made with, such
  // as "snd 1" in the first test.
  SoundPtr Make(const std::string& file, bool streamed = false, const std::string& id = "") {
    auto sound = std::make_shared<Qel::Sound>(file, streamed, -1);
    if (!id.empty()) sound->SetId(id);
    return sound;
  }
  // Goes through the manager's PlaySound, unlike the restart tests, which call the sound's own
  // Play directly.
  bool Play(const SoundPtr& sound, bool restart = true) {
    return Qel::WinSoundManager::Instance()->PlaySound(sound, restart);
  }
  // Every helper below reads buffer 0 of the sound's buffer object, so it needs a loaded sound. An
  // unloaded one has no buffer object, as the test without a device shows.
  static IDirectSoundBuffer8* Buffer(const SoundPtr& sound) { return sound->GetBufferObject()->GetBuffer(0); }
  static LONG BufferVolume(const SoundPtr& sound) {
    // Starts at 1, above the highest buffer volume of 0, so a call that writes nothing does not
    // pass for full volume.
    LONG volume = 1;
    Buffer(sound)->GetVolume(&volume);
    return volume;
  }
  static DWORD BufferFrequency(const SoundPtr& sound) {
    DWORD frequency = 0;
    Buffer(sound)->GetFrequency(&frequency);
    return frequency;
  }
  static DWORD PlayCursor(const SoundPtr& sound) {
    DWORD play = 0;
    DWORD write = 0;
    Buffer(sound)->GetCurrentPosition(&play, &write);
    return play;
  }
  // Output time until the sound stops, in steps of 10 ms with an update after each.
  uint32_t RunUntilStopped(const SoundPtr& sound, uint32_t limitMs) {
    // The result is a multiple of 10. It is 0 when the sound is not playing at the start, and it
    // equals limitMs when the sound plays past the limit: a limit of 1000 with the sound still
    // playing returns 1000.
    uint32_t ms = 0;
    while (sound->IsPlaying() && ms < limitMs) {
      stage.Run(10);
      ms += 10;
    }
    return ms;
  }

  // Run takes milliseconds of output and Render takes a frame count from FramesOf. AddWave puts a
  // named wave where Make finds it by that name.
  test::SoundStage stage;
  // entries holds (event, id) pairs in the order raised; Of gives the ids of one event kind, in
  // order.
  test::SoundEventLog log;
};

// Sets only channels, rate and bits; the other fields of the format keep their defaults.
test::WaveFormat Format(uint32_t channels, uint32_t rate, uint32_t bits) {
  test::WaveFormat format;
  format.channels = channels;
  format.rate = rate;
  format.bits = bits;
  return format;
}

}  // namespace

// The number after "snd" counts every sound made, a failed load included. So the missing wave
// takes "snd 2", and the next name the manager makes is "snd 3".
TEST_F(OneSound, TheFirstSoundOfTheProcessIsSndOne) {
  stage.AddWave("tone", test::Tone(100));
  EXPECT_EQ(Make("tone")->GetId(), "snd 1");
  EXPECT_EQ(Make("missing")->GetId(), "snd 2");
  EXPECT_EQ(Qel::WinSoundManager::Instance()->MakeSoundName(), "snd 3");
}

TEST_F(OneSound, AOneShotTellsOfItsLoadItsStartAndItsEnd) {
  stage.AddWave("tone", test::Tone(100));
  SoundPtr sound = Make("tone");
  EXPECT_TRUE(sound->IsLoaded());
  // SoundLoaded is raised before SetId, so it carries the first id, while the later events carry
  // "bell".
  const std::string firstId = sound->GetId();
  sound->SetId("bell");
  ASSERT_TRUE(Play(sound));
  EXPECT_EQ(RunUntilStopped(sound, 1000), 110u);  // stopped in the step that mixes its end
  // One more step of output runs before the log is compared against all three events.
  stage.Run(10);
  const std::vector<test::SoundEventEntry> expected = {
      {SoundLoaded, firstId}, {SoundStarted, "bell"}, {SoundFinished, "bell"}};
  EXPECT_EQ(log.entries, expected);
}

TEST_F(OneSound, ALoopingSoundTellsOfEachPassOverItsStartButNotOfTheFirst) {
  stage.AddWave("loop", test::Tone(100));
  SoundPtr sound = Make("loop", false, "loop");
  sound->SetLooping(true);
  log.entries.clear();
  ASSERT_TRUE(Play(sound));
  // At 50 ms the first pass is still running, so there is no loop event yet.
  stage.Run(50);
  EXPECT_TRUE(log.Of(SoundLooped).empty());
  // By 350 ms the 100 ms tone has passed its start at 100, 200 and 300 ms, which gives three
  // events.
  stage.Run(300);
  EXPECT_EQ(log.Of(SoundLooped), (std::vector<std::string>{"loop", "loop", "loop"}));
  EXPECT_TRUE(sound->IsPlaying());
  // Played again, the count of passes starts over.
  ASSERT_TRUE(Play(sound, true));
  // 50 ms after the restart no new pass has begun, so the count from before stays at 3.
  stage.Run(50);
  EXPECT_EQ(log.Of(SoundLooped).size(), 3u);
  // 150 ms after the restart the tone has wrapped once, giving the fourth event.
  stage.Run(100);
  EXPECT_EQ(log.Of(SoundLooped).size(), 4u);
  // Stopping a looping sound raises SoundFinished once, seen after the next step.
  sound->Stop();
  stage.Run(10);
  EXPECT_EQ(log.Of(SoundFinished), std::vector<std::string>{"loop"});
}

// The length and position in milliseconds: exact to the millisecond for any size, where a stepwise
// integer formula moves in whole seconds and bytes x 8000 overflows 32 bits past 512 KiB.
TEST_F(OneSound, LengthsAreExactMillisecondsForAnySize) {
  const struct {
    const char* what;
    test::WaveFormat format;
    uint32_t bytes;
    uint32_t ms;
  } cases[] = {
      {"16-bit stereo, one second", Format(2, 22050, 16), 88200, 1000},
      {"16-bit stereo, half a second", Format(2, 22050, 16), 44100, 500},
      {"16-bit mono, a quarter second", Format(1, 22050, 16), 11024, 249},
      {"8-bit mono at 11025 Hz", Format(1, 11025, 8), 11025 + 110, 1009},
      {"8-bit mono, 600 KiB", Format(1, 22050, 8), 600 * 1024, 27863},
      {"16-bit stereo at 44100 Hz, 4 MiB", Format(2, 44100, 16), 4 * 1024 * 1024, 23777},
  };
  // Each value is bytes x 1000 / bytes per second, rounded down. For example, 11024 bytes of
  // 16-bit mono at 22050 Hz (44100 bytes a second) is 249.97 ms, so 249; 600 KiB of 8-bit mono is
  // 614400 / 22050 = 27863.9, so 27863.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's index in the array gives each wave its own name, so no case reads another's file.
    const std::string name = "wave" + std::to_string(&c - cases);
    stage.AddWave(name, test::Wave(c.format, test::Pattern(c.bytes)));
    SoundPtr sound = Make(name);
    ASSERT_TRUE(sound->IsLoaded());
    EXPECT_EQ(sound->GetLengthMs(), c.ms);
    // A sound not yet played stands at 0 ms.
    EXPECT_EQ(sound->GetPositionMs(), 0u);
  }
}

TEST_F(OneSound, ThePositionFollowsPlayInMilliseconds) {
  stage.AddWave("tone", test::Tone(1000));
  SoundPtr sound = Make("tone");
  ASSERT_TRUE(Play(sound));
  for (const uint32_t ms : {250u, 500u, 750u}) {
    // Each step renders 250 ms of frames, and the position may be off by up to 1 ms.
    stage.Render(test::SoundStage::FramesOf(250));
    SCOPED_TRACE(ms);
    EXPECT_NEAR(static_cast<double>(sound->GetPositionMs()), ms, 1.0);
  }
}

TEST_F(OneSound, VolumeFactorsOutsideZeroToOneNeverRaiseTheSoundAndNeverBreakTheConversion) {
  stage.AddWave("tone", test::Tone(500));
  SoundPtr sound = Make("tone");
  ASSERT_TRUE(Play(sound));
  // A sound just played is at full volume, 0 on the buffer's scale of hundredths of a decibel.
  EXPECT_EQ(BufferVolume(sound), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float factor;
    LONG volume;  // the buffer's volume afterwards
  } steps[] = {
      {0.5f, -5000},    {1.5f, -5000}, {nan, -5000},   {1e30f, -5000}, {inf, -5000},    {0.25f, -7500},
      {-1e30f, -10000}, {1.0f, 0},     {-inf, -10000}, {0.0f, -10000}, {-0.5f, -10000},
  };
  // Factors from 0 to 1 map linearly onto -10000..0, so 0.25 gives -7500 and 0.5 gives -5000.
  // Factors above 1, infinity and NaN leave the volume as it was. Any negative factor, -infinity
  // included, gives -10000.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.factor);
    sound->SetVolume(step.factor);
    EXPECT_EQ(BufferVolume(sound), step.volume);
    // The per-frame settings keep what SetVolume gave.
    stage.Run(10);
    EXPECT_EQ(BufferVolume(sound), step.volume);
  }
}

TEST_F(OneSound, FrequenciesOutsideTheRangeAndPitchesThatGiveThemChangeNothing) {
  stage.AddWave("tone", test::Tone(500));
  SoundPtr sound = Make("tone");
  // The start is the tone's own rate, 22050 Hz.
  EXPECT_EQ(sound->GetFrequency(), 22050u);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    bool pitch;  // SetPitch with the factor, else SetFrequency with the Hz
    double value;
    uint32_t frequency;  // afterwards
  } steps[] = {
      {"99 Hz", false, 99, 22050},
      {"100 Hz", false, 100, 100},
      {"100000 Hz", false, 100000, 100000},
      {"100001 Hz", false, 100001, 100000},
      {"pitch 2", true, 2.0, 44100},
      {"pitch 0.5", true, 0.5, 11025},
      {"pitch 0", true, 0.0, 11025},
      {"pitch below 100 Hz", true, 0.004, 11025},
      {"pitch negative", true, -1.0, 11025},
      {"pitch just above the range", true, 4.6, 11025},
      {"pitch whose product wraps 32 bits into the range", true, 194784.0, 11025},
      {"pitch huge", true, 1e30, 11025},
      {"pitch not a number", true, nan, 11025},
      {"pitch 1", true, 1.0, 22050},
  };
  // Frequencies from 100 to 100000 Hz are kept, and others leave the frequency as it was. A pitch
  // multiplies the wave's own 22050 Hz, not the current frequency: pitch 2 after 100000 Hz gives
  // 44100. It is ignored when the product falls outside the range, as 0.004 (88.2 Hz) and 4.6
  // (101430 Hz) do.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.pitch) {
      sound->SetPitch(static_cast<float>(step.value));
    } else {
      sound->SetFrequency(static_cast<uint32_t>(step.value));
    }
    EXPECT_EQ(sound->GetFrequency(), step.frequency);
    // After each step the sound's value and its buffer's must agree.
    EXPECT_EQ(BufferFrequency(sound), step.frequency);
  }
}

TEST_F(OneSound, PlayWithoutRestartLeavesAPlayingSoundAloneAndRestartRewindsIt) {
  stage.AddWave("tone", test::Tone(1000));
  SoundPtr sound = Make("tone");
  ASSERT_TRUE(Play(sound));
  stage.Run(400);
  // After 400 ms of output the position is at least 390 ms.
  const uint32_t position = sound->GetPositionMs();
  EXPECT_GE(position, 390u);
  // Without restart, a playing sound is left as it is and Play reports false.
  EXPECT_FALSE(sound->Play(false));
  EXPECT_EQ(sound->GetPositionMs(), position);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(sound->Play(true));
  EXPECT_EQ(sound->GetPositionMs(), 0u);
  EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(OneSound, PauseKeepsThePlaceResumeGoesOnAndStopRewindsEvenAPausedSound) {
  stage.AddWave("tone", test::Tone(1000));
  SoundPtr sound = Make("tone");
  // Neither Pause nor Resume does anything on a sound that was never played; both give false.
  EXPECT_FALSE(sound->Pause());
  EXPECT_FALSE(sound->Resume());
  ASSERT_TRUE(Play(sound));
  stage.Run(300);
  ASSERT_TRUE(sound->Pause());
  // A second Pause on a paused sound gives false.
  EXPECT_FALSE(sound->Pause());
  EXPECT_TRUE(sound->IsPaused());
  EXPECT_FALSE(sound->IsPlaying());
  const uint32_t position = sound->GetPositionMs();
  // 300 ms of output while paused leave the position where it was.
  stage.Run(300);
  EXPECT_EQ(sound->GetPositionMs(), position);
  ASSERT_TRUE(sound->Resume());
  EXPECT_TRUE(sound->IsPlaying());
  stage.Run(100);
  // After resuming, 100 ms of output moves the position by 100 ms, give or take 2.
  EXPECT_NEAR(static_cast<double>(sound->GetPositionMs()), position + 100.0, 2.0);

  ASSERT_TRUE(sound->Pause());
  // Stop on a paused sound clears the pause and rewinds the sound, so nothing is left to resume.
  sound->Stop();
  EXPECT_FALSE(sound->IsPaused());
  EXPECT_FALSE(sound->Resume());
  EXPECT_EQ(sound->GetPositionMs(), 0u);
}

// A stream longer than its ring (twelve seconds at 8000 Hz against ten in the ring) is refilled as it
// plays; played again, from a restart or after a stop, it plays the whole wave once more.
TEST_F(OneSound, AReplayedStreamStartsOverWithItsCounts) {
  // 12 s of 8-bit mono at 8000 Hz is 96000 bytes, against 80000 in a ten-second ring.
  stage.AddWave("stream", test::Tone(12000, Format(1, 8000, 8)));
  SoundPtr sound = Make("stream", true);
  ASSERT_TRUE(sound->IsLoaded());
  EXPECT_TRUE(sound->IsStreamed());
  // A streamed sound reports a length of 0 ms.
  EXPECT_EQ(sound->GetLengthMs(), 0u);
  EXPECT_EQ(sound->GetPositionMs(), 0u);

  ASSERT_TRUE(Play(sound));
  // At 6 s the stream is still mid-wave; playing it with restart puts the play cursor back to 0.
  stage.Run(6000);
  EXPECT_TRUE(sound->IsPlaying());
  ASSERT_TRUE(Play(sound, true));
  EXPECT_EQ(PlayCursor(sound), 0u);
  // The replay lasts the whole 12 s, within 100 ms either way, not the 6 s left of the first play.
  const uint32_t afterRestart = RunUntilStopped(sound, 20000);
  EXPECT_GE(afterRestart, 11900u);
  EXPECT_LE(afterRestart, 12100u);

  stage.Run(10);
  ASSERT_TRUE(Play(sound));
  stage.Run(7000);
  // A stop at 7 s, mid-stream, also rewinds the play cursor to 0, and the next play again lasts
  // the full wave.
  sound->Stop();
  EXPECT_EQ(PlayCursor(sound), 0u);
  ASSERT_TRUE(Play(sound));
  const uint32_t afterStop = RunUntilStopped(sound, 20000);
  EXPECT_GE(afterStop, 11900u);
  EXPECT_LE(afterStop, 12100u);
}

TEST_F(OneSound, ALoopingStreamPlaysOn) {
  // A 3 s stream looping for 10 s wraps past its end three times and raises no SoundFinished.
  stage.AddWave("stream", test::Tone(3000, Format(1, 8000, 8)));
  SoundPtr sound = Make("stream", true);
  sound->SetLooping(true);
  ASSERT_TRUE(Play(sound));
  stage.Run(10000);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(log.Of(SoundFinished).empty());
}

TEST(SoundWithoutDevice, StaysUnloadedAndDoesNotPlayAndTheTraceSaysWhyOnce) {
  setenv("PILO_TRACE", "1", 1);  // for this case only
  // With false the stage has no sound device, so every load below fails.
  test::SoundStage stage(false);
  stage.AddWave("tone", test::Tone(100));
  // Only the two constructions are captured, so the trace holds just their lines.
  testing::internal::CaptureStderr();
  auto sound = std::make_shared<Qel::Sound>("tone", false, -1);
  auto stream = std::make_shared<Qel::Sound>("tone", true, -1);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sound->IsLoaded());
  EXPECT_FALSE(stream->IsLoaded());
  // An unloaded sound has no buffer object, so the fixture's buffer helpers cannot be used on it.
  EXPECT_EQ(sound->GetBufferObject(), nullptr);
  EXPECT_FALSE(Qel::WinSoundManager::Instance()->PlaySound(sound, true));
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_EQ(sound->GetLengthMs(), 0u);
  // Why comes once, before the first sound's fixed line, not before every one.
  const std::string fixed = "Sound::Load - ERROR: sound failed to load, probably a bad filename (tone)\n";
  EXPECT_EQ(trace,
            "ERROR: WinSoundManager: there is no sound device, so no sound can be loaded (told for the first "
            "sound only)\n" +
                fixed + fixed);
}

// A wave that is there but cannot be played says why on the line before the fixed one, whether it is
// loaded whole or streamed.
TEST(SoundWithALyingWave, SaysWhyBeforeTheFixedLine) {
  setenv("PILO_TRACE", "1", 1);  // for this case only
  test::SoundStage stage;
  // The fmt chunk is cut to its first 12 bytes, below the 16 a PCM format needs, so the file is
  // found but refused.
  stage.AddWave("liar", test::Riff("WAVE", test::Chunk("fmt ", test::FmtRecord({}).substr(0, 12)) +
                                               test::Chunk("data", test::Pattern(100))));
  // Each pass makes a new sound of the same file, once whole and once streamed, and both give the
  // same two lines.
  for (const bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "whole");
    testing::internal::CaptureStderr();
    auto sound = std::make_shared<Qel::Sound>("liar", streamed, -1);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound->IsLoaded());
    // The reason line names the full path in the stage's folder with the .wav extension, while the
    // fixed line has only the name.
    const std::string path = (stage.Folder() / "liar.wav").string();
    EXPECT_EQ(trace,
              "ERROR: CWaveStream: " + path +
                  " cannot be played: the \"fmt \" chunk holds 12 bytes, fewer than the 16 of a PCM format\n"
                  "Sound::Load - ERROR: sound failed to load, probably a bad filename (liar)\n");
  }
}

// Without the language folder in any data folder, every wave kept in that language is absent alike
// and start-up names the folder once: of the waves simply absent only the first says its fixed line.
// A wave that is there but unusable still says why and its line each time, and with the folder there
// every absent wave says its line.
TEST(SoundWithoutTheLanguageFolder, TellsOnlyTheFirstAbsentWave) {
  setenv("PILO_TRACE", "1", 1);  // for this case only
  const std::string fixed = "Sound::Load - ERROR: sound failed to load, probably a bad filename (";
  const std::string lying = test::Riff("WAVE", test::Chunk("fmt ", test::FmtRecord({}).substr(0, 12)) +
                                                   test::Chunk("data", test::Pattern(100)));
  for (const bool languageThere : {false, true}) {
    SCOPED_TRACE(languageThere ? "the language folder there" : "no language folder");
    // Each pass has its own data folder: "universal" is always there, and "fra_fra" only in the
    // second pass.
    test::TempDir data;
    std::filesystem::create_directories(data.Path() / "universal");
    if (languageThere) std::filesystem::create_directories(data.Path() / "fra_fra");
    // Init must succeed even without the language folder; IsLanguageFolderMissing then tells which
    // pass this is.
    ASSERT_TRUE(Qel::DatabaseManager::GetInstance()->Init("", test::WindowsPathOf(data.Path()), "fra_fra"));
    EXPECT_EQ(Qel::DatabaseManager::IsLanguageFolderMissing(), !languageThere);
    test::SoundStage stage;
    stage.AddWave("liar", lying);
    testing::internal::CaptureStderr();
    std::vector<std::shared_ptr<Qel::Sound>> sounds;
    // Indexes 0, 2 and 4 are streamed and the rest are whole. So "0010" and "0070" are streamed,
    // "0090" and the first "liar" are whole, and the second "liar" is streamed.
    for (const char* name : {"0010", "liar", "0070", "0090", "liar"}) {
      sounds.push_back(std::make_shared<Qel::Sound>(name, sounds.size() % 2 == 0, -1));
    }
    const std::string trace = testing::internal::GetCapturedStderr();
    // Counts every place the text occurs, searching on from one byte past the start of each match.
    const auto count = [&trace](const std::string& text) {
      size_t n = 0;
      for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(fixed + "0010)\n"), 1u) << trace;
    // Without the folder only the first absent wave, "0010", is told; with it, all three absent
    // waves are.
    EXPECT_EQ(count(fixed + "0070)\n") + count(fixed + "0090)\n"), languageThere ? 2u : 0u) << trace;
    EXPECT_EQ(count(fixed + "liar)\n"), 2u) << trace;
    // Both liar sounds give their reason line, with or without the folder.
    EXPECT_EQ(count("cannot be played"), 2u) << trace;
    // Destroyed at the end of each pass, so the next Init starts from no manager.
    Qel::DatabaseManager::DestroyInstance();
  }
  EXPECT_FALSE(Qel::DatabaseManager::IsLanguageFolderMissing());  // no manager, none made
}

TEST(SoundManagerInstance, InitializesOnceAndShutdownMakesANewOne) {
  // The first Instance here has no device until Initialize.
  plat::dsound::SetPullModeForTesting(true);
  Qel::WinSoundManager* manager = Qel::WinSoundManager::Instance();
  EXPECT_EQ(manager->GetDirectSound(), nullptr);
  EXPECT_EQ(manager->Initialize(test::SoundStage::Window()), 0);
  plat::dsound::IDirectSound8* device = manager->GetDirectSound();
  EXPECT_NE(device, nullptr);
  // A second Initialize returns 0 and keeps the same device object.
  EXPECT_EQ(manager->Initialize(test::SoundStage::Window()), 0);
  EXPECT_EQ(manager->GetDirectSound(), device);
  // Shutdown removes the instance, so the next Instance call builds a new manager.
  manager->Shutdown();
  EXPECT_FALSE(Qel::WinSoundManager::Exists());

  // A device that fails is reported, and so is every later call.
  plat::dsound::SetCreateResultForTesting(plat::dsound::DSERR_NODRIVER);
  manager = Qel::WinSoundManager::Instance();
  // With device creation set to fail, Initialize gives 1 on the first and on every later call and
  // leaves no device.
  EXPECT_EQ(manager->Initialize(test::SoundStage::Window()), 1);
  EXPECT_EQ(manager->Initialize(test::SoundStage::Window()), 1);
  EXPECT_EQ(manager->GetDirectSound(), nullptr);
  // Creation and pull mode are put back around the shutdown of the failed manager.
  plat::dsound::SetCreateResultForTesting(plat::dsound::DS_OK);
  manager->Shutdown();
  plat::dsound::SetPullModeForTesting(false);
}
