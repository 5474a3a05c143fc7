// The limit of the bytes that all sprite images hold together: files that each pass their own limit
// but together pass this one, the sprite refused and drawn as nothing, and the bytes given back when
// images are freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "MemoryDisplayDevice.h"
#include "PixelProbes.h"
#include "SpriteFileTestSupport.h"
#include "core/Box3.h"
#include "core/Color.h"
#include "core/LittleEndian.h"
#include "core/ReadAheadStream.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "core/Stream.h"
#include "fixture-content/QelArchiveWriter.h"
#include "graphics/scene/Scene.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/sprites/SpriteLoader.h"
#include "graphics/surfaces/ImageCharge.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "support/ArchiveContent.h"
#include "support/WatchedStream.h"

namespace {

// Five images of a million bytes each fit a file's own limit many times over; four fit the limit set
// here, with room for the compressed bytes of the others, and the fifth passes it.
constexpr uint64_t kLimit = uint64_t{4} << 20;
constexpr int32_t kSide = 500;
constexpr uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
constexpr size_t kSlots = sizeof kColours / sizeof kColours[0];
const Qel::Box3 kScreenClip(0, 0, 0, 800, 600, 10000);

struct Storage {
  const char* what;
  int32_t version;
  bool keepCompressed;
  int32_t maxSurface;
};

const Storage kStorages[] = {
    {"version 7, decompressed at load", 7, false, 0},
    {"version 7, kept compressed", 7, true, 0},
    {"version 7, in tiles of 64 x 64", 7, false, 64},
    {"version 7, kept compressed, in tiles of 64 x 64", 7, true, 64},
    {"version 6, run-length sets", 6, false, 0},
};

// One animation of one frame per image, each image a block of kSide x kSide in its colour.
fixture::SpriteFile Blocks(int32_t version, const std::vector<uint32_t>& colours) {
  fixture::SpriteFile file;
  file.m_version = version;
  for (size_t i = 0; i < colours.size(); ++i) {
    file.m_images.push_back(fixture::SpriteFileImage::Solid(kSide, kSide, 0xFF000000 | colours[i]));
    fixture::SpriteFileFrame frame;
    frame.m_image = static_cast<int16_t>(i + 1);
    fixture::SpriteFileAnimation animation;
    animation.m_frames = {frame};
    file.m_animations.push_back(animation);
  }
  return file;
}

// The sprite's words in the loader's lines: the database in memory has no path, so where it was found
// is the file's name alone.
std::string Named(const char* name) {
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08X", Qel::NameHash(name));
  return std::string("sprite '") + name + "' (" + hash + ") in " + name + ".qela";
}

class HeldImageLimit : public spritetest::SpriteFileFixture {
protected:
  void SetUp() override {
    SpriteFileFixture::SetUp();
    setenv("PILO_TRACE", "1", 1);
    m_before = Qel::GetHeldImageBytes();
    Qel::SetHeldImageBytesLimitForTesting(m_before + kLimit);
    loader.Start();
  }

  void TearDown() override {
    scene.GetWorld().RemoveAllChildren();
    loader.Stop();
    Qel::SetHeldImageBytesLimitForTesting(0);
    Qel::SetMaxSurfaceSize(0, 0);
    unsetenv("PILO_TRACE");
    SpriteFileFixture::TearDown();
  }

  std::shared_ptr<Qel::Sprite> Load(const char* name, const Storage& storage) {
    return loader.LoadSprite(Qel::NameHash(name), &device, 0, &clock, true, storage.keepCompressed, nullptr,
                             nullptr, name);
  }

  // The sprite alone on the screen, at the top-left corner, showing its first animation.
  void DrawAlone(const std::shared_ptr<Qel::Sprite>& sprite, uint32_t animation = 0) {
    scene.GetWorld().RemoveAllChildren();
    sprite->SetName("shown");
    scene.GetWorld().AddChild(sprite);
    sprite->PlayAnimation(animation, 0);
    ASSERT_EQ(device.FillRect(nullptr, Qel::Color::Black(device.GetPixelFormat())), 0);
    scene.Draw(*device.GetBackBuffer(), kScreenClip, Qel::Point2());
    scene.GetWorld().RemoveAllChildren();
  }

  uint32_t Shown() { return pixeltest::PixelAt(*device.GetBackBuffer(), kSide / 2, kSide / 2); }

  // The images held now beyond what was held before the test.
  uint64_t Held() const { return Qel::GetHeldImageBytes() - m_before; }

  animtest::TestClock clock;
  Qel::SpriteLoader loader;
  Qel::Scene scene;
  uint64_t m_before = 0;
};

}  // namespace

// A screen of files that each pass their own limit: the file whose image passes the limit of all
// images is refused, naming the sprite and the limit, yet loads (its screen goes on) and draws
// nothing; once the others are freed their bytes are back and it draws. A file decoded at load is
// refused there, and keeps no image; one kept compressed is refused when it is first drawn, image by
// image, and warns once.
TEST_F(HeldImageLimit, FilesThatTogetherPassTheLimitAreRefusedAndDrawNothingUntilBytesAreFreed) {
  const std::string refusedAtLoad = "ERROR: " + Named("slot4") +
                                    " refused: the images held together would pass 4 MiB (image 1 of 1 "
                                    "passes the limit): it draws nothing\n";
  const std::string refusedAtDraw = "WARN: " + Named("slot4") +
                                    ": image 1 could not be inflated (the images held together would pass "
                                    "4 MiB): frames showing it draw nothing\n";
  for (const Storage& storage : kStorages) {
    SCOPED_TRACE(storage.what);
    Qel::SetMaxSurfaceSize(storage.maxSurface, storage.maxSurface);
    std::vector<std::shared_ptr<Qel::Sprite>> sprites;
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < kSlots; ++i) {
      const std::string name = "slot" + std::to_string(i);
      database->Put(name, fixture::WriteSpriteFile(Blocks(storage.version, {kColours[i]})));
      sprites.push_back(Load(name.c_str(), storage));
      ASSERT_NE(sprites.back(), nullptr);
    }
    std::vector<uint32_t> shown;
    for (const auto& sprite : sprites) {
      DrawAlone(sprite);
      shown.push_back(Shown());
    }
    // Drawn again: a refused inflation is tried again, and says so once.
    DrawAlone(sprites.back());
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, std::vector<uint32_t>({kColours[0], kColours[1], kColours[2], kColours[3], 0}));
    const std::string& line = storage.keepCompressed ? refusedAtDraw : refusedAtLoad;
    EXPECT_NE(trace.find(line), std::string::npos) << trace;
    EXPECT_EQ(trace.find(Named("slot4")), trace.rfind(Named("slot4"))) << trace;
    EXPECT_LE(Held(), kLimit);

    // The first four freed, with the loader's copies of their files at its next tick.
    sprites.erase(sprites.begin(), sprites.end() - 1);
    clock.Step(clock.GetTime() + 100);
    if (!storage.keepCompressed) {
      // A sprite refused at load holds nothing: its file is read again.
      EXPECT_EQ(Held(), 0u);
      sprites.back() = Load("slot4", storage);
    }
    DrawAlone(sprites.back());
    EXPECT_EQ(Shown(), kColours[4]);
    sprites.clear();
    clock.Step(clock.GetTime() + 100);
    EXPECT_EQ(Held(), 0u);
  }
}

// Within one file, the image that passes the limit refuses the whole sprite: the images made before
// it are freed with it, so that what follows has their room.
TEST_F(HeldImageLimit, AFileWhoseOwnImagesPassTheLimitKeepsNoneOfThem) {
  for (int32_t version : {7, 6}) {
    SCOPED_TRACE("version " + std::to_string(version));
    database->Put("fivefold", fixture::WriteSpriteFile(Blocks(
                                  version, std::vector<uint32_t>(std::begin(kColours), std::end(kColours)))));
    Qel::SpriteData data;
    testing::internal::CaptureStderr();
    auto sprite = loader.LoadSprite(Qel::NameHash("fivefold"), &device, 0, &clock, true, false, nullptr,
                                    &data, "fivefold");
    const std::string trace = testing::internal::GetCapturedStderr();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(trace.find("ERROR: " + Named("fivefold") +
                         " refused: the images held together would pass 4 MiB (image 5 of 5 passes the "
                         "limit): it draws nothing\n"),
              std::string::npos)
        << trace;
    ASSERT_EQ(data.m_images.size(), kSlots);
    for (const auto& image : data.m_images) EXPECT_EQ(image.m_surface, nullptr);
    EXPECT_EQ(Held(), 0u);
    for (uint32_t animation = 0; animation < kSlots; ++animation) {
      DrawAlone(sprite, animation);
      EXPECT_EQ(Shown(), 0u);
    }
    sprite.reset();
    data = Qel::SpriteData();
    clock.Step(clock.GetTime() + 100);
  }
}

// Whether a file's images can be held is known from their headers: a file that cannot be held is
// refused before any of its images is made, so that it costs no inflating, whatever the images before
// the one that passes would take. Only what reading would charge counts: the bytes other sprites
// hold, no image refused on its own header, the compressed bytes of images kept compressed. Where
// others already hold more than a limit a test has lowered, the image named is still the first that
// reading would charge, not one refused on its own before it.
TEST_F(HeldImageLimit, AFileThatCannotBeHeldIsRefusedBeforeAnyOfItsImagesIsMade) {
  constexpr uint64_t kImage = uint64_t{kSide} * kSide * 4;
  const struct {
    const char* what;
    size_t images;
    uint64_t heldByOthers;
    int limitMiB;        // set once the others hold theirs
    int twelveBitImage;  // 1-based; 0 for none
    bool keepCompressed;
    const char* passing;  // null: the file reads
    size_t made;          // surfaces asked of the device
  } cases[] = {
      {"five images", 5, 0, 4, 0, false, "image 5 of 5", 0},
      {"three images, two MiB held by others", 3, 2u << 20, 4, 0, false, "image 3 of 3", 0},
      {"three images, the first of 12 bits, others past the limit", 3, 2u << 20, 1, 1, false, "image 2 of 3",
       0},
      {"four images", 4, 0, 4, 0, false, nullptr, 4},
      {"five images, the second of 12 bits", 5, 0, 4, 2, false, nullptr, 4},
      {"five images kept compressed", 5, 0, 4, 0, true, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::SpriteFile file = Blocks(7, std::vector<uint32_t>(c.images, 0x336699));
    if (c.twelveBitImage) file.m_images[c.twelveBitImage - 1].m_bitsPerPixel = 12;
    const auto stream = spritetest::StreamOver(fixture::WriteSpriteFile(file));
    memtest::MemoryDisplayDevice memory(800, 600, Qel::kPixelFormatX8R8G8B8, false);
    Qel::ImageCharge others;
    ASSERT_TRUE(others.Take(c.heldByOthers));
    Qel::SetHeldImageBytesLimitForTesting(m_before + (uint64_t{static_cast<uint32_t>(c.limitMiB)} << 20));
    Qel::SpriteFileReader reader(*stream, &memory, c.keepCompressed, "sprite 'near'");
    Qel::SpriteData data;
    testing::internal::CaptureStderr();
    const bool read = reader.Read(data);
    const std::string trace = testing::internal::GetCapturedStderr();
    Qel::SetHeldImageBytesLimitForTesting(m_before + kLimit);
    ASSERT_TRUE(read) << reader.GetFailure();
    EXPECT_EQ(memory.requests.size(), c.made);
    size_t kept = 0;
    for (const auto& image : data.m_images) kept += image.m_surface != nullptr;
    if (c.passing) {
      EXPECT_NE(trace.find("ERROR: sprite 'near' refused: the images held together would pass " +
                           std::to_string(c.limitMiB) + " MiB (" + c.passing +
                           " passes the limit): it draws nothing\n"),
                std::string::npos)
          << trace;
      EXPECT_EQ(kept, 0u);
      EXPECT_EQ(Held(), c.heldByOthers);
      continue;
    }
    EXPECT_EQ(trace.find("ERROR:"), std::string::npos) << trace;
    EXPECT_EQ(kept, c.images - (c.twelveBitImage ? 1 : 0));
    // Kept compressed, each holds its few compressed bytes until it is drawn.
    if (c.keepCompressed) {
      EXPECT_LT(Held() - c.heldByOthers, kImage);
    } else {
      EXPECT_EQ(Held() - c.heldByOthers, c.made * kImage);
    }
  }
}

// While a file's records are read to their ends before its images are made, their data is held
// beside the images of the records before them, and is charged to the account meanwhile: images of
// noise, whose data is as long as their rows, are refused where rows and data together pass the limit,
// though their rows alone would not, and what their data held is given back. The data of the records
// still to come counts beside them, so the file is refused before the record that would pass is read.
TEST_F(HeldImageLimit, TheDataHeldWhileAFilesRecordsAreReadFirstIsCharged) {
  std::vector<size_t> ends;
  const auto Noise = [&ends](int images) {
    std::vector<fixture::SpriteFileImage> noise;
    for (int i = 0; i < images; ++i) {
      fixture::SpriteFileImage image = fixture::SpriteFileImage::Solid(kSide, kSide, 0);
      const std::string bytes = test::Incompressible(image.m_pixels.size() * 3, static_cast<uint32_t>(i + 7));
      for (size_t p = 0; p < image.m_pixels.size(); ++p) {
        const auto* rgb = reinterpret_cast<const uint8_t*>(bytes.data() + p * 3);
        image.m_pixels[p] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
      }
      noise.push_back(image);
    }
    ends.clear();
    return fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(noise)), &ends);
  };
  // Each image's rows and data are a million bytes: two of them fit the limit of 4 MiB with the data
  // of both held, three only as rows; with the third's data after it, the second does not.
  for (const int images : {2, 3}) {
    SCOPED_TRACE(std::to_string(images) + " images");
    database->Put("noise", Noise(images));
    Qel::SpriteData data;
    testing::internal::CaptureStderr();
    auto sprite =
        loader.LoadSprite(Qel::NameHash("noise"), &device, 0, &clock, true, false, nullptr, &data, "noise");
    const std::string trace = testing::internal::GetCapturedStderr();
    ASSERT_NE(sprite, nullptr);
    size_t kept = 0;
    for (const auto& image : data.m_images) kept += image.m_surface != nullptr;
    if (images == 2) {
      EXPECT_EQ(trace.find("ERROR:"), std::string::npos) << trace;
      EXPECT_EQ(kept, 2u);
      EXPECT_EQ(Held(), 2u * kSide * kSide * 4);
    } else {
      // The last record's data: all after its header and its length.
      const size_t last = ends.back() - ends[ends.size() - 2] - 40;
      EXPECT_NE(trace.find("ERROR: " + Named("noise") +
                           " refused: the images held together would pass 4 MiB (image 2 of 3 passes the "
                           "limit with the " +
                           std::to_string(last) + " bytes of records after it): it draws nothing\n"),
                std::string::npos)
          << trace;
      EXPECT_EQ(kept, 0u);
      EXPECT_EQ(Held(), 0u);
    }
    sprite.reset();
    data = Qel::SpriteData();
    clock.Step(clock.GetTime() + 100);
    EXPECT_EQ(Held(), 0u);
  }
}

// A file whose bytes could make more than the account has room for is checked from its records'
// headers, and read once all the same: from a deflated archive member, which inflates as it is read
// and can go back only by inflating again from its start, each byte of the archive is read once.
TEST_F(HeldImageLimit, AnArchivedFileThatIsCheckedIsInflatedOnce) {
  const std::string archive = fixture::WriteQelArchive(
      {{"Checked.qela",
        fixture::WriteSpriteFile(Blocks(7, {kColours[0], kColours[1], kColours[2], kColours[3]}))}});
  // The member is deflated (its local header's method), and this many bytes of the archive hold it.
  ASSERT_EQ(archive[8], 8);
  const uint32_t compressed = Qel::ReadLE32(reinterpret_cast<const uint8_t*>(archive.data()) + 18);
  for (const bool keepCompressed : {false, true}) {
    SCOPED_TRACE(keepCompressed ? "kept compressed" : "decompressed at load");
    auto asked = std::make_shared<test::WatchedStream::Asked>();
    Qel::ResourceZipfile zip;
    ASSERT_TRUE(
        zip.OpenArchive(std::make_shared<test::WatchedStream>(spritetest::StreamOver(archive), asked)));
    std::shared_ptr<Qel::Stream> member;
    zip.OpenStream(Qel::NameHash("Checked"), Qel::kTypeSprite, member);
    ASSERT_NE(member, nullptr);
    *asked = {};
    Qel::ReadAheadStream buffered(*member);
    Qel::SpriteFileReader reader(buffered, &device, keepCompressed, "sprite 'Checked'");
    Qel::SpriteData data;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader.Read(data)) << reader.GetFailure();
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace.find("ERROR:"), std::string::npos) << trace;
    size_t made = 0;
    for (const auto& image : data.m_images) made += image.m_surface != nullptr;
    EXPECT_EQ(made, 4u);
    EXPECT_LE(asked->bytesRead, compressed);
  }
}
