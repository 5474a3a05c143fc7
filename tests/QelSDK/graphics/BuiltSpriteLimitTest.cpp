// The limit of what all built sprites hold together: builds past it are refused before anything of
// them is made, in words that name the sprite, what it was built for and the limit, and the room comes
// back as built sprites go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "SpriteFileTestSupport.h"
#include "core/ByteAccount.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteBuildSite.h"
#include "graphics/sprites/SpriteBuilder.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/sprites/SpriteLoader.h"

namespace {

// One animation of this many frames, each showing the one image of 1 x 1.
std::string FramesFile(int frames) {
  fixture::SpriteFile file;
  file.m_images = {fixture::SpriteFileImage::Solid(1, 1, spritetest::kRed)};
  fixture::SpriteFileAnimation animation;
  animation.m_frames.resize(static_cast<size_t>(frames));
  file.m_animations = {animation};
  return fixture::WriteSpriteFile(file);
}

// The loader's words for a sprite of the memory database, which has no path: where it was found is the
// file's name alone.
std::string Named(const char* name) {
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08X", Qel::NameHash(name));
  return std::string("sprite '") + name + "' (" + hash + ") in " + name + ".qela";
}

class BuiltSpriteLimit : public spritetest::SpriteFileFixture {
protected:
  void SetUp() override {
    SpriteFileFixture::SetUp();
    setenv("PILO_TRACE", "1", 1);
    m_before = Built().GetHeld();
  }

  void TearDown() override {
    Built().SetLimitForTesting(0);
    unsetenv("PILO_TRACE");
    SpriteFileFixture::TearDown();
  }

  static Qel::ByteAccount& Built() { return Qel::BuiltSpriteAccount(); }

  std::shared_ptr<Qel::Sprite> Load(const char* name) {
    return loader.LoadSprite(Qel::NameHash(name), &device, 0, &clock, true, false, nullptr, nullptr, name);
  }

  // What built sprites hold now beyond what they held before the test.
  uint64_t Held() const { return Built().GetHeld() - m_before; }

  animtest::TestClock clock;
  Qel::SpriteLoader loader;
  uint64_t m_before = 0;
};

}  // namespace

// Each build is charged the same, kept by its sprite until it goes. Room for three: the fourth is
// refused, with nothing built or charged, in words that name the sprite, the limit and what it would
// hold; once one goes a build fits again, and once all go the account is back where it was.
TEST_F(BuiltSpriteLimit, BuildsPastTheLimitAreRefusedUntilBuiltSpritesGo) {
  database->Put("Frames", FramesFile(300));
  std::vector<std::shared_ptr<Qel::Sprite>> built{Load("Frames")};
  ASSERT_NE(built.front(), nullptr);
  const uint64_t charge = built.front()->GetChargedBytes();
  // The frames' records alone take more than 300 x 52 bytes.
  EXPECT_GT(charge, 300u * 52u);
  EXPECT_EQ(Held(), charge);
  const uint64_t limit = m_before + 3 * charge + charge / 2;
  Built().SetLimitForTesting(limit);
  for (int i = 0; i < 2; ++i) built.push_back(Load("Frames"));
  EXPECT_EQ(Held(), 3 * charge);

  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("Frames"), nullptr);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Held(), 3 * charge);
  const std::string words = "ERROR: " + Named("Frames") +
                            " refused: building it would take the sprites built together past " +
                            std::to_string((limit + 1023) / 1024) + " KiB (its 1 animation, 300 frames and " +
                            "0 frame events take " + std::to_string((charge + 1023) / 1024) + " KiB; " +
                            std::to_string((m_before + 3 * charge + 1023) / 1024) + " KiB are built)\n";
  EXPECT_EQ(trace, words);

  built.pop_back();
  EXPECT_EQ(Held(), 2 * charge);
  built.push_back(Load("Frames"));
  EXPECT_NE(built.back(), nullptr);
  // A sprite given more animations keeps the charges of both builds.
  std::string why;
  Qel::SpriteData data;
  const auto two = spritetest::StreamOver(FramesFile(2));
  Qel::SpriteFileReader reader(*two, &device, false, "sprite 'Two'");
  ASSERT_TRUE(reader.Read(data));
  const uint64_t held = Held();
  EXPECT_EQ(Qel::TryBuildSprite(data, 0, &clock, true, built.front(), nullptr, why), built.front());
  const uint64_t joined = built.front()->GetChargedBytes() - charge;
  EXPECT_GT(joined, 0u);
  EXPECT_EQ(Held(), held + joined);
  built.clear();
  EXPECT_EQ(Held(), 0u);
}

// The words count what a build would make: each animation, frame and frame event (a sound, a trigger
// or a pause), and name the innermost site the build is made for; outside any site they name none.
// The reader of a stream refuses in the same words.
TEST_F(BuiltSpriteLimit, TheWordsCountThePartsAndNameWhatTheBuildIsFor) {
  const std::string sample = fixture::WriteSpriteFile(spritetest::SampleFile(7));
  database->Put("Sample", sample);
  Built().SetLimitForTesting(m_before + 1024);
  const std::string parts =
      " would take the sprites built together past 1 KiB (its 5 animations, 7 frames "
      "and 5 frame events take ";
  const auto refusal = [&](bool fromStream) {
    testing::internal::CaptureStderr();
    const std::shared_ptr<Qel::Sprite> sprite =
        fromStream ? Qel::LoadSpriteFromStream(*spritetest::StreamOver(sample), &device, 0, &clock, true,
                                               nullptr, "sprite 'Sample' in Cursors.qel\\Sample.qela")
                   : Load("Sample");
    EXPECT_EQ(sprite, nullptr);
    return testing::internal::GetCapturedStderr();
  };
  const std::string loaded = "ERROR: " + Named("Sample") + " refused: building it";
  const std::string streamed = "ERROR: sprite 'Sample' in Cursors.qel\\Sample.qela refused: building it";
  // The trace's start, as long as the words it should start with.
  const auto starts = [](const std::string& trace, const std::string& words) {
    return trace.substr(0, words.size());
  };
  EXPECT_EQ(starts(refusal(false), loaded + parts), loaded + parts);
  {
    const Qel::SpriteBuildSite outer([] { return std::string("object file Rooms.qel\\Hall.txt"); });
    const std::string hall = " for object file Rooms.qel\\Hall.txt" + parts;
    EXPECT_EQ(starts(refusal(false), loaded + hall), loaded + hall);
    {
      const Qel::SpriteBuildSite inner([] { return std::string("object file Rooms.qel\\Door.txt"); });
      const std::string door = " for object file Rooms.qel\\Door.txt" + parts;
      EXPECT_EQ(starts(refusal(false), loaded + door), loaded + door);
      EXPECT_EQ(starts(refusal(true), streamed + door), streamed + door);
    }
    EXPECT_EQ(starts(refusal(true), streamed + hall), streamed + hall);
  }
  EXPECT_EQ(starts(refusal(true), streamed + parts), streamed + parts);
  EXPECT_EQ(Held(), 0u);
}
