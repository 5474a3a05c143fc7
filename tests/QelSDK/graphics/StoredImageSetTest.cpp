// Stored-image sets of sprite files below version 7: raw and run-length rows, positions, depths,
// colour keys, and sets that lie about their sizes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ArchivedBytes.h"
#include "ImageTestSupport.h"
#include "core/ResourceZipfile.h"
#include "graphics/images/SquishImage.h"
#include "graphics/images/SquishImageHeader.h"
#include "graphics/images/SquishImageSet.h"
#include "graphics/images/SquishStream.h"
#include "graphics/images/StoredImageSet.h"
#include "support/ImageRecords.h"
#include "support/OutOfMemoryStream.h"
#include "support/WatchedStream.h"

namespace memtest {
namespace {

constexpr uint32_t kRaw = 0x200;
constexpr uint32_t kRunLength = 0x400;

test::StoredImage Image16(uint16_t width, uint16_t height, uint32_t flags, std::vector<uint8_t> data,
                          uint16_t x = 0, uint16_t y = 0) {
  test::StoredImage image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 16;
  image.pitch = static_cast<uint16_t>(width * 2);
  image.flags = flags;
  image.data = std::move(data);
  image.x = x;
  image.y = y;
  return image;
}

test::StoredImageSetRecord Set(uint16_t bits, std::vector<test::StoredImage> images, uint16_t width = 0,
                               uint16_t height = 0) {
  test::StoredImageSetRecord set;
  set.bitsPerPixel = bits;
  set.width = width;
  set.height = height;
  set.images = std::move(images);
  return set;
}

// Units of bits / 8 bytes each, little-endian.
std::vector<uint8_t> Units(int bits, const std::vector<uint32_t>& units) {
  std::vector<uint8_t> bytes;
  for (uint32_t u : units) {
    for (int b = 0; b < bits / 8; ++b) bytes.push_back(static_cast<uint8_t>(u >> (8 * b)));
  }
  return bytes;
}

std::vector<uint8_t> Units16(const std::vector<uint32_t>& units) {
  return Units(16, units);
}

test::StoredImage ImageOf(int bits, uint16_t width, uint16_t height, uint32_t flags,
                          std::vector<uint8_t> data) {
  test::StoredImage image = Image16(width, height, flags, std::move(data));
  image.bitsPerPixel = static_cast<uint16_t>(bits);
  image.pitch = static_cast<uint16_t>(width * bits / 8);
  return image;
}

// Reads a set through the stored-image reader and decodes it into a buffer of its own depth, whatever
// format a device would give it; the buffer starts filled with 0xEE so that every write shows.
struct Decoded {
  bool read = false;
  bool decoded = false;
  SquishImageLayout layout;
  std::vector<uint32_t> values;
  std::vector<uint8_t> buffer;
};

Decoded DecodeSet(const std::vector<uint8_t>& bytes, int bits, int margin = 0) {
  auto stream = StreamOf(bytes);
  SquishStream file(stream.get());
  SquishImageSet set;
  Decoded out;
  out.read = set.Read(file);
  out.layout = {set.GetWidth(), set.GetHeight(), bits, set.GetWidth() * bits / 8};
  // The margin lies past the layout's last row; nothing may be written there.
  out.buffer.assign(static_cast<size_t>(out.layout.pitch) * out.layout.height + margin, 0xEE);
  out.decoded = set.Decode(out.buffer.data(), out.layout);
  for (int y = 0; y < out.layout.height; ++y) {
    for (int x = 0; x < out.layout.width; ++x) {
      uint32_t v = 0;
      for (int b = 0; b < bits / 8; ++b) {
        v |= uint32_t{out.buffer[static_cast<size_t>(y) * out.layout.pitch + x * bits / 8 + b]} << (8 * b);
      }
      out.values.push_back(v);
    }
  }
  return out;
}

class StoredImageSetTest : public ImageTest {
protected:
  void TearDown() override {
    unsetenv("PILO_TRACE");
    ImageTest::TearDown();
  }

  // The set's surface on a display that keeps every format; null when none was made.
  MemorySurface* Read(const std::vector<uint8_t>& bytes) {
    auto stream = StreamOf(bytes);
    surface.reset();
    read = Qel::ReadStoredImageSet(surface, &blending, *stream);
    return dynamic_cast<MemorySurface*>(surface.get());
  }

  std::shared_ptr<Qel::DrawingSurface> surface;
  bool read = false;
};

TEST_F(StoredImageSetTest, RawAndRunLengthImagesDecodeAtTheirPositionsOntoACleanBuffer) {
  // A 2 x 2 raw image with rows padded to 6 bytes at (1, 0), a 3 x 1 run-length image at (0, 3): the set
  // grows to 3 x 4, and what neither covers is 0.
  test::StoredImage raw =
      Image16(2, 2, kRaw, {0x11, 0x11, 0x22, 0x22, 0xEE, 0xEE, 0x33, 0x33, 0x44, 0x44, 0xEE, 0xEE}, 1, 0);
  raw.pitch = 6;
  test::StoredImage runs = Image16(3, 1, kRunLength, Units16({0x8000, 0x5555, 0x0001, 0x6666}), 0, 3);
  MemorySurface* pixels = Read(test::WriteStoredImageSet(Set(16, {raw, runs})));
  ASSERT_TRUE(read);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->GetPixelFormat(), Qel::kPixelFormatA4R4G4B4);
  ASSERT_EQ(pixels->GetWidth(), 3);
  ASSERT_EQ(pixels->GetHeight(), 4);
  EXPECT_EQ(PixelsOf(*pixels), (std::vector<uint32_t>{0, 0x1111, 0x2222,  //
                                                      0, 0x3333, 0x4444,  //
                                                      0, 0, 0,            //
                                                      0x5555, 0x6666, 0x6666}));
  EXPECT_TRUE(pixels->HasColorKey());
}

TEST_F(StoredImageSetTest, RunLengthUnitsOfEveryDepth) {
  struct Case {
    int bits;
    uint16_t width;
    uint16_t height;
    std::vector<uint32_t> units;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      // Literal a b c, then d twice.
      {8, 5, 1, {0x82, 'a', 'b', 'c', 0x01, 'd'}, {'a', 'b', 'c', 'd', 'd'}},
      // 0x8000 is followed by exactly one literal pixel.
      {16, 2, 1, {0x8000, 0x1234, 0x0000, 0x5678}, {0x1234, 0x5678}},
      // The source runs on across rows without alignment.
      {16, 3, 2, {0x0002, 0x0A0A, 0x8002, 1, 2, 3}, {0x0A0A, 0x0A0A, 0x0A0A, 1, 2, 3}},
      {32, 3, 1, {0x80000000, 0xFF112233, 0x00000001, 0x80FFFFFF}, {0xFF112233, 0x80FFFFFF, 0x80FFFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits");
    const Decoded d =
        DecodeSet(test::WriteStoredImageSet(
                      Set(static_cast<uint16_t>(c.bits),
                          {ImageOf(c.bits, c.width, c.height, kRunLength, Units(c.bits, c.units))})),
                  c.bits);
    EXPECT_TRUE(d.read);
    EXPECT_TRUE(d.decoded);
    EXPECT_EQ(d.values, c.expected);
  }
}

// "0x7FFF repeats the next pixel 32768 times": a run that long went on past the row and the buffer.
// A run ends at its row's end; the next row starts with the next unit.
TEST_F(StoredImageSetTest, RunsStopAtTheEndOfTheirRow) {
  struct Case {
    const char* what;
    int bits;
    std::vector<uint32_t> units;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"repeat 32768",
       16,
       {0x7FFF, 0x1111, 0x7FFF, 0x2222},
       {0x1111, 0x1111, 0x1111, 0x2222, 0x2222, 0x2222}},
      {"repeat 2^31", 32, {0x7FFFFFFF, 7, 0x7FFFFFFF, 9}, {7, 7, 7, 9, 9, 9}},
      {"repeat 128", 8, {0x7F, 1, 0x7F, 2}, {1, 1, 1, 2, 2, 2}},
      // A literal run past the row's end: its remaining values are read past, not drawn.
      {"literal 5 in a row of 3", 16, {0x8004, 1, 2, 3, 4, 5, 0x0002, 6}, {1, 2, 3, 6, 6, 6}},
      {"literal 32768 with too few values", 16, {0x0002, 4, 0xFFFF, 1, 2}, {4, 4, 4, 1, 2, 0xEEEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d =
        DecodeSet(test::WriteStoredImageSet(Set(static_cast<uint16_t>(c.bits),
                                                {ImageOf(c.bits, 3, 2, kRunLength, Units(c.bits, c.units))})),
                  c.bits, 64);
    EXPECT_TRUE(d.decoded);
    std::vector<uint32_t> expected = c.expected;
    if (c.bits == 32) {
      for (uint32_t& v : expected) v = v == 0xEEEE ? 0xEEEEEEEE : v;
    } else if (c.bits == 8) {
      for (uint32_t& v : expected) v = v == 0xEEEE ? 0xEE : v;
    }
    EXPECT_EQ(d.values, expected);
    const std::vector<uint8_t> margin(d.buffer.end() - 64, d.buffer.end());
    EXPECT_EQ(margin, std::vector<uint8_t>(64, 0xEE));
  }
}

// Data shorter than the image's rows is read only as far as it goes: raw rows are copied to the
// data's end, run-length decoding stops at the last whole unit.
TEST_F(StoredImageSetTest, DecodingReadsNoFurtherThanTheImagesData) {
  struct Case {
    const char* what;
    uint32_t flags;
    std::vector<uint8_t> data;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"raw, a row and a half", kRaw, {1, 0, 2, 0, 3, 0, 4, 0}, {1, 2, 3, 4, 0, 0, 0, 0, 0}},
      {"raw, half a pixel", kRaw, {1, 0, 2, 0, 3, 0, 9}, {1, 2, 3, 9, 0, 0, 0, 0, 0}},
      {"run-length, a run without its pixel",
       kRunLength,
       {0x02, 0x00, 5, 0, 0x02, 0x00},
       {5, 5, 5, 0, 0, 0, 0, 0, 0}},
      {"run-length, half a unit", kRunLength, {0x02, 0x80, 5, 0, 6, 0, 7}, {5, 6, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySurface* pixels = Read(test::WriteStoredImageSet(Set(16, {Image16(3, 3, c.flags, c.data)})));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PixelsOf(*pixels), c.expected);
  }
}

TEST_F(StoredImageSetTest, AnImageOfAnotherDepthIsDroppedAndOnlyTheFirstDepthCounts) {
  test::StoredImage first = ImageOf(32, 1, 1, kRaw, {1, 2, 3, 4});
  test::StoredImage other = ImageOf(16, 4, 4, kRaw, std::vector<uint8_t>(32, 7));
  auto stream = StreamOf(test::WriteStoredImageSet(Set(0, {first, other})));
  SquishStream file(stream.get());
  SquishImageSet set;
  ASSERT_TRUE(set.Read(file));
  EXPECT_EQ(set.GetImageCount(), 1u);
  EXPECT_EQ(set.GetBitsPerPixel(), 32);
  EXPECT_EQ(set.GetWidth(), 1);
  EXPECT_EQ(set.GetHeight(), 1);
  // A depth taken from the image sets no alpha: only a set header of 32 bits does.
  EXPECT_FALSE(set.HasAlpha());
  EXPECT_EQ(set.GetPixelFormat(), Qel::PixelFormat(0));
}

TEST_F(StoredImageSetTest, SetsOf8Or24BitsHaveTheEmptyFormatAndNoDecodedPixels) {
  for (const int bits : {8, 24}) {
    SCOPED_TRACE(bits);
    blending.requests.clear();
    Read(test::WriteStoredImageSet(
        Set(static_cast<uint16_t>(bits), {ImageOf(bits, 2, 2, kRaw, std::vector<uint8_t>(bits / 2, 9))})));
    ASSERT_EQ(blending.requests.size(), 1u);
    EXPECT_EQ(blending.requests[0].format, Qel::PixelFormat(0));
    EXPECT_EQ(blending.requests[0].pitch, 0);
    EXPECT_FALSE(read);
    EXPECT_EQ(surface, nullptr);
  }
}

TEST_F(StoredImageSetTest, A32BitSetIsA8R8G8B8) {
  MemorySurface* pixels =
      Read(test::WriteStoredImageSet(Set(32, {ImageOf(32, 2, 1, kRaw, {1, 2, 3, 4, 5, 6, 7, 8})})));
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->GetPixelFormat(), Qel::kPixelFormatA8R8G8B8);
  EXPECT_EQ(PixelsOf(*pixels), (std::vector<uint32_t>{0x04030201, 0x08070605}));
}

// A data size beyond the stream holds only the bytes that are there, whatever the header claims, and
// those decode like any others beside what was read before.
TEST_F(StoredImageSetTest, SizesBeyondTheStreamHoldOnlyWhatTheStreamHas) {
  test::StoredImage good = Image16(1, 1, kRaw, {0x34, 0x12});
  for (const uint32_t claimed : {0xFFFFFFFFu, 3u}) {
    SCOPED_TRACE(claimed);
    test::StoredImage lying = Image16(1, 1, kRaw, {0x78, 0x56}, 1, 0);
    lying.dataSize = claimed;
    const std::vector<uint8_t> bytes = test::WriteStoredImageSet(Set(16, {good, lying}));
    MemorySurface* pixels = Read(bytes);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PixelsOf(*pixels), (std::vector<uint32_t>{0x1234, 0x5678}));

    auto stream = StreamOf(bytes);
    SquishStream file(stream.get());
    SquishImageSet set;
    ASSERT_TRUE(set.Read(file));
    ASSERT_EQ(set.GetImageCount(), 2u);
    EXPECT_EQ(set.GetImage(1).GetHeader().GetDataSize(), claimed);
    EXPECT_EQ(set.GetImage(1).GetDataSize(), 2u);
  }
}

// A file that ends inside an image's data: the pixels that arrived are decoded, those it did not reach
// stay clear, and the images before it stand.
TEST_F(StoredImageSetTest, AnImageCutShortInItsDataDecodesWhatArrived) {
  struct Case {
    const char* what;
    test::StoredImage image;
    size_t cut;  // bytes cut from the end of the file
    std::vector<uint32_t> expected;
  };
  const test::StoredImage raw = Image16(3, 2, kRaw, {1, 0, 2, 0, 3, 0, 4, 1, 5, 0, 6, 0}, 0, 1);
  const test::StoredImage runs = Image16(3, 2, kRunLength, Units16({0x8002, 1, 2, 3, 0x0002, 7}), 0, 1);
  const Case cases[] = {
      {"raw, a row and a half", raw, 4, {9, 9, 9, 1, 2, 3, 0x104, 0, 0}},
      {"raw, half a pixel", raw, 5, {9, 9, 9, 1, 2, 3, 4, 0, 0}},
      {"raw, only the first byte", raw, 11, {9, 9, 9, 1, 0, 0, 0, 0, 0}},
      {"run-length, a literal run cut inside", runs, 6, {9, 9, 9, 1, 2, 0, 0, 0, 0}},
      {"run-length, a repeat without its pixel", runs, 2, {9, 9, 9, 1, 2, 3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes =
        test::WriteStoredImageSet(Set(16, {Image16(3, 1, kRaw, {9, 0, 9, 0, 9, 0}), c.image}));
    bytes.resize(bytes.size() - c.cut);
    MemorySurface* pixels = Read(bytes);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PixelsOf(*pixels), c.expected);
  }
}

// A set's header claims up to 65535 x 65535 pixels for nothing; its buffer is allocated and copied whole.
TEST_F(StoredImageSetTest, ASetTooLargeToHoldMakesNoSurface) {
  for (const auto& [width, height] :
       {std::pair<uint16_t, uint16_t>{65535, 65535}, {65535, 300}, {2048, 2049}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    Read(test::WriteStoredImageSet(Set(32, {ImageOf(32, 1, 1, kRaw, {1, 2, 3, 4})}, width, height)));
    EXPECT_FALSE(read);
    EXPECT_EQ(surface, nullptr);
  }
  EXPECT_TRUE(blending.requests.empty());
  // An image's position and size add to 131070 pixels without wrapping.
  test::StoredImage far = ImageOf(16, 65535, 1, kRaw, {1, 0});
  far.x = 65535;
  auto stream = StreamOf(test::WriteStoredImageSet(Set(16, {far})));
  SquishStream file(stream.get());
  SquishImageSet set;
  ASSERT_TRUE(set.Read(file));
  EXPECT_EQ(set.GetWidth(), 131070);
  EXPECT_EQ(set.GetBufferSize(), 262140u);
}

TEST_F(StoredImageSetTest, ATruncatedSetDecodesWhatItHolds) {
  const std::vector<uint8_t> whole = test::WriteStoredImageSet(
      Set(16, {Image16(2, 1, kRaw, {1, 0, 2, 0}), Image16(2, 1, kRaw, {3, 0, 4, 0}, 0, 1)}));
  // Cut inside the second image's header: the first image stands.
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 8 + 28 + 10);
  MemorySurface* pixels = Read(cut);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(PixelsOf(*pixels), (std::vector<uint32_t>{1, 2}));
}

TEST_F(StoredImageSetTest, ColourKeysPackForEachLayoutCode) {
  // Stored bytes blue, green, red, alpha.
  const uint8_t key[4] = {0x1F, 0x84, 0xF8, 0x80};
  struct Case {
    uint32_t code;
    uint32_t packed;
  };
  const Case cases[] = {
      {1, 0x1F},
      {2, (0x1Fu << 11) | (0x10u << 6) | (0x03u << 1) | 1},
      {4, (1u << 15) | (0x1Fu << 10) | (0x10u << 5) | 0x03u},
      {8, (0x1Fu << 11) | (0x21u << 5) | 0x03u},
      {16, (0x03u << 11) | (0x10u << 6) | (0x1Fu << 1) | 1},
      {32, (0x03u << 11) | (0x21u << 5) | 0x1Fu},
      {64, 0x80F8841F},
      {128, 0x80F8841F},
      {0x40000, 0x8F81},
      {3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    test::StoredImage image = Image16(1, 1, kRaw | 0x1000 | c.code, {0, 0});
    std::copy(key, key + 4, image.key);
    auto stream = StreamOf(test::WriteStoredImageSet(Set(16, {image})));
    SquishStream file(stream.get());
    SquishImageSet set;
    ASSERT_TRUE(set.Read(file));
    const SquishImageHeader& header = set.GetImage(0).GetHeader();
    EXPECT_EQ(header.GetColorKey(), 0x80F8841Fu);
    EXPECT_EQ(header.GetPackedKey(), c.packed);
  }
}

// An image's data may pass what decoding it reads (its rows when raw, two units a pixel and a run more a
// row when run-length) by a margin for a writer's padding, and is then passed over unheld, the next
// image read where it starts; an image that decodes nothing (a depth or an encoding the reader does not
// decode) holds none, and may take what an image of its size takes stored either way. Past that margin
// the data is refused unread: a member's stream is as long as its inflated size and passes data over
// only by inflating it, so a few hundred kilobytes of archive would cost seconds for one pixel. The set
// stops there, having read nothing of the data, and says why.
TEST_F(StoredImageSetTest, DataPastWhatItsImageCanHoldIsPassedOverWithinAMarginAndRefusedBeyondIt) {
  constexpr uint32_t kMargin = SquishImage::kDataMargin;
  constexpr uint32_t kFarPast = 8u << 20;
  struct Case {
    const char* what;
    test::StoredImage image;
    uint32_t most;  // what an image of its size can hold
    bool decodes;
    std::vector<uint32_t> expected;  // with the next image beside it; empty: no surface
    std::string passedOver;          // the line's words after "holds N bytes of data" or the image's size
  };
  test::StoredImage padded = Image16(2, 2, kRaw, {1, 0, 2, 0, 9, 9, 3, 0, 4, 0, 9, 9});
  padded.pitch = 6;
  const Case cases[] = {
      {"raw, one pixel", Image16(1, 1, kRaw, {0x34, 0x12}), 2, true, {0x1234, 0x5678}, ""},
      {"raw, rows padded past their pixels", padded, 12, true, {1, 2, 0x5678, 3, 4, 0}, ""},
      {"run-length",
       Image16(2, 1, kRunLength, Units16({0x0001, 0x4321})),
       12,
       true,
       {0x4321, 0x4321, 0x5678},
       ""},
      {"24 bits, which decode to nothing",
       ImageOf(24, 1, 1, kRaw, {1, 2, 3}),
       3,
       false,
       {},
       "has 24 bits a pixel, which the reader does not decode"},
      // Raw rows of 16 bits take 2 bytes, run-length units 8: either may be what it holds.
      {"an encoding the reader does not know",
       Image16(1, 1, 0x600, {0x34, 0x12}),
       8,
       false,
       {0, 0x5678},
       "has an encoding (0x600) the reader does not know"},
  };
  for (const Case& c : cases) {
    for (const uint32_t claimed : {c.most + kMargin, c.most + kMargin + 1, kFarPast}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << claimed << " bytes of data");
      const bool refused = claimed > c.most + kMargin;
      test::StoredImage claiming = c.image;
      claiming.data.resize(claimed, 0);
      std::vector<uint8_t> pixel(c.image.bitsPerPixel / 8, 0);
      pixel[0] = 0x78;
      pixel[1] = 0x56;
      test::StoredImage next = ImageOf(c.image.bitsPerPixel, 1, 1, kRaw, pixel);
      next.x = c.image.width;
      const std::vector<uint8_t> bytes =
          test::WriteStoredImageSet(Set(c.image.bitsPerPixel, {claiming, next}));

      Qel::ResourceZipfile zip;
      auto member = OpenArchived(zip, bytes);
      ASSERT_NE(member, nullptr);
      test::WatchedStream counted(member);
      SquishStream file(&counted);
      SquishImageSet set;
      setenv("PILO_TRACE", "1", 1);
      testing::internal::CaptureStderr();
      const bool setRead = set.Read(file);
      const std::string trace = testing::internal::GetCapturedStderr();
      const std::string image =
          "stored image of " + std::to_string(c.image.width) + " x " + std::to_string(c.image.height);
      if (refused) {
        EXPECT_FALSE(setRead);
        EXPECT_TRUE(set.StoppedAtDataPastUse());
        EXPECT_EQ(set.GetImageCount(), 0u);
        // The set's header, the image's and its position: not a byte of its data.
        EXPECT_EQ(counted.GetAsked().bytesRead, 8u + 20u + 4u);
        EXPECT_EQ(member->Tell(), 8u + 20u + 4u);
        EXPECT_NE(trace.find("WARN: " + image + " refused: " + std::to_string(claimed) +
                             " bytes of data, past the " + std::to_string(c.most) + " that " +
                             (c.decodes ? "decoding it reads" : "an image of its size holds") +
                             " by more than 64: nothing after it is read.\n"),
                  std::string::npos)
            << trace;
      } else {
        ASSERT_TRUE(setRead);
        EXPECT_FALSE(set.StoppedAtDataPastUse());
        ASSERT_EQ(set.GetImageCount(), 2u);
        EXPECT_EQ(set.GetImage(0).GetHeader().GetDataSize(), claimed);
        EXPECT_EQ(set.GetImage(0).GetDataSize(), c.decodes ? c.most : 0u);
        EXPECT_LE(counted.GetAsked().largestRead, 64u << 10);
        const std::string line = c.decodes ? image + " holds " + std::to_string(claimed) +
                                                 " bytes of data, of which decoding reads at most " +
                                                 std::to_string(c.most) + ": the rest is passed over.\n"
                                           : image + " " + c.passedOver + ": its " + std::to_string(claimed) +
                                                 " bytes of data are passed over.\n";
        EXPECT_NE(trace.find("WARN: " + line), std::string::npos) << trace;
      }

      // The same through the surface: the image after the passed-over data decodes in its place; a set
      // stopped at refused data makes none, and says why.
      Qel::ResourceZipfile again;
      auto stream = OpenArchived(again, bytes);
      ASSERT_NE(stream, nullptr);
      surface.reset();
      const char* failure = nullptr;
      testing::internal::CaptureStderr();
      const bool made = Qel::ReadStoredImageSet(surface, &blending, *stream, &failure);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(failure, refused ? Qel::kStoredDataPastUse : nullptr);
      if (refused || c.expected.empty()) {
        EXPECT_FALSE(made);
        EXPECT_EQ(surface, nullptr);
        continue;
      }
      ASSERT_TRUE(made);
      auto* pixels = dynamic_cast<MemorySurface*>(surface.get());
      ASSERT_NE(pixels, nullptr);
      EXPECT_EQ(PixelsOf(*pixels), c.expected);
    }
  }
}

// The images of one set hold no more data together than one image may: a set of many images that each
// hold what they can use is read up to that sum, and the image that would pass it is refused unheld.
TEST_F(StoredImageSetTest, TheImagesOfOneSetHoldNoMoreThanAnImageMay) {
  // 1024 x 1024 raw 16-bit rows are 2 MiB; 33 of them pass 64 MiB. The data is zeros, so the archive is
  // small.
  const uint16_t side = 1024;
  std::vector<test::StoredImage> images;
  for (int i = 0; i < 33; ++i) images.push_back(Image16(side, side, kRaw, std::vector<uint8_t>(2u << 20, 0)));
  Qel::ResourceZipfile zip;
  auto member = OpenArchived(zip, test::WriteStoredImageSet(Set(16, images)));
  ASSERT_NE(member, nullptr);
  SquishStream file(member.get());
  SquishImageSet set;
  setenv("PILO_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(set.Read(file));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(set.GetImageCount(), 32u);
  EXPECT_NE(
      trace.find("refused: 2097152 bytes of data, past the 67108864 that the images of one set may hold"),
      std::string::npos)
      << trace;
}

// Memory that cannot be had while a set is read refuses the set, and the file reads on.
TEST_F(StoredImageSetTest, MemoryThatCannotBeHadRefusesTheSetWithoutThrowing) {
  test::OutOfMemoryStream stream(1u << 30);
  setenv("PILO_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(read = Qel::ReadStoredImageSet(surface, &blending, stream));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(read);
  EXPECT_EQ(surface, nullptr);
  EXPECT_NE(trace.find("stored image set refused: no memory to read it"), std::string::npos) << trace;
}

// A line about a set read for a sprite file names that file first: the set has no name of its own, and
// a screen reads many sprites.
TEST_F(StoredImageSetTest, EachLineAboutASetNamesTheFileItIsIn) {
  const std::string name = "sprite 'Old' (0A0B0C0D) in /data/universal/Old.qel/Old.qela";
  test::StoredImage deep = ImageOf(8, 1, 1, kRaw | 0x2000, {0});
  deep.paletteId = 77;
  deep.palette.assign(300, 0xFF102030);
  test::StoredImage cut = Image16(2, 2, kRaw, {1, 0, 2, 0});
  cut.dataSize = 8;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string line;
  };
  const Case cases[] = {
      {"data past what its image can use",
       test::WriteStoredImageSet(Set(16, {Image16(1, 1, kRaw, {1, 0, 9, 9})})),
       "WARN: " + name + ": stored image of 1 x 1 holds 4 bytes of data, of which decoding reads at most 2"},
      {"data far past what its image can use",
       test::WriteStoredImageSet(Set(16, {Image16(1, 1, kRaw, std::vector<uint8_t>(200, 0))})),
       "WARN: " + name + ": stored image of 1 x 1 refused: 200 bytes of data"},
      {"an encoding the reader does not know",
       test::WriteStoredImageSet(Set(16, {Image16(1, 1, 0xE00, {1, 0})})),
       "WARN: " + name + ": stored image of 1 x 1 has an encoding (0xE00) the reader does not know"},
      {"a palette deeper than its image", test::WriteStoredImageSet(Set(8, {deep})),
       "WARN: " + name + ": stored image palette refused: 300 entries"},
      {"data cut short", test::WriteStoredImageSet(Set(16, {cut})),
       "WARN: " + name + ": stored image cut short: 8 bytes of data"},
      {"a set too large to hold", test::WriteStoredImageSet(Set(32, {}, 4096, 4096)),
       "WARN: " + name + ": stored image set of 4096 x 4096 refused: too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stream = StreamOf(c.bytes);
    surface.reset();
    setenv("PILO_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    Qel::ReadStoredImageSet(surface, &blending, *stream, nullptr, nullptr, name);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
    // Every line of the reader's is named, none only in part.
    EXPECT_EQ(trace.find("WARN: stored image"), std::string::npos) << trace;
  }
}

}  // namespace
}  // namespace memtest
