// Sounds of one wave, which share one copy of its data while any of them lives and still play apart,
// and waves that no database has, which are sought once while the databases stay as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "sound/CSound.h"
#include "sound/Sound.h"
#include "sound/SoundEvents.h"
#include "sound/WinSoundManager.h"
#include "support/SoundEventLog.h"
#include "support/SoundStage.h"
#include "support/TempDir.h"
#include "support/WatchedTree.h"

namespace {

using plat::dsound::DWORD;
using plat::dsound::IDirectSoundBuffer8;
using plat::dsound::LONG;
using SoundPtr = std::shared_ptr<Qel::Sound>;

SoundPtr Make(const std::string& name, bool streamed = false) {
  return std::make_shared<Qel::Sound>(name, streamed, -1);
}

IDirectSoundBuffer8* Buffer(const SoundPtr& sound) {
  return sound->GetBufferObject()->GetBuffer(0);
}

// The first bytes of the sound's buffer, as the mixer would play them.
std::string Head(const SoundPtr& sound, DWORD bytes) {
  void* part = nullptr;
  DWORD locked = 0;
  EXPECT_EQ(Buffer(sound)->Lock(0, bytes, &part, &locked, nullptr, nullptr, 0), plat::dsound::DS_OK);
  std::string head(static_cast<const char*>(part), locked);
  Buffer(sound)->Unlock(part, 0, nullptr, 0);
  return head;
}

void WriteHead(const SoundPtr& sound, const std::string& bytes) {
  void* part = nullptr;
  DWORD locked = 0;
  ASSERT_EQ(Buffer(sound)->Lock(0, static_cast<DWORD>(bytes.size()), &part, &locked, nullptr, nullptr, 0),
            plat::dsound::DS_OK);
  std::memcpy(part, bytes.data(), bytes.size());
  ASSERT_EQ(Buffer(sound)->Unlock(part, locked, nullptr, 0), plat::dsound::DS_OK);
}

DWORD PlayCursor(const SoundPtr& sound) {
  DWORD play = 0;
  Buffer(sound)->GetCurrentPosition(&play, nullptr);
  return play;
}

LONG Volume(const SoundPtr& sound) {
  LONG volume = 1;
  Buffer(sound)->GetVolume(&volume);
  return volume;
}

}  // namespace

// Many sounds of one wave hold one copy of its bytes (a byte written through one buffer is in every
// other), yet each plays from its own cursor at its own volume and ends on its own.
TEST(WaveSharing, SoundsOfOneWaveShareItsBytesAndPlayApart) {
  test::SoundStage stage;
  test::SoundEventLog log;
  stage.AddWave("bell", test::Tone(200));
  std::vector<SoundPtr> sounds;
  for (int i = 0; i < 64; ++i) {
    sounds.push_back(Make("bell"));
    ASSERT_TRUE(sounds.back()->IsLoaded());
  }
  EXPECT_NE(Buffer(sounds[0]), Buffer(sounds[1]));
  WriteHead(sounds[5], "shared");
  for (const SoundPtr& sound : sounds) EXPECT_EQ(Head(sound, 6), "shared");

  SoundPtr first = sounds[0];
  SoundPtr second = sounds[1];
  first->SetId("first");
  second->SetId("second");
  ASSERT_TRUE(Qel::WinSoundManager::Instance()->PlaySound(first, false));
  stage.Render(test::SoundStage::FramesOf(100));
  ASSERT_TRUE(Qel::WinSoundManager::Instance()->PlaySound(second, false));
  stage.Render(test::SoundStage::FramesOf(50));
  EXPECT_EQ(PlayCursor(first) - PlayCursor(second), 2 * test::SoundStage::FramesOf(100));
  second->SetVolume(0.5f);
  EXPECT_EQ(Volume(second), -5000);
  EXPECT_EQ(Volume(first), 0);
  EXPECT_EQ(Volume(sounds[2]), 0);
  stage.Run(60);
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
  stage.Run(100);
  EXPECT_EQ(log.Of(Qel::EventId::SoundFinished), (std::vector<std::string>{"first", "second"}));
}

// The file is read when no sound of it lives: a sound made while another of the wave lives shares
// what that one read, even with the file rewritten since; once the last has gone, or once the
// databases changed, the next sound reads the file as it now stands.
TEST(WaveSharing, AWaveIsReadAgainOnlyAfterItsLastSoundOrAChangeOfDatabases) {
  test::SoundStage stage;
  const auto wave = [](char fill) { return test::Wave({}, std::string(4000, fill)); };
  // Written in place: the folder is not listed again, and the databases stay as they are.
  const auto rewrite = [&](char fill) { test::WriteFile(stage.Folder() / "bell.wav", wave(fill)); };
  stage.AddWave("bell", wave('a'));
  SoundPtr first = Make("bell");
  rewrite('b');
  SoundPtr second = Make("bell");
  EXPECT_EQ(Head(first, 4), "aaaa");
  EXPECT_EQ(Head(second, 4), "aaaa");
  first.reset();
  SoundPtr third = Make("bell");
  EXPECT_EQ(Head(third, 4), "aaaa");  // the second still holds the wave
  second.reset();
  third.reset();
  SoundPtr fourth = Make("bell");
  EXPECT_EQ(Head(fourth, 4), "bbbb");

  rewrite('c');
  stage.AddWave("other", test::Tone(10));  // the database is listed again
  SoundPtr fifth = Make("bell");
  EXPECT_EQ(Head(fifth, 4), "cccc");
  EXPECT_EQ(Head(fourth, 4), "bbbb");
}

// A wave no database has is sought in the folders once, and its line is written once, however many
// sounds name it, loaded whole or streamed; after the databases change it is sought again, and found
// when it has come.
TEST(WaveSharing, AnAbsentWaveIsSoughtAndToldOnceUntilTheDatabasesChange) {
  setenv("PILO_TRACE", "1", 1);  // for this case only
  test::SoundStage stage;
  test::TempDir empty;
  auto watched = std::make_shared<test::WatchedTree>(empty.Path());
  Qel::ResourceManager::GetInstance()->AddResourceFile(watched, 1);
  const std::string line = "Sound::Load - ERROR: sound failed to load, probably a bad filename (gone)\n";

  testing::internal::CaptureStderr();
  std::vector<SoundPtr> sounds;
  for (int i = 0; i < 8; ++i) sounds.push_back(Make("gone", i % 4 == 3));
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(watched->Sought("gone", Qel::kTypeWave), 1);
  EXPECT_EQ(trace, line);
  for (const SoundPtr& sound : sounds) EXPECT_FALSE(sound->IsLoaded());

  testing::internal::CaptureStderr();
  stage.AddFile("unrelated.txt", "text");  // the databases change
  EXPECT_FALSE(Make("gone")->IsLoaded());
  EXPECT_FALSE(Make("gone")->IsLoaded());
  trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(watched->Sought("gone", Qel::kTypeWave), 2);
  EXPECT_EQ(trace, line);

  stage.AddWave("gone", test::Tone(10));
  EXPECT_TRUE(Make("gone")->IsLoaded());
  EXPECT_TRUE(Make("gone", true)->IsLoaded());
}
