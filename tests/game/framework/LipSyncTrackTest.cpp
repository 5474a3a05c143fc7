// The lip-sync track reader: shapes by play position, and the files that are no track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "framework/sound/LipSyncTrack.h"
#include "support/ArchiveContent.h"
#include "support/TempDir.h"
#include "support/WatchedStream.h"

namespace {

// Appends the value least significant byte first, the byte order the track reader takes.
void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Builds a track file: magic, entry count, the raw bits of the float time per entry, then one byte
// per entry. The count is written as given rather than taken from shapes, and the magic can be
// replaced, so damaged or foreign files can be made.
std::string Track(uint32_t count, float msPerShape, const std::vector<uint8_t>& shapes,
                  uint32_t magic = LipSyncTrack::kMagic) {
  std::string bytes;
  PutU32(bytes, magic);
  PutU32(bytes, count);
  uint32_t bits = 0;
  // memcpy carries the float's exact bit pattern into an integer without breaking aliasing rules.
  std::memcpy(&bits, &msPerShape, sizeof bits);
  PutU32(bytes, bits);
  bytes.append(shapes.begin(), shapes.end());
  return bytes;
}

// Reads the bytes as a track through an in-memory stream. An empty string leaves the block
// unallocated, so the reader sees a stream with nothing in it.
bool ReadTrack(LipSyncTrack& track, const std::string& bytes) {
  auto block = std::make_shared<Qel::MemoryBlock>();
  if (!bytes.empty()) {
    block->Allocate(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block->GetData(), bytes.data(), bytes.size());
  }
  Qel::MemStream stream;
  stream.SetMemoryBlock(block);
  return track.Read(stream);
}

}  // namespace

// The entry is the position divided by the time per entry, rounded to the nearest with halves
// going up, then held at the last entry. With 50 ms per entry, 24 ms gives 0.48 and entry 0 (10),
// 25 gives 0.5 and entry 1 (11), and 425 gives 8.5 and entry 9 (19). Every later position, up to
// the largest, stays on 19.
TEST(LipSyncTrack, ShapesFollowThePlayPositionToTheNearestEntry) {
  LipSyncTrack track;
  ASSERT_TRUE(ReadTrack(track, Track(10, 50.0f, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19})));
  EXPECT_EQ(track.GetShapeCount(), 10u);
  EXPECT_EQ(track.GetMsPerShape(), 50.0f);
  const struct {
    uint32_t positionMs;
    int shape;
  } cases[] = {{0, 10},   {24, 10},  {25, 11},  {74, 11},     {75, 12},         {424, 18},
               {425, 19}, {475, 19}, {500, 19}, {100000, 19}, {0xFFFFFFFFu, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.positionMs);
    EXPECT_EQ(track.ShapeAt(c.positionMs), c.shape);
  }
}

// At 10 ms per entry, 10, 20 and 30 ms pick entries 1 to 3, which hold 31, 200 and 255, and all of
// them read as shape 0; the 30 in entry 0 is kept.
TEST(LipSyncTrack, EntriesOfThirtyOneAndAboveMeanShapeZero) {
  LipSyncTrack track;
  ASSERT_TRUE(ReadTrack(track, Track(4, 10.0f, {30, 31, 200, 255})));
  EXPECT_EQ(track.ShapeAt(0), 30);
  EXPECT_EQ(track.ShapeAt(10), 0);
  EXPECT_EQ(track.ShapeAt(20), 0);
  EXPECT_EQ(track.ShapeAt(30), 0);
}

// A time per entry so small that the quotient lies far beyond any integer.
TEST(LipSyncTrack, ATinyTimePerEntryGivesTheLastEntryWithoutOverflow) {
  LipSyncTrack track;
  // Position 1 divided by 1e-30 is about 1e30, beyond every integer type, yet the result is still
  // the last entry.
  ASSERT_TRUE(ReadTrack(track, Track(3, 1e-30f, {1, 2, 3})));
  EXPECT_EQ(track.ShapeAt(0), 1);
  EXPECT_EQ(track.ShapeAt(1), 3);
  EXPECT_EQ(track.ShapeAt(0xFFFFFFFFu), 3);
}

TEST(LipSyncTrack, FilesThatHoldNoWholeTrackAreNoTrack) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string tooShort = "it is too short to be a track";
  const std::string cutHeader = "it is cut short inside its header";
  const std::string badTime = "its time per entry is not a positive number";
  // The full header is 12 bytes, so 3 bytes is too short and 10 bytes is cut inside the header.
  // The wave header is given an explicit length of 16 because it holds zero bytes that would end a
  // plain C string. A count above kMaxEntries gets its own message, while exactly kMaxEntries
  // passes that check and fails only because entries are missing.
  const struct {
    const char* what;
    std::string bytes;
    std::string failure;
  } cases[] = {
      {"empty", "", tooShort},
      {"cut in the magic", Track(1, 50.0f, {1}).substr(0, 3), tooShort},
      {"cut in the header", Track(1, 50.0f, {1}).substr(0, 10), cutHeader},
      {"another magic", Track(2, 50.0f, {1, 2}, 0xF0000001u),
       "it does not begin with the track mark (0xF0000001 instead of 0xF0000002)"},
      {"a wave file", std::string("RIFF\x24\0\0\0WAVEfmt ", 16),
       "it does not begin with the track mark (0x46464952 instead of 0xF0000002)"},
      {"no entries", Track(0, 50.0f, {}), "it holds no entries"},
      {"zero time per entry", Track(2, 0.0f, {1, 2}), badTime},
      {"negative time per entry", Track(2, -50.0f, {1, 2}), badTime},
      {"time per entry not a number", Track(2, nan, {1, 2}), badTime},
      {"infinite time per entry", Track(2, inf, {1, 2}), badTime},
      {"fewer entries than counted", Track(5, 50.0f, {1, 2, 3, 4}),
       "it is cut short: it holds fewer than the 5 entries it announces"},
      {"as many entries as a track may hold, cut short", Track(LipSyncTrack::kMaxEntries, 50.0f, {1, 2, 3}),
       "it is cut short: it holds fewer than the 262144 entries it announces"},
      {"a count beyond any spoken line", Track(LipSyncTrack::kMaxEntries + 1, 50.0f, {1, 2, 3}),
       "it announces 262145 entries; a spoken line needs no more than 262144"},
      {"a count beyond any file", Track(0xFFFFFFFFu, 50.0f, {1, 2, 3}),
       "it announces 4294967295 entries; a spoken line needs no more than 262144"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LipSyncTrack track;
    // Every case makes Read return false, records the listed reason and leaves an empty track.
    EXPECT_FALSE(ReadTrack(track, c.bytes));
    EXPECT_EQ(track.GetFailure(), c.failure);
    EXPECT_TRUE(track.IsEmpty());
    EXPECT_EQ(track.GetShapeCount(), 0u);
    // A refused track still answers ShapeAt, with 0 at both positions tried.
    EXPECT_EQ(track.ShapeAt(0), 0);
    EXPECT_EQ(track.ShapeAt(1000), 0);
  }
}

// Bytes past the announced entries are not an error. A later refused read clears the earlier track
// and sets the time per entry back to 1.
TEST(LipSyncTrack, BytesAfterTheEntriesAreIgnoredAndARefusedReadEmptiesTheTrack) {
  LipSyncTrack track;
  ASSERT_TRUE(ReadTrack(track, Track(2, 50.0f, {4, 5}) + "trailing"));
  EXPECT_EQ(track.GetShapeCount(), 2u);
  EXPECT_EQ(track.ShapeAt(50), 5);
  EXPECT_EQ(track.GetFailure(), "");
  EXPECT_FALSE(ReadTrack(track, Track(0, 50.0f, {})));
  EXPECT_TRUE(track.IsEmpty());
  EXPECT_EQ(track.GetMsPerShape(), 1.0f);
}

// Members of an archive that inflate to far more than their archive bytes: a count beyond what a
// spoken line needs is refused from the header, before an entry is read.
TEST(LipSyncTrack, ACountBeyondASpokenLineIsRefusedFromAnArchiveMemberBeforeItsEntries) {
  // Each member is stored deflated (method 8), so the long runs of identical entries fit in a
  // small archive. Gibi.snc and OneTooMany.snc are refused after only the 12-byte header.
  // Most.snc, at exactly kMaxEntries, is read whole: 12 + 262144 bytes.
  const uint32_t most = LipSyncTrack::kMaxEntries;
  const struct {
    const char* name;
    std::string bytes;
    std::string failure;  // empty: the track is read
    uint64_t read;        // bytes taken from the member
  } cases[] = {
      {"Gibi.snc", Track(1u << 30, 50.0f, std::vector<uint8_t>(900000, 1)),
       "it announces 1073741824 entries; a spoken line needs no more than 262144", 12},
      {"OneTooMany.snc", Track(most + 1, 50.0f, std::vector<uint8_t>(most + 1, 2)),
       "it announces 262145 entries; a spoken line needs no more than 262144", 12},
      {"Most.snc", Track(most, 50.0f, std::vector<uint8_t>(most, 3)), "", 12 + uint64_t{most}},
  };
  std::vector<test::ZipMember> members;
  for (const auto& c : cases) members.push_back({c.name, c.bytes, 8});
  test::TempDir dir;
  test::WriteZip(dir.Path() / "voice.qel", members);
  const std::string archive = test::ReadFile(dir.Path() / "voice.qel");
  // This shows the members are compressed: the entries of each large member alone far exceed this
  // size.
  ASSERT_LT(archive.size(), 20000u);
  auto block = std::make_shared<Qel::MemoryBlock>();
  ASSERT_TRUE(block->Allocate(static_cast<uint32_t>(archive.size())));
  std::memcpy(block->GetData(), archive.data(), archive.size());
  auto archiveStream = std::make_shared<Qel::MemStream>();
  archiveStream->SetMemoryBlock(block);
  Qel::ResourceZipfile zip;
  ASSERT_TRUE(zip.OpenArchive(archiveStream));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name(c.name);
    std::shared_ptr<Qel::Stream> member;
    // Members are found by the hash of the name without its extension, under the lip-sync type.
    zip.OpenStream(Qel::NameHash(name.substr(0, name.find('.'))), Qel::kTypeLipSync, member);
    ASSERT_NE(member, nullptr);
    // WatchedStream records how many bytes the reader asks for, which lets the test show that a
    // refusal reads only the header.
    test::WatchedStream counted(member);
    LipSyncTrack track;
    EXPECT_EQ(track.Read(counted), c.failure.empty());
    EXPECT_EQ(track.GetFailure(), c.failure);
    EXPECT_EQ(counted.GetAsked().bytesRead, c.read);
    // A track that is read holds all kMaxEntries entries; a refused one holds none.
    EXPECT_EQ(track.GetShapeCount(), c.failure.empty() ? most : 0u);
  }
}
