// Palettes of stored images: the registry that shares them by colour sum, palette blocks in a set,
// and entry counts that the file cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "ArchivedBytes.h"
#include "ImageTestSupport.h"
#include "core/ResourceZipfile.h"
#include "graphics/images/Palette.h"
#include "graphics/images/PaletteRegistry.h"
#include "graphics/images/SquishImageHeader.h"
#include "graphics/images/SquishImageSet.h"
#include "graphics/images/SquishStream.h"
#include "graphics/images/StoredImageSet.h"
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

// A palette of the same colours found by a later block is not held once more by the block itself: it
// goes with the last header that holds it.
TEST(PaletteTest, APaletteGoesWithTheLastHeaderThatHoldsIt) {
  const std::vector<uint32_t> colors = {10, 20, 30};
  const uint32_t id = Qel::Palette::ComputeId(3, colors.data());
  // Other cases of this process may have left palettes held.
  const uint64_t before = Qel::GetRegisteredPaletteBytes();
  {
    const auto set = ReadSet({PalettedImage(id, colors, 1), PalettedImage(id, colors, 2)});
    ASSERT_EQ(set->GetImageCount(), 2u);
    EXPECT_EQ(set->GetImage(0).GetHeader().GetPalette()->GetReferenceCount(), 2);
    EXPECT_EQ(Qel::GetRegisteredPaletteBytes(), before + 12);
  }
  EXPECT_EQ(Qel::FindPalette(id), nullptr);
  EXPECT_EQ(Qel::GetRegisteredPaletteBytes(), before);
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
  Qel::ReleasePalette(held.back());
  held.pop_back();
  const auto taken = ReadSet({PalettedImage(blockId, block, 3)});
  EXPECT_EQ(taken->GetImageCount(), 1u);
  for (Qel::Palette* palette : held) Qel::ReleasePalette(palette);
}

class PaletteSurfaceTest : public ImageTest {};

// The palettes of a set's images are held by the surface made from it: a later set naming one by id
// alone finds it while that surface lives, and the registry is empty again once every surface made
// with it is freed.
TEST_F(PaletteSurfaceTest, APalettesRegistrationGoesWithTheLastImageMadeWithIt) {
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
  byId.paletteCount = 0;
  auto read = [&](const test::StoredImage& image) {
    test::StoredImageSetRecord record;
    record.bitsPerPixel = 16;
    record.images = {image};
    auto stream = StreamOf(test::WriteStoredImageSet(record));
    std::shared_ptr<Qel::DrawingSurface> surface;
    EXPECT_TRUE(Qel::ReadStoredImageSet(surface, &blending, *stream));
    return surface;
  };
  auto registered = [&] {
    Qel::Palette* found = Qel::FindPalette(id);
    if (found) found->ReleaseReference();
    return found != nullptr;
  };

  auto firstSurface = read(first);
  ASSERT_NE(firstSurface, nullptr);
  EXPECT_TRUE(registered());
  auto secondSurface = read(byId);
  ASSERT_NE(secondSurface, nullptr);
  firstSurface.reset();
  EXPECT_TRUE(registered());
  secondSurface.reset();
  EXPECT_FALSE(registered());
}

}  // namespace
}  // namespace memtest
