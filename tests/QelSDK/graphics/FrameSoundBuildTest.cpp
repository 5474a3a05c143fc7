// The sounds of a sprite's frames when the sprite is built many times, as a screen builds one sprite for
// each of its objects: one copy of each wave for all the builds, each build's sound played apart, and
// a sound no database has sought once for all frames and builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "SpriteFileTestSupport.h"
#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "graphics/animations/Animation.h"
#include "graphics/animations/FrameSoundEvent.h"
#include "graphics/animations/FrameTrack.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/Sprite.h"
#include "sound/CSound.h"
#include "sound/Sound.h"
#include "support/SoundStage.h"
#include "support/TempDir.h"
#include "support/WatchedTree.h"

namespace {

using plat::dsound::DWORD;
using plat::dsound::IDirectSoundBuffer8;

class FrameSoundBuilds : public spritetest::SpriteFileFixture {
protected:
  std::shared_ptr<Qel::Sprite> Build(const std::string& bytes) {
    auto stream = spritetest::StreamOver(bytes);
    return Qel::LoadSpriteFromStream(*stream, &device, 0, &clock, true, nullptr, "sprite stream");
  }

  // The sound events of the first animation's frames, in order.
  static std::vector<Qel::FrameSoundEvent*> SoundEventsOf(Qel::Sprite& sprite) {
    std::vector<Qel::FrameSoundEvent*> events;
    auto* track = dynamic_cast<Qel::FrameTrack*>(sprite.GetAnimation(0)->FindTrack(0));
    for (int frame = 0; track && frame < track->GetFrameCount(); ++frame) {
      for (const auto& event : track->GetFrame(frame).m_events) {
        if (auto* sound = dynamic_cast<Qel::FrameSoundEvent*>(event.get())) events.push_back(sound);
      }
    }
    return events;
  }

  // One image, and a frame showing it for each sound name.
  static std::string SpriteSounding(const std::vector<std::string>& names) {
    fixture::SpriteFile file;
    file.m_images = {fixture::SpriteFileImage::Solid(4, 4, spritetest::kRed)};
    fixture::SpriteFileAnimation animation;
    for (const std::string& name : names) {
      fixture::SpriteFileFrame frame;
      frame.m_image = 1;
      frame.m_sound = name;
      animation.m_frames.push_back(frame);
    }
    file.m_animations = {animation};
    return fixture::WriteSpriteFile(file);
  }

  test::SoundStage stage;
  animtest::TestClock clock;
};

IDirectSoundBuffer8* BufferOf(const Qel::FrameSoundEvent& event) {
  return event.GetSound()->GetBufferObject()->GetBuffer(0);
}

std::string Head(IDirectSoundBuffer8* buffer, DWORD bytes) {
  void* part = nullptr;
  DWORD locked = 0;
  EXPECT_EQ(buffer->Lock(0, bytes, &part, &locked, nullptr, nullptr, 0), plat::dsound::DS_OK);
  std::string head(static_cast<const char*>(part), locked);
  buffer->Unlock(part, 0, nullptr, 0);
  return head;
}

DWORD PlayCursor(IDirectSoundBuffer8* buffer) {
  DWORD play = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  return play;
}

}  // namespace

// Every build has a sound of its own, and all of them together hold the wave's bytes once: a byte
// written through one build's buffer is in every other's. Each build's frame still sounds from its
// own start when it is reached.
TEST_F(FrameSoundBuilds, ManyBuildsHoldOneCopyOfTheWaveAndSoundApart) {
  stage.AddWave("bell", test::Tone(300));
  const std::string bytes = SpriteSounding({"bell"});
  std::vector<std::shared_ptr<Qel::Sprite>> builds;
  std::vector<Qel::FrameSoundEvent*> events;
  for (int i = 0; i < 64; ++i) {
    builds.push_back(Build(bytes));
    ASSERT_NE(builds.back(), nullptr);
    const auto built = SoundEventsOf(*builds.back());
    ASSERT_EQ(built.size(), 1u);
    ASSERT_TRUE(built[0]->GetSound()->IsLoaded());
    events.push_back(built[0]);
  }
  EXPECT_NE(events[0]->GetSound(), events[1]->GetSound());
  EXPECT_NE(BufferOf(*events[0]), BufferOf(*events[1]));

  void* part = nullptr;
  DWORD locked = 0;
  ASSERT_EQ(BufferOf(*events[9])->Lock(0, 4, &part, &locked, nullptr, nullptr, 0), plat::dsound::DS_OK);
  std::memcpy(part, "mark", 4);
  ASSERT_EQ(BufferOf(*events[9])->Unlock(part, locked, nullptr, 0), plat::dsound::DS_OK);
  for (const Qel::FrameSoundEvent* event : events) EXPECT_EQ(Head(BufferOf(*event), 4), "mark");

  events[0]->Fire(0, 100, 0);
  stage.Render(test::SoundStage::FramesOf(100));
  events[1]->Fire(0, 100, 0);
  stage.Render(test::SoundStage::FramesOf(50));
  EXPECT_TRUE(events[0]->GetSound()->IsPlaying());
  EXPECT_TRUE(events[1]->GetSound()->IsPlaying());
  EXPECT_FALSE(events[2]->GetSound()->IsPlaying());
  EXPECT_EQ(PlayCursor(BufferOf(*events[0])) - PlayCursor(BufferOf(*events[1])),
            2 * test::SoundStage::FramesOf(100));
}

// Frames naming sounds that no database has: each name is sought in the folders once, and its line is
// written once, for all its frames in all the builds.
TEST_F(FrameSoundBuilds, AnAbsentSoundIsSoughtAndToldOnceForAllFramesAndBuilds) {
  setenv("PILO_TRACE", "1", 1);  // for this case only
  test::TempDir empty;
  auto watched = std::make_shared<test::WatchedTree>(empty.Path());
  Qel::ResourceManager::GetInstance()->AddResourceFile(watched, 1);
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "gone%03d", i);
    names.push_back(name);
  }
  const std::string bytes = SpriteSounding(names);

  testing::internal::CaptureStderr();
  std::vector<std::shared_ptr<Qel::Sprite>> builds;
  for (int i = 0; i < 16; ++i) {
    builds.push_back(Build(bytes));
    ASSERT_NE(builds.back(), nullptr);
  }
  const std::string trace = testing::internal::GetCapturedStderr();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(watched->Sought(name, Qel::kTypeWave), 1);
    const std::string line =
        "Sound::Load - ERROR: sound failed to load, probably a bad filename (" + name + ")\n";
    size_t told = 0;
    for (size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1)) ++told;
    EXPECT_EQ(told, 1u);
  }
  const auto events = SoundEventsOf(*builds.back());
  ASSERT_EQ(events.size(), names.size());
  for (const Qel::FrameSoundEvent* event : events) EXPECT_FALSE(event->GetSound()->IsLoaded());
}
