// The exact inflation of an image's stored pixels: what zlib's uncompress accepts, and nothing else.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/surfaces/FilledSurface.h"

namespace {

// compressBound gives the worst-case output size, so compress2 always has room; it writes the
// actual length back into size, and the vector is then trimmed to it. Level 0 gives stored
// (uncompressed) blocks.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level), Z_OK);
  out.resize(size);
  return out;
}

// An index past the end is ignored, so a change aimed at a stream too short for it leaves the
// stream as it was.
void Flip(std::vector<uint8_t>& stream, size_t at, uint8_t bits) {
  if (at < stream.size()) stream[at] = static_cast<uint8_t>(stream[at] ^ bits);
}

// zlib's own answer: uncompress into exactly size bytes.
bool Uncompresses(const std::vector<uint8_t>& stream, size_t size) {
  // The buffer holds one spare byte so that data() points at real storage even when size is 0.
  // Only size bytes are offered, so a stream that inflates longer fails, and one that inflates
  // shorter leaves inflated below size.
  std::vector<uint8_t> out(size + 1);
  uLongf inflated = static_cast<uLongf>(size);
  return uncompress(out.data(), &inflated, stream.data(), static_cast<uLong>(stream.size())) == Z_OK &&
         inflated == size;
}

bool Inflates(const std::vector<uint8_t>& stream, size_t size, std::vector<uint8_t>* out = nullptr) {
  // As in Uncompresses, the spare byte keeps the pointer valid for a size of 0. It is dropped
  // again before the result is handed back.
  std::vector<uint8_t> buffer(size + 1);
  const bool inflated =
      Qel::InflateExactly(stream.data(), static_cast<uint32_t>(stream.size()), buffer.data(), size);
  buffer.resize(size);
  if (out) *out = buffer;
  return inflated;
}

// The same seed always gives the same bytes. With 97-byte runs, bytes 0 to 96 are random, 97 to
// 290 are 0x40, and 291 to 387 are random again.
std::vector<uint8_t> Pixels(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  // Runs and noise, as image rows are: both kinds of block and long back references.
  for (size_t i = 0; i < size; ++i) bytes[i] = (i / 97) % 3 == 0 ? static_cast<uint8_t>(random()) : 0x40;
  return bytes;
}

}  // namespace

TEST(InflateExactly, AcceptsAndRefusesWhatUncompressDoes) {
  const std::vector<uint8_t> pixels = Pixels(70000, 5);
  const std::vector<uint8_t> good = Compress(pixels);
  // Each damaged case starts from its own copy of the good stream, so no case sees another's
  // change.
  const auto with = [&good](auto change) {
    std::vector<uint8_t> stream = good;
    change(stream);
    return stream;
  };
  // A header's two bytes, read as CMF times 256 plus FLG, must be a multiple of 31. For CMF 0x77,
  // 0x7701 % 31 is 23, so 8 is added, giving FLG 0x09 and 0x7709, which is 31 times 983. A CMF of
  // 0x77 names method 7 rather than deflate's 8.
  const struct {
    const char* what;
    std::vector<uint8_t> stream;
    size_t size;
    bool accepted;
  } cases[] = {
      {"whole", good, pixels.size(), true},
      {"stored blocks", Compress(pixels, 0), pixels.size(), true},
      {"bytes after the stream", with([](auto& s) {
         // Bytes after the checksum are not read, so the stream is still accepted.
         s.insert(s.end(), {1, 2, 3});
       }),
       pixels.size(), true},
      {"one byte more asked", good, pixels.size() + 1, false},
      {"one byte fewer asked", good, pixels.size() - 1, false},
      {"checksum changed", with([](auto& s) { Flip(s, s.size() - 1, 0x01); }), pixels.size(), false},
      {"checksum's first byte changed", with([](auto& s) { Flip(s, s.size() - 4, 0x80); }), pixels.size(),
       false},
      {"checksum cut short", with([](auto& s) { s.pop_back(); }), pixels.size(), false},
      {"checksum missing", with([](auto& s) { s.resize(s.size() - 4); }), pixels.size(), false},
      {"data cut short", with([](auto& s) { s.resize(s.size() / 2); }), pixels.size(), false},
      {"header check broken", with([](auto& s) { Flip(s, 1, 0x01); }), pixels.size(), false},
      {"another method", with([](auto& s) { s[0] = 0x77, s[1] = 0x01 + (31 - (0x7701 % 31)) % 31; }),
       pixels.size(), false},
      {"window too large",
       with([](auto& s) { s[0] = 0x88, s[1] = static_cast<uint8_t>((31 - (0x8800 % 31)) % 31); }),
       pixels.size(), false},
      {"preset dictionary",
       with([](auto& s) { s[1] = static_cast<uint8_t>(0x20 + (31 - (0x7820 % 31)) % 31); }), pixels.size(),
       false},
      {"one byte", std::vector<uint8_t>{0x78}, 1, false},
      {"nothing", std::vector<uint8_t>{}, 1, false},
      {"empty contents into nothing", Compress({}), 0, true},
      {"one byte into nothing", Compress({9}), 0, Uncompresses(Compress({9}), 0)},
      {"empty contents into a byte", Compress({}), 1, false},
  };
  // Every case must meet zlib's own answer as well as its expected one, so a wrong expectation in
  // the table also shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Uncompresses(c.stream, c.size), c.accepted);
    std::vector<uint8_t> out;
    EXPECT_EQ(Inflates(c.stream, c.size, &out), c.accepted);
    // The contents are compared only where the whole image was asked for and accepted.
    if (c.accepted && c.size == pixels.size()) {
      EXPECT_EQ(out, pixels);
    }
  }
}

// Every damage of a stream, a byte changed anywhere or the stream cut anywhere, meets the answer
// zlib gives it.
TEST(InflateExactly, MeetsUncompressOnDamagedStreams) {
  // A fixed seed makes every damaged stream the same on each run.
  std::mt19937 random(77);
  for (const size_t size : {1, 300, 5000, 40000}) {
    const std::vector<uint8_t> pixels = Pixels(size, static_cast<uint32_t>(size));
    const std::vector<uint8_t> good = Compress(pixels);
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<uint8_t> stream = good;
      // at is below the stream's size, so a cut always removes at least one byte, and at 0 leaves
      // an empty stream.
      const size_t at = random() % stream.size();
      if (trial % 3 == 0) {
        stream.resize(at);
      } else {
        stream[at] = static_cast<uint8_t>(stream[at] ^ (1u << (random() % 8)));
      }
      SCOPED_TRACE("size " + std::to_string(size) + ", trial " + std::to_string(trial) + " at " +
                   std::to_string(at));
      // The test stops at the first disagreement, and the trace names the size, the trial and the
      // damaged place.
      ASSERT_EQ(Inflates(stream, size), Uncompresses(stream, size));
    }
  }
}
