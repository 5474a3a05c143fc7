// The Adler-32 checksum against zlib's own, over the lengths where its steps and blocks meet.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Adler32.h"

namespace {

uint32_t ZlibAdler(uint32_t start, const std::vector<uint8_t>& bytes) {
  // zlib answers its starting sum, not the sum given, when asked about no memory at all.
  if (bytes.empty()) return start;
  return static_cast<uint32_t>(adler32(start, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

TEST(Adler32, GivesZlibsSumAtEveryLengthAroundItsStepsAndBlocks) {
  std::mt19937 random(51);
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 70; ++n) lengths.push_back(n);
  // A block of 5536 bytes is summed before each reduction: either side of one, two and many.
  for (size_t n : {5520, 5535, 5536, 5537, 5552, 5553, 11072, 11073, 11090, 11100, 100003, 1 << 20})
    lengths.push_back(n);
  for (const size_t length : lengths) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::vector<uint8_t> bytes(length);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    // All bytes at their largest make the largest sums a block can hold.
    const std::vector<uint8_t> full(length, 0xFF);
    // Continued from a sum that is not the start, as from an earlier part.
    const uint32_t earlier = ZlibAdler(1, std::vector<uint8_t>(777, 0xFE));
    // The way this processor takes, and the way one without the wider steps takes.
    for (const auto sum : {&Qel::Adler32, &Qel::Adler32Baseline}) {
      EXPECT_EQ(sum(1, bytes.data(), bytes.size()), ZlibAdler(1, bytes));
      EXPECT_EQ(sum(1, full.data(), full.size()), ZlibAdler(1, full));
      EXPECT_EQ(sum(earlier, bytes.data(), bytes.size()), ZlibAdler(earlier, bytes));
    }
  }
}

TEST(Adler32, ReadsOnlyTheBytesItIsGivenWhereverTheyStart) {
  std::vector<uint8_t> bytes(4096 + 64);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  for (size_t offset = 0; offset < 33; ++offset) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    const std::vector<uint8_t> part(bytes.begin() + static_cast<ptrdiff_t>(offset),
                                    bytes.begin() + static_cast<ptrdiff_t>(offset + 4099));
    EXPECT_EQ(Qel::Adler32(1, bytes.data() + offset, part.size()), ZlibAdler(1, part));
    EXPECT_EQ(Qel::Adler32Baseline(1, bytes.data() + offset, part.size()), ZlibAdler(1, part));
  }
}
