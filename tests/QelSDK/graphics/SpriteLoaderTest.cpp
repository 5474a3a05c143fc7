// The sprite loader: each file parsed once while a sprite of it lives, the cache pruned at the next tick
// once none does, and the sprite and data it hands back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "SpriteFileTestSupport.h"
#include "core/Periodical.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "core/WinFileSpec.h"
#include "graphics/animations/Animation.h"
#include "graphics/animations/FrameTrack.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteLoader.h"
#include "graphics/surfaces/CompressedSurface.h"
#include "support/ArchiveContent.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

using spritetest::SampleFile;

namespace {

class SpriteLoading : public spritetest::SpriteFileFixture {
protected:
  void SetUp() override {
    SpriteFileFixture::SetUp();
    database->Put("walker", fixture::WriteSpriteFile(SampleFile(7)));
    loader.Start();
  }

  std::shared_ptr<Qel::Sprite> Load(const char* name, bool keepCompressed = false,
                                    std::shared_ptr<Qel::Sprite> into = nullptr,
                                    Qel::SpriteData* data = nullptr) {
    return loader.LoadSprite(Qel::NameHash(name), &device, 0, &clock, true, keepCompressed, std::move(into),
                             data);
  }

  static Qel::DrawingSurface* FirstImageOf(Qel::Sprite& sprite) {
    auto* track = dynamic_cast<Qel::FrameTrack*>(sprite.GetAnimation(0)->FindTrack(0));
    return track ? track->GetFrame(0).m_image.get() : nullptr;
  }

  animtest::TestClock clock;
  Qel::SpriteLoader loader;
};

}  // namespace

TEST_F(SpriteLoading, ANameLoadedTwiceWhileASpriteLivesIsReadOnce) {
  auto first = Load("walker");
  auto second = Load("walker");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(database->Opens("walker"), 1);
  // Each sprite has animations of its own over the same images.
  EXPECT_NE(first, second);
  EXPECT_NE(first->GetAnimation(0), second->GetAnimation(0));
  EXPECT_EQ(FirstImageOf(*first), FirstImageOf(*second));

  clock.Step(100);  // the loader runs as a periodical
  first.reset();
  clock.Step(200);
  EXPECT_TRUE(loader.IsCached(Qel::NameHash("walker")));
  second.reset();
  EXPECT_TRUE(loader.IsCached(Qel::NameHash("walker")));
  clock.Step(300);
  EXPECT_FALSE(loader.IsCached(Qel::NameHash("walker")));
  EXPECT_NE(Load("walker"), nullptr);
  EXPECT_EQ(database->Opens("walker"), 2);
}

TEST_F(SpriteLoading, AMissingResourceGivesNothingAndCachesNothing) {
  EXPECT_EQ(Load("nobody"), nullptr);
  EXPECT_EQ(loader.GetCacheSize(), 0u);
}

TEST_F(SpriteLoading, TheAnimationsGoIntoTheSpriteGivenAndTheDataOut) {
  auto into = std::make_shared<Qel::Sprite>();
  Qel::SpriteData data;
  EXPECT_EQ(Load("walker", false, into, &data), into);
  EXPECT_EQ(into->GetAnimationCount(), 5);
  ASSERT_EQ(data.m_images.size(), 3u);
  EXPECT_EQ(data.m_images[0].m_surface.get(), FirstImageOf(*into));
  EXPECT_EQ(data.m_animations.size(), 5u);
  EXPECT_EQ(data.m_defaultDuration, 100);

  // A second load into the same sprite finds every id taken and adds nothing.
  EXPECT_EQ(Load("walker", false, into), into);
  EXPECT_EQ(into->GetAnimationCount(), 5);
}

TEST_F(SpriteLoading, AnEntryWithoutImagesGoesAtTheNextTick) {
  fixture::SpriteFile empty;
  empty.m_animations.resize(2);
  database->Put("empty", fixture::WriteSpriteFile(empty));
  auto sprite = Load("empty");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetAnimationCount(), 2);
  EXPECT_TRUE(loader.IsCached(Qel::NameHash("empty")));
  clock.Step(100);
  EXPECT_FALSE(loader.IsCached(Qel::NameHash("empty")));
}

TEST_F(SpriteLoading, KeptCompressedOnlyThroughTheLoader) {
  Qel::SpriteData data;
  ASSERT_NE(Load("walker", true, nullptr, &data), nullptr);
  for (const auto& image : data.m_images) {
    auto* compressed = dynamic_cast<Qel::CompressedSurface*>(image.m_surface.get());
    ASSERT_NE(compressed, nullptr);
    EXPECT_FALSE(compressed->IsUncompressed());
  }
  auto stream = spritetest::StreamOver(fixture::WriteSpriteFile(SampleFile(7)));
  ASSERT_NE(Qel::LoadSpriteFromStream(*stream, &device, 0, &clock, true, &data, "sprite stream"), nullptr);
  for (const auto& image : data.m_images) {
    EXPECT_EQ(dynamic_cast<Qel::CompressedSurface*>(image.m_surface.get()), nullptr);
  }
}

// A sprite read record by record from an archive member is refused when the member's data is bad:
// the member and its archive are named with the reason (deflate data that breaks, compressed data cut
// short, deflate data that goes on past the size the member declares) before the loader's own line,
// which says the data cannot be read rather than that the file ends; a file that does end says that.
// A member found damaged only once its last declared byte is read, after the sprite's records have
// all been read, is refused all the same, as the line about it says, whether its images are records
// or stored-image sets read on past it. The loader keeps the refusal for its caller's message.
TEST_F(SpriteLoading, ADamagedArchiveMemberIsNamedWithItsArchiveAndWhyBeforeTheRefusal) {
  test::TempDir dir;
  const std::filesystem::path archive = dir.Path() / "Data" / "Sprites.QEL";
  std::filesystem::create_directories(archive.parent_path());
  const std::string sprite = fixture::WriteSpriteFile(SampleFile(7));
  // Two stored-image sets of 8 x 8 raw pixels: the second's header follows the first's data.
  fixture::SpriteFile sets = fixture::SpriteFile::ShowingInTurn(
      {fixture::SpriteFileImage::Solid(8, 8, 0xFF336699), fixture::SpriteFileImage::Solid(8, 8, 0xFF996633)});
  sets.m_version = 6;
  for (auto& image : sets.m_images) image.m_encoding = fixture::SpriteFileImage::Encoding::kRaw;
  std::vector<size_t> setEnds;
  const std::string old = fixture::WriteSpriteFile(sets, &setEnds);
  test::WriteZip(archive, {{"Art/Broken.qela", sprite, 8},
                           {"Art/Cut.qela", sprite, 8},
                           {"Art/Whole.qela", sprite, 8},
                           {"Art/Long.qela", sprite, 8},
                           {"Art/LongSets.qela", old, 8}});
  std::string bytes = test::ReadFile(archive);
  const auto central = [&bytes](int index) { return test::CentralRecordOffset(bytes, index); };
  const auto local = test::GetU32(bytes, central(0) + test::kCentralLocalOffset);
  const size_t data = local + test::kLocalHeaderSize + test::GetU16(bytes, local + test::kLocalNameLength) +
                      test::GetU16(bytes, local + test::kLocalExtraLength);
  // A last block of the reserved type: inflate refuses the data at once.
  bytes[data] = static_cast<char>(0xFF);
  // Eight bytes of the second member's deflate data are all its record declares.
  test::PutU32(bytes, central(1) + test::kCentralCompressedSize, 8);
  // The fourth declares fewer bytes than its deflate data makes, its last record cut; the fifth ends
  // inside its first set's pixels.
  const uint32_t longDeclared = static_cast<uint32_t>(sprite.size() - 10);
  const uint32_t longSetsDeclared = static_cast<uint32_t>(setEnds[setEnds.size() - 2] - 10);
  test::PutU32(bytes, central(3) + test::kCentralUncompressedSize, longDeclared);
  test::PutU32(bytes, central(4) + test::kCentralUncompressedSize, longSetsDeclared);
  test::WriteFile(archive, bytes);
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath(test::WindowsPathOf(archive));
  auto zip = std::make_shared<Qel::ResourceZipfile>();
  ASSERT_TRUE(zip->Open(spec, 0));
  Qel::ResourceManager::GetInstance()->AddResourceFile(zip, 1);
  database->Put("Short", sprite.substr(0, 20));

  const std::string prefix = " of zip archive " + archive.string() + " refused: damaged data: ";
  const struct {
    const char* name;
    std::string member;  // the line naming the member; empty: none
    const char* refusal;
  } cases[] = {
      {"Broken", "WARN: Member Art/Broken.qela" + prefix + "inflate failed (invalid block type).\n",
       "the data is damaged or cannot be read inside a record"},
      {"Cut", "WARN: Member Art/Cut.qela" + prefix + "its compressed data ends inside its deflate stream.\n",
       "the data is damaged or cannot be read inside a record"},
      {"Short", "", "the file ends inside a record"},
      {"Long",
       "WARN: Member Art/Long.qela" + prefix + "it inflates to more than the " +
           std::to_string(longDeclared) + " bytes it declares.\n",
       "the data is damaged or cannot be read"},
      {"LongSets",
       "WARN: Member Art/LongSets.qela" + prefix + "it inflates to more than the " +
           std::to_string(longSetsDeclared) + " bytes it declares.\n",
       "the data is damaged or cannot be read"},
  };
  setenv("PILO_TRACE", "1", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        loader.LoadSprite(Qel::NameHash(c.name), &device, 0, &clock, true, false, nullptr, nullptr, c.name),
        nullptr);
    const std::string trace = testing::internal::GetCapturedStderr();
    // The sprite, and the archive and member it came from: the database in memory behind it has no path
    // and names only the file.
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08X", Qel::NameHash(c.name));
    const std::string where = c.member.empty() ? "" : archive.string() + "/";
    const std::string refusal = std::string("ERROR: sprite '") + c.name + "' (" + hash + ") in " + where +
                                c.name + ".qela refused: " + c.refusal + "\n";
    const size_t refused = trace.find(refusal);
    ASSERT_NE(refused, std::string::npos) << trace;
    // Said once, and before the refusal.
    EXPECT_EQ(trace.find("WARN: Member"), c.member.empty() ? std::string::npos : trace.find(c.member))
        << trace;
    EXPECT_EQ(trace.rfind("WARN: Member"), c.member.empty() ? std::string::npos : trace.find(c.member))
        << trace;
    if (!c.member.empty()) {
      EXPECT_LT(trace.find(c.member), refused);
    }
    // Kept for the caller's message, in the same words, without the sprite its caller names.
    EXPECT_EQ(loader.GetRefusal(), where + c.name + ".qela refused: " + c.refusal);
  }
  // The member beside them that is whole reads, and a refusal is of the load that made it alone.
  EXPECT_NE(Load("Whole"), nullptr);
  EXPECT_EQ(loader.GetRefusal(), "");
  EXPECT_EQ(Load("Short"), nullptr);
  EXPECT_EQ(Load("nobody"), nullptr);
  EXPECT_EQ(loader.GetRefusal(), "");
}
