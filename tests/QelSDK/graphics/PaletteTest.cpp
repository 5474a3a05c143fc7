// Palettes of stored images: the registry that shares them by colour sum, palette blocks in a set,
// and entry counts that the file cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "ArchivedBytes.h"
#include "ImageTestSupport.h"
#include "SpriteFileTestSupport.h"
#include "core/ResourceZipfile.h"
#include "fixture-content/QelArchiveWriter.h"
#include "fixture-content/SpriteFile.h"
#include "fixture-content/SpriteFileWriter.h"
#include "graphics/images/Palette.h"
#include "graphics/images/PaletteRegistry.h"
#include "graphics/images/SquishImageHeader.h"
#include "graphics/images/SquishImageSet.h"
#include "graphics/images/SquishStream.h"
#include "graphics/images/StoredImageSet.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/surfaces/DrawingSurface.h"
#include "support/ImageRecords.h"
#include "support/WatchedStream.h"

namespace memtest {
namespace {

constexpr uint32_t kRawWithPalette = 0x200 | 0x2000;

test::StoredImage PalettedImage(uint32_t id, std::vector<uint32_t> colors, uint8_t value) {
  test::StoredImage image;
  image.width = 1;
  image.height = 1;
  image.bitsPerPixel = 8;
  image.pitch = 1;
  image.flags = kRawWithPalette | 1;
  image.paletteId = id;
  image.palette = std::move(colors);
  image.data = {value};
  return image;
}

std::unique_ptr<SquishImageSet> ReadSet(const std::vector<test::StoredImage>& images, bool* ok = nullptr) {
  test::StoredImageSetRecord record;
  record.bitsPerPixel = 8;
  record.images = images;
  auto stream = StreamOf(test::WriteStoredImageSet(record));
  SquishStream file(stream.get());
  auto set = std::make_unique<SquishImageSet>();
  const bool read = set->Read(file);
  if (ok) *ok = read;
  return set;
}

uint8_t DecodedValue(const SquishImageSet& set, size_t image) {
  uint8_t value = 0xEE;
  set.GetImage(image).Decode(&value, SquishImageLayout{1, 1, 8, 1});
  return value;
}

TEST(PaletteTest, ThePaletteIdIsTheWrappingSumOfItsColours) {
  const uint32_t colors[] = {0xFFFFFFFF, 2, 0x10};
  EXPECT_EQ(Qel::Palette::ComputeId(3, colors), 0x11u);
  EXPECT_EQ(Qel::Palette::ComputeId(0, colors), 0u);
  EXPECT_EQ(Qel::Palette::ComputeId(3, nullptr), 0u);

  Qel::Palette palette;
  EXPECT_EQ(palette.IndexOf(2), -1);
  ASSERT_TRUE(palette.Allocate(0));
  EXPECT_EQ(palette.GetCount(), 0u);
  ASSERT_TRUE(palette.Allocate(3));
  EXPECT_EQ(palette.GetColors()[2], 0xFFFFFFFFu);
  std::copy(colors, colors + 3, palette.GetColors());
  EXPECT_EQ(palette.IndexOf(0x10), 2);
  EXPECT_EQ(palette.IndexOf(0x11), 0);
}

TEST(PaletteTest, ImagesShareAPaletteByIdAndSkipTheEntriesOfOneAlreadyKnown) {
  // Writers store the colour sum as the id; the registry knows a palette only by that sum.
  const std::vector<uint32_t> colors = {0xFF000000, 0xFFFF00FF, 0xFF00FF00};
  const uint32_t id = Qel::Palette::ComputeId(3, colors.data());
  test::StoredImage first = PalettedImage(id, colors, 5);
  first.flags |= 0x1000;
  first.key[0] = 0xFF;  // magenta, entry 1
  first.key[2] = 0xFF;
  first.key[3] = 0xFF;
  // The second block repeats the stored id with entries that would register another palette if read.
  test::StoredImage second = PalettedImage(id, {1, 2, 3, 4}, 6);
  second.x = 1;
  const auto set = ReadSet({first, second});
  ASSERT_EQ(set->GetImageCount(), 2u);
  Qel::Palette* palette = set->GetImage(0).GetHeader().GetPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(set->GetImage(1).GetHeader().GetPalette(), palette);
  EXPECT_EQ(palette->GetCount(), 3u);
  EXPECT_EQ(palette->GetId(), Qel::Palette::ComputeId(3, colors.data()));
  EXPECT_EQ(palette->GetReferenceCount(), 2);
  EXPECT_EQ(set->GetImage(0).GetHeader().GetPackedKey(), 1u);
  // Each image's data follows its block, so a skip that went wrong would show in the pixels.
  EXPECT_EQ(DecodedValue(*set, 0), 5);
  EXPECT_EQ(DecodedValue(*set, 1), 6);
}

// A palette of the same colours found by a later block is not held once more by the block itself. Once
// no header holds it, it stays registered for a later block naming it by id, until the next
// registration purges it.
TEST(PaletteTest, APaletteNoHeaderHoldsIsPurgedAtTheNextRegistration) {
  const std::vector<uint32_t> colors = {10, 20, 30};
  const uint32_t id = Qel::Palette::ComputeId(3, colors.data());
  uint64_t registered = 0;
  {
    const auto set = ReadSet({PalettedImage(id, colors, 1), PalettedImage(id, colors, 2)});
    ASSERT_EQ(set->GetImageCount(), 2u);
    EXPECT_EQ(set->GetImage(0).GetHeader().GetPalette()->GetReferenceCount(), 2);
    registered = Qel::GetRegisteredPaletteBytes();
  }
  EXPECT_EQ(Qel::GetRegisteredPaletteBytes(), registered);
  Qel::Palette* kept = Qel::FindPalette(id);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetReferenceCount(), 1);  // the look-up's own
  kept->ReleaseReference();
  const uint32_t other[] = {1};
  Qel::Palette* next = Qel::RegisterPalette(1, other);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Qel::FindPalette(id), nullptr);
  EXPECT_LE(Qel::GetRegisteredPaletteBytes(), registered - 12 + 4);
}

TEST(PaletteTest, RegisteringTheSameColoursTwiceGivesOnePalette) {
  const uint32_t colors[] = {5, 6};
  Qel::Palette* first = Qel::RegisterPalette(2, colors);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetReferenceCount(), 0);
  first->AddReference();
  const uint32_t sameSum[] = {4, 7};
  EXPECT_EQ(Qel::RegisterPalette(2, sameSum), first);
  EXPECT_EQ(first->GetReferenceCount(), 2);
  EXPECT_EQ(first->GetColors()[0], 5u);
  // Let go, so that the next registration may purge it, as a repeated run of this case does.
  first->ReleaseReference();
  first->ReleaseReference();
}

// Four times a 32-bit entry count wraps (0x40000001 entries are 4 bytes): counts are checked in 64 bits
// against what the file holds, and a block that cannot hold its count fails the header as a missing
// palette does.
TEST(PaletteTest, AnEntryCountTheFileCannotHoldFailsTheHeader) {
  const uint32_t counts[] = {0x40000001, 0xFFFFFFFF, 0};
  for (const uint32_t count : counts) {
    SCOPED_TRACE(count);
    test::StoredImage image = PalettedImage(1234, {0x11, 0x22, 0x33}, 9);
    image.paletteCount = count;
    bool read = true;
    const auto set = ReadSet({image}, &read);
    EXPECT_FALSE(read);
    EXPECT_EQ(set->GetImageCount(), 0u);
  }
  // One entry more than written still lies within the file: the block takes the position and the
  // data, and the image that the file then ends inside holds none.
  {
    test::StoredImage image = PalettedImage(1234, {0x11, 0x22, 0x33}, 9);
    image.paletteCount = 4;
    bool read = false;
    const auto set = ReadSet({image}, &read);
    EXPECT_TRUE(read);
    ASSERT_EQ(set->GetImageCount(), 1u);
    EXPECT_EQ(set->GetImage(0).GetDataSize(), 0u);
  }
  // For a known id the count is skipped, not read, and must still lie within the file.
  const std::vector<uint32_t> colors = {0x99};
  const auto known = ReadSet({PalettedImage(0x99, colors, 3)});
  ASSERT_EQ(known->GetImageCount(), 1u);
  test::StoredImage lying = PalettedImage(0x99, colors, 3);
  lying.paletteCount = 0x40000001;
  bool read = true;
  const auto set = ReadSet({lying}, &read);
  EXPECT_FALSE(read);
  Qel::Palette* palette = known->GetImage(0).GetHeader().GetPalette();
  EXPECT_EQ(palette->GetReferenceCount(), 1);
}

// A palette has no more entries than its image's depth can index (never fewer than 256): a block that
// counts more is refused before its entries are read, however many the file holds, as one that would
// take the registered palettes past their limit is.
TEST(PaletteTest, EntriesPastWhatTheDepthCanIndexAreRefusedUnread) {
  struct Case {
    uint16_t bits;
    uint32_t count;
    bool taken;
  };
  const Case cases[] = {{8, 256, true},    {8, 257, false},   {4, 256, true},     {12, 4096, true},
                        {12, 4097, false}, {16, 65536, true}, {32, 65537, false}, {16, 1u << 22, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.count << " entries");
    std::vector<uint32_t> colors(c.count);
    std::iota(colors.begin(), colors.end(), 1u);
    test::StoredImage image = PalettedImage(Qel::Palette::ComputeId(c.count, colors.data()), colors, 7);
    image.bitsPerPixel = c.bits;
    test::StoredImageSetRecord record;
    record.bitsPerPixel = c.bits;
    record.images = {image};
    // From a deflated member, whose stream holds every entry the block counts.
    Qel::ResourceZipfile zip;
    auto member = OpenArchived(zip, test::WriteStoredImageSet(record));
    ASSERT_NE(member, nullptr);
    test::WatchedStream counted(member);
    SquishStream file(&counted);
    SquishImageSet set;
    setenv("PILO_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.Read(file), c.taken);
    const std::string trace = testing::internal::GetCapturedStderr();
    unsetenv("PILO_TRACE");
    ASSERT_EQ(set.GetImageCount(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(set.GetImage(0).GetHeader().GetPalette()->GetCount(), c.count);
      continue;
    }
    EXPECT_LE(counted.GetAsked().largestRead, 64u);
    EXPECT_NE(trace.find("palette refused: " + std::to_string(c.count) +
                         " entries, more than its image's depth can index"),
              std::string::npos)
        << trace;
  }

  // Palettes held together up to the limit (others of this process may be held already): the next block
  // is refused unread, and read once one goes.
  std::vector<Qel::Palette*> held;
  uint32_t seed = 2;
  for (const uint32_t entries : {65536u, 256u}) {
    std::vector<uint32_t> colors(entries, 1);
    while (Qel::GetRegisteredPaletteBytes() + entries * 4 <= Qel::kMaxRegisteredPaletteBytes) {
      colors[0] = ++seed;
      Qel::Palette* palette = Qel::RegisterPalette(entries, colors.data());
      ASSERT_NE(palette, nullptr);
      palette->AddReference();
      held.push_back(palette);
    }
  }
  std::vector<uint32_t> block(256, 7);
  const uint32_t blockId = Qel::Palette::ComputeId(256, block.data());
  const auto refused = ReadSet({PalettedImage(blockId, block, 3)});
  EXPECT_EQ(refused->GetImageCount(), 0u);
  // Let go, it stays registered until the block's registration purges it, before asking for room.
  held.back()->ReleaseReference();
  held.pop_back();
  const auto taken = ReadSet({PalettedImage(blockId, block, 3)});
  EXPECT_EQ(taken->GetImageCount(), 1u);
  for (Qel::Palette* palette : held) palette->ReleaseReference();
}

class PaletteSurfaceTest : public ImageTest {};

// A surface made from a set holds none of its palettes: once its set is read, the palette stays
// registered for a later set naming it by id alone, whether or not the surface lives, and the next
// registration purges it all the same.
TEST_F(PaletteSurfaceTest, APaletteOutlivesTheSetThatRegisteredItUntilTheNextRegistration) {
  const std::vector<uint32_t> colors = {0xFF0000FF, 0xFF00FF00};
  const uint32_t id = Qel::Palette::ComputeId(2, colors.data());
  test::StoredImage first;
  first.width = 1;
  first.height = 1;
  first.bitsPerPixel = 16;
  first.pitch = 2;
  first.flags = kRawWithPalette;
  first.paletteId = id;
  first.palette = colors;
  first.data = {0x34, 0x12};
  test::StoredImage byId = first;
  byId.palette.clear();
  auto read = [&](const test::StoredImage& image) {
    test::StoredImageSetRecord record;
    record.bitsPerPixel = 16;
    record.images = {image};
    auto stream = StreamOf(test::WriteStoredImageSet(record));
    std::shared_ptr<Qel::DrawingSurface> surface;
    EXPECT_TRUE(Qel::ReadStoredImageSet(surface, &blending, *stream));
    return surface;
  };
  auto references = [&] {
    Qel::Palette* found = Qel::FindPalette(id);
    if (!found) return -1;
    found->ReleaseReference();
    return found->GetReferenceCount();
  };

  ASSERT_NE(read(first), nullptr);
  EXPECT_EQ(references(), 0);
  const auto second = read(byId);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(references(), 0);
  const uint32_t other[] = {3};
  ASSERT_NE(Qel::RegisterPalette(1, other), nullptr);
  EXPECT_EQ(references(), -1);
}

// A version-6 sprite file of one animation showing each set in turn, its image table holding these sets.
std::string OldSpriteFile(const std::vector<test::StoredImageSetRecord>& sets) {
  fixture::SpriteFile file = fixture::SpriteFile::ShowingInTurn(
      std::vector<fixture::SpriteFileImage>(sets.size(), fixture::SpriteFileImage::Solid(1, 1, 0xFF000000)));
  file.m_version = 6;
  std::vector<size_t> ends;
  std::string bytes = fixture::WriteSpriteFile(file, &ends);
  // The writer's own sets follow the set count: these take their place.
  bytes.resize(ends[ends.size() - sets.size() - 1]);
  for (const test::StoredImageSetRecord& set : sets) {
    const std::vector<uint8_t> written = test::WriteStoredImageSet(set);
    bytes.append(written.begin(), written.end());
  }
  return bytes;
}

test::StoredImageSetRecord SetOf(uint16_t bits, std::vector<test::StoredImage> images) {
  test::StoredImageSetRecord set;
  set.bitsPerPixel = bits;
  set.images = std::move(images);
  return set;
}

// Pixels of A4R4G4B4, low byte first, as a 16-bit set stores them.
constexpr uint16_t kGreen16 = 0xF0F0;
constexpr uint16_t kBlue16 = 0xF00F;

// An image of one 16-bit pixel; with a palette block when palette is given: its entries, or (empty)
// the id alone with an entry count of 0.
test::StoredImage Image16(uint16_t pixel, const std::vector<uint32_t>* palette = nullptr) {
  test::StoredImage image;
  image.width = 1;
  image.height = 1;
  image.bitsPerPixel = 16;
  image.pitch = 2;
  image.data = {static_cast<uint8_t>(pixel & 0xFF), static_cast<uint8_t>(pixel >> 8)};
  if (palette) {
    image.flags |= 0x2000;
    image.paletteId = Qel::Palette::ComputeId(static_cast<uint32_t>(palette->size()), palette->data());
    image.palette = *palette;
  }
  return image;
}

test::StoredImage ById(uint16_t pixel, const std::vector<uint32_t>& palette) {
  test::StoredImage image = Image16(pixel, &palette);
  image.palette.clear();
  return image;
}

// Sprites of old files from a deflated archive member, on the SDL device, with the trace on.
class PaletteSpriteTest : public spritetest::TracedSpriteFileFixture {
protected:
  struct Loaded {
    std::shared_ptr<Qel::Sprite> sprite;
    Qel::SpriteData data;
    std::string trace;
  };

  // From a deflated archive member, as the game opens one; or, for the runs of many, straight.
  Loaded Load(const std::string& file, bool archived = true) {
    Loaded loaded;
    Qel::ResourceZipfile zip;
    std::shared_ptr<Qel::Stream> stream = spritetest::StreamOver(file);
    if (archived) {
      EXPECT_TRUE(zip.OpenArchive(spritetest::StreamOver(fixture::WriteQelArchive({{"Old.qela", file}}))));
      zip.OpenStream(Qel::NameHash("Old"), Qel::kTypeSprite, stream);
      EXPECT_NE(stream, nullptr);
      if (!stream) return loaded;
    }
    testing::internal::CaptureStderr();
    loaded.sprite =
        Qel::LoadSpriteFromStream(*stream, &device, 0, &clock, true, &loaded.data, "sprite 'Old'");
    loaded.trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(loaded.sprite, nullptr) << loaded.trace;
    return loaded;
  }

  // Each image's first pixel as its set stored it (the device keeps a set's 16 bits), 0 for none made.
  static std::vector<uint16_t> Pixels(const Loaded& loaded) {
    std::vector<uint16_t> pixels;
    for (const Qel::SpriteImageRecord& image : loaded.data.m_images) {
      uint16_t pixel = 0;
      int pitch = 0;
      if (image.m_surface) {
        if (const uint8_t* bits = image.m_surface->Lock(pitch, Qel::DrawingSurface::kLockRead)) {
          std::memcpy(&pixel, bits, sizeof pixel);
          image.m_surface->Unlock();
        }
      }
      pixels.push_back(pixel);
    }
    return pixels;
  }

  animtest::TestClock clock;
};

// Each case names its palette by id alone once the image that registered it has gone: an 8-bit image,
// which no surface is made of on this device; an image dropped for its depth; a sprite since freed.
// The palette is still registered, so the block is read whole and every set after it from its start.
TEST_F(PaletteSpriteTest, APaletteNamedByIdAloneIsFoundAfterTheImageThatRegisteredItHasGone) {
  const std::vector<uint32_t> eightBit = {0xFF112233, 0xFF445566, 0xFF778899};
  test::StoredImage paletted;
  paletted.width = 1;
  paletted.height = 1;
  paletted.bitsPerPixel = 8;
  paletted.pitch = 1;
  paletted.flags = kRawWithPalette | 1;
  paletted.paletteId = Qel::Palette::ComputeId(3, eightBit.data());
  paletted.palette = eightBit;
  paletted.data = {1};
  {
    SCOPED_TRACE("a set of an 8-bit image, then one naming its palette by id, then a plain one");
    const Loaded loaded = Load(OldSpriteFile(
        {SetOf(8, {paletted}), SetOf(16, {ById(kGreen16, eightBit)}), SetOf(16, {Image16(kBlue16)})}));
    EXPECT_EQ(Pixels(loaded), (std::vector<uint16_t>{0, kGreen16, kBlue16})) << loaded.trace;
    // The one line is the 8-bit set's, which no device makes.
    const size_t line = loaded.trace.find("WARN: sprite 'Old': image set 1 gave no image");
    EXPECT_NE(line, std::string::npos) << loaded.trace;
    EXPECT_EQ(loaded.trace.find("WARN:"), line) << loaded.trace;
    EXPECT_EQ(loaded.trace.find("WARN:", line + 1), std::string::npos) << loaded.trace;
  }
  {
    SCOPED_TRACE("an image dropped for its depth, then one of the same set naming its palette by id");
    const std::vector<uint32_t> dropped = {0xFF010203, 0xFF040506};
    test::StoredImage other = paletted;
    other.paletteId = Qel::Palette::ComputeId(2, dropped.data());
    other.palette = dropped;
    const Loaded loaded =
        Load(OldSpriteFile({SetOf(16, {other, ById(kGreen16, dropped)}), SetOf(16, {Image16(kBlue16)})}));
    EXPECT_EQ(Pixels(loaded), (std::vector<uint16_t>{kGreen16, kBlue16})) << loaded.trace;
    EXPECT_EQ(loaded.trace.find("WARN:"), std::string::npos) << loaded.trace;
  }
  {
    SCOPED_TRACE("a sprite since freed registered the palette another names by id");
    const std::vector<uint32_t> freed = {0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112, 0xFF131415};
    {
      const Loaded first = Load(OldSpriteFile({SetOf(16, {Image16(kBlue16, &freed)})}));
      EXPECT_EQ(Pixels(first), (std::vector<uint16_t>{kBlue16})) << first.trace;
    }
    const Loaded loaded =
        Load(OldSpriteFile({SetOf(16, {ById(kGreen16, freed)}), SetOf(16, {Image16(kBlue16)})}));
    EXPECT_EQ(Pixels(loaded), (std::vector<uint16_t>{kGreen16, kBlue16})) << loaded.trace;
    EXPECT_EQ(loaded.trace.find("WARN:"), std::string::npos) << loaded.trace;
  }
}

// Sprites whose palettes together pass what the registry may hold: the palettes of freed sprites are
// purged as the next registers, and live sprites hold none, so every one loads, freed one after
// another or kept, and the registry never holds more than its limit.
TEST_F(PaletteSpriteTest, SpritesOfDistinctPalettesLoadPastTheRegistrysLimit) {
  constexpr uint32_t kEntries = 65536;
  constexpr uint32_t kSprites = 72;
  static_assert(uint64_t{kEntries} * 4 * kSprites > Qel::kMaxRegisteredPaletteBytes);
  std::vector<uint32_t> palette(kEntries);
  std::iota(palette.begin(), palette.end(), 0xFF000000u);
  std::string file = OldSpriteFile({SetOf(16, {Image16(kGreen16, &palette)})});
  // Where the palette block's id and first entry are: each sprite's own colours get their own id.
  const size_t block = file.size() - (8 + kEntries * 4 + 4 + 2);
  auto give = [&](uint32_t first) {
    const uint32_t id = Qel::Palette::ComputeId(kEntries, palette.data()) - palette[0] + first;
    for (int b = 0; b < 4; ++b) {
      file[block + b] = static_cast<char>(id >> (8 * b));
      file[block + 8 + b] = static_cast<char>(first >> (8 * b));
    }
  };
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "each kept" : "each freed before the next");
    std::vector<Loaded> kept;
    uint64_t most = 0;
    for (uint32_t i = 0; i < kSprites; ++i) {
      SCOPED_TRACE("sprite " + std::to_string(i + 1));
      give((keep ? 0x01000000u : 0x02000000u) + i);
      Loaded loaded = Load(file, false);
      most = std::max(most, Qel::GetRegisteredPaletteBytes());
      ASSERT_EQ(Pixels(loaded), (std::vector<uint16_t>{kGreen16})) << loaded.trace;
      if (keep) kept.push_back(std::move(loaded));
    }
    EXPECT_LE(most, Qel::kMaxRegisteredPaletteBytes);
  }
}

}  // namespace
}  // namespace memtest
