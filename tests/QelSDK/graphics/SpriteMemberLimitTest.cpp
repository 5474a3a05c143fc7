// Sprite files in deflated archive members that ask for far more than their content can need: a
// member's stream is as long as its inflated size, so counts and lengths that its bytes allow still
// ask for gigabytes. Each is refused before its cost, in words that say why; a failed allocation
// refuses the file and names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "SpriteFileTestSupport.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"
#include "core/ResourceZipfile.h"
#include "core/Stream.h"
#include "fixture-content/QelArchiveWriter.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/surfaces/ImageCharge.h"
#include "support/ArchiveContent.h"
#include "support/ImageRecords.h"

namespace {

// The bytes of a version-7 file before its first animation, and of an animation of no name before
// its frames; a frame of no flags is six bytes.
constexpr uint64_t kFileHeader = 12;
constexpr uint64_t kAnimationHeader = 9;
constexpr uint64_t kFrame = 6;

fixture::SpriteFileAnimation Frames(int frames) {
  fixture::SpriteFileAnimation animation;
  animation.m_frames.resize(static_cast<size_t>(frames));
  return animation;
}

// Animations of these many frames, each showing the one image of 1 x 1.
std::string FramesFile(const std::vector<int>& frames) {
  fixture::SpriteFile file;
  for (int count : frames) file.m_animations.push_back(Frames(count));
  file.m_images = {fixture::SpriteFileImage::Solid(1, 1, 0xFF336699)};
  return fixture::WriteSpriteFile(file);
}

// One animation showing each of the images of 1 x 1 whose stored compressed lengths are these, then
// padding enough for the longest, so that each length is within the stream.
struct Lying {
  std::string file;
  uint64_t unpadded = 0;
};

Lying LyingFile(const std::vector<uint32_t>& lengths) {
  std::vector<fixture::SpriteFileImage> images;
  uint32_t longest = 0;
  for (uint32_t length : lengths) {
    images.push_back(fixture::SpriteFileImage::Solid(1, 1, 0xFF336699));
    images.back().m_storedLength = length;
    longest = std::max(longest, length);
  }
  Lying lying;
  lying.file = fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(images)));
  lying.unpadded = lying.file.size();
  lying.file.append(longest, '\0');
  return lying;
}

// Images of noise, whose zlib data is as long as zlib makes it: longer than their rows.
std::string NoiseFile(int images, int32_t side) {
  std::vector<fixture::SpriteFileImage> noise;
  for (int i = 0; i < images; ++i) {
    fixture::SpriteFileImage image = fixture::SpriteFileImage::Solid(side, side, 0);
    const std::string bytes = test::Incompressible(image.m_pixels.size() * 4, static_cast<uint32_t>(i + 1));
    for (size_t p = 0; p < image.m_pixels.size(); ++p) {
      image.m_pixels[p] = static_cast<uint32_t>(static_cast<uint8_t>(bytes[p * 4])) |
                          static_cast<uint32_t>(static_cast<uint8_t>(bytes[p * 4 + 1])) << 8 |
                          static_cast<uint32_t>(static_cast<uint8_t>(bytes[p * 4 + 2])) << 16 | 0xFF000000u;
    }
    noise.push_back(image);
  }
  return fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(noise)));
}

// A version-6 file of sets of one 1 x 1 raw image each, the data of set padded (1-based; 0 for none)
// claiming padding bytes more than its pixel and followed by them. unpadded receives where the padding
// starts, or the file's size.
std::string PaddedOldFile(int sets, int padded, uint32_t padding, size_t& unpadded) {
  std::vector<fixture::SpriteFileImage> images;
  for (int i = 0; i < sets; ++i) {
    images.push_back(fixture::SpriteFileImage::Solid(1, 1, 0xFF336699));
    images.back().m_encoding = fixture::SpriteFileImage::Encoding::kRaw;
  }
  if (padded) images[static_cast<size_t>(padded - 1)].m_storedLength = 4 + padding;
  fixture::SpriteFile file = fixture::SpriteFile::ShowingInTurn(std::move(images));
  file.m_version = 6;
  std::vector<size_t> ends;
  std::string bytes = fixture::WriteSpriteFile(file, &ends);
  unpadded = padded ? ends[ends.size() - static_cast<size_t>(sets - padded) - 1] : bytes.size();
  if (padded) bytes.insert(unpadded, padding, '\0');
  return bytes;
}

// A version-7 file showing images raw records of side x side at 32 bits, each its rows of zeros straight
// after its header. recordsStart receives where the first record starts.
std::string RawRecordsFile(int images, uint32_t side, size_t& recordsStart) {
  std::vector<size_t> ends;
  std::string bytes =
      fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::vector<fixture::SpriteFileImage>(
                                   static_cast<size_t>(images), fixture::SpriteFileImage::Solid(1, 1, 0))),
                               &ends);
  recordsStart = ends[ends.size() - static_cast<size_t>(images) - 1];
  bytes.resize(recordsStart);
  test::FrameImageRecord record;
  record.width = record.height = side;
  record.pitch = side * 4;
  record.compressed = false;
  record.pixels.assign(size_t{record.pitch} * side, 0);
  const std::vector<uint8_t> raw = test::WriteFrameImage(record);
  for (int i = 0; i < images; ++i) bytes.append(raw.begin(), raw.end());
  return bytes;
}

// A sprite file whose reads past its header need memory that cannot be had, as the buffers behind a
// huge member would: they throw std::bad_alloc.
class OutOfMemoryAfterHeader : public Qel::Stream {
public:
  explicit OutOfMemoryAfterHeader(const std::string& file) : m_inner(spritetest::StreamOver(file)) {}

  bool Read(void* buffer, uint32_t& size) override {
    if (m_inner->Tell() + size > kFileHeader) throw std::bad_alloc();
    return m_inner->Read(buffer, size);
  }
  bool Write(const void*, uint32_t) override { return false; }
  bool Seek(int32_t offset, int origin) override { return m_inner->Seek(offset, origin); }
  uint32_t Tell() override { return m_inner->Tell(); }
  bool Flush() override { return true; }
  bool SetError(int code) override { return m_inner->SetError(code); }
  int TakeError() override { return m_inner->TakeError(); }
  uint32_t GetSize() override { return m_inner->GetSize(); }
  void Clone(std::shared_ptr<Qel::Stream>& out) override { out.reset(); }

private:
  std::shared_ptr<Qel::Stream> m_inner;
};

class SpriteMemberLimit : public spritetest::TracedSpriteFileFixture {
protected:
  // The file as the member "Hostile.qela" of an archive in memory (deflated unless it is noise), opened
  // as the game opens it: the stream inflates as it is read, and is as long as the file.
  std::shared_ptr<Qel::Stream> Member(const std::string& file) {
    const std::string archive = fixture::WriteQelArchive({{"Hostile.qela", file}});
    m_zip = std::make_unique<Qel::ResourceZipfile>();
    EXPECT_TRUE(m_zip->OpenArchive(spritetest::StreamOver(archive)));
    std::shared_ptr<Qel::Stream> member;
    m_zip->OpenStream(Qel::NameHash("Hostile"), Qel::kTypeSprite, member);
    EXPECT_TRUE(member && member->GetSize() == file.size());
    return member;
  }

  std::unique_ptr<Qel::ResourceZipfile> m_zip;
};

}  // namespace

// Each file is refused in its own words, and the reader has read no further into the member than the
// field that tells: the records a count asks for are not allocated, a lying record's data is neither
// read, held nor inflated. Files at the limits, and records as long as zlib makes them, still read.
TEST_F(SpriteMemberLimit, AMemberThatAsksForMoreThanItsContentCanNeedIsRefusedBeforeItsCost) {
  const std::string pastFrames =
      "its animations hold more than " + std::to_string(Qel::kMaxSpriteFrames) + " frames";
  const std::string lying =
      " has a compressed length past what zlib makes of its rows, so no record after "
      "it can be found";
  const Lying fourOfOneMiB = LyingFile({1u << 20, 1u << 20, 1u << 20, 1u << 20});
  const Lying oneOfFourMiB = LyingFile({4u << 20});
  // Small enough that its records are read one at a time, as they come.
  const Lying oneInASmallFile = LyingFile({2000});
  const std::string framesAtTheLimit = FramesFile({4096, 4096, 4096, 4096});
  const std::string animationsAtTheLimit = FramesFile(std::vector<int>(Qel::kMaxSpriteAnimations, 1));
  const std::string noise = NoiseFile(2, 64);
  const struct {
    const char* what;
    const std::string& file;
    bool keepCompressed;
    std::string failure;  // empty: the file reads
    uint64_t mostRead;    // into the member, when refused
  } cases[] = {
      {"5000 animations", FramesFile(std::vector<int>(5000, 1)), false,
       "5000 animations, more than a sprite may hold (4096)", kFileHeader},
      {"one animation of 20000 frames", FramesFile({20000}), false,
       pastFrames + " (animation 1 of 1 passes the limit)", kFileHeader + kAnimationHeader},
      {"three animations of 6000 frames", FramesFile({6000, 6000, 6000}), false,
       pastFrames + " (animation 3 of 3 passes the limit)",
       kFileHeader + 3 * kAnimationHeader + 2 * 6000 * kFrame},
      {"four images of 1 x 1 that claim 1 MiB each, decoded at load", fourOfOneMiB.file, false,
       "image 1 of 4" + lying, fourOfOneMiB.unpadded},
      {"four images of 1 x 1 that claim 1 MiB each, kept compressed", fourOfOneMiB.file, true,
       "image 1 of 4" + lying, fourOfOneMiB.unpadded},
      {"an image of 1 x 1 that claims 4 MiB, decoded at load", oneOfFourMiB.file, false,
       "image 1 of 1" + lying, oneOfFourMiB.unpadded},
      {"an image of 1 x 1 that claims 4 MiB, kept compressed", oneOfFourMiB.file, true,
       "image 1 of 1" + lying, oneOfFourMiB.unpadded},
      {"an image of 1 x 1 that claims 2000 bytes in a small file", oneInASmallFile.file, false,
       "image 1 of 1" + lying, oneInASmallFile.unpadded},
      {"16384 frames in four animations", framesAtTheLimit, false, "", 0},
      {"4096 animations", animationsAtTheLimit, false, "", 0},
      {"images of noise, decoded at load", noise, false, "", 0},
      {"images of noise, kept compressed", noise, true, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<Qel::Stream> member = Member(c.file);
    ASSERT_NE(member, nullptr);
    Qel::SpriteFileReader reader(*member, &device, c.keepCompressed, "sprite 'Hostile'");
    Qel::SpriteData data;
    testing::internal::CaptureStderr();
    const bool read = reader.Read(data);
    const std::string trace = testing::internal::GetCapturedStderr();
    if (c.failure.empty()) {
      EXPECT_TRUE(read) << reader.GetFailure();
      EXPECT_EQ(trace.find("WARN:"), std::string::npos) << trace;
      for (const auto& image : data.m_images) EXPECT_NE(image.m_surface, nullptr);
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(reader.GetFailure(), c.failure);
    EXPECT_LE(member->Tell(), c.mostRead);
  }
}

// A screen names many files, each within its own limits, whose reads would add up: a stored image whose
// data is padded far past what it can hold, and raw records that the account of held images cannot
// hold beside those after them. Each is refused before the member is read past the field that tells,
// in words that say why, however small the archive; what a file can keep still loads, and data that a
// file cut short holds less of than it claims still decodes.
TEST_F(SpriteMemberLimit, AFileThatCannotBeKeptIsRefusedBeforeItsDataIsReadOrPassedOver) {
  constexpr uint32_t kPadding = 8u << 20;
  constexpr uint32_t kRawSide = 1024;
  constexpr uint64_t kRawRecord = uint64_t{kRawSide} * kRawSide * 4;
  constexpr uint64_t kLimit = uint64_t{10} << 20;
  const std::string pastUse =
      " holds an image whose data passes what it can hold, so nothing after it can be found";
  size_t paddedAt = 0;
  const std::string padded = PaddedOldFile(1, 1, kPadding, paddedAt);
  size_t secondPaddedAt = 0;
  const std::string secondPadded = PaddedOldFile(3, 2, kPadding, secondPaddedAt);
  size_t marginAt = 0;
  const std::string withinTheMargin = PaddedOldFile(2, 1, 64, marginAt);
  size_t cutAt = 0;
  std::string cut = PaddedOldFile(1, 0, 0, cutAt);
  cut.resize(cut.size() - 2);
  size_t fourAt = 0;
  const std::string fourRaw = RawRecordsFile(4, kRawSide, fourAt);
  size_t twoAt = 0;
  const std::string twoRaw = RawRecordsFile(2, kRawSide, twoAt);
  // Counted beside the first record: the bytes after its rows, less a header for each of the three
  // records in them.
  const std::string pastHeld =
      "ERROR: sprite 'Hostile' refused: the images held together would pass 10 MiB (image 1 "
      "of 4 passes the limit with the " +
      std::to_string(fourRaw.size() - fourAt - 36 - kRawRecord - 3 * 40) +
      " bytes of records after it): it draws nothing\n";
  const struct {
    const char* what;
    const std::string& file;
    bool keepCompressed;
    std::string failure;  // empty: the file reads
    std::string line;     // a line the trace holds; empty for none
    uint64_t mostRead;    // into the member; 0: the whole file may be read
    size_t made;          // images made when the file reads
  } cases[] = {
      {"a stored image of 1 x 1 padded by 8 MiB", padded, false, "image set 1 of 1" + pastUse,
       "WARN: sprite 'Hostile': stored image of 1 x 1 refused: " + std::to_string(4 + kPadding) +
           " bytes of data, past the 4 that decoding it reads by more than 64: nothing after it is read.\n",
       paddedAt - 4, 0},
      {"the second of three stored images padded by 8 MiB", secondPadded, false, "image set 2 of 3" + pastUse,
       "", secondPaddedAt - 4, 0},
      {"a stored image padded within the margin", withinTheMargin, false, "",
       "WARN: sprite 'Hostile': stored image of 1 x 1 holds 68 bytes of data, of which decoding reads at "
       "most 4",
       0, 2},
      {"a stored image cut short", cut, false, "",
       "WARN: sprite 'Hostile': stored image cut short: 4 bytes of data, the file holds 2.\n", 0, 1},
      {"four raw records the account cannot hold, decoded at load", fourRaw, false, "", pastHeld, fourAt + 36,
       0},
      {"four raw records the account cannot hold, kept compressed", fourRaw, true, "", pastHeld, fourAt + 36,
       0},
      {"two raw records the account can hold, kept compressed", twoRaw, true, "", "", 0, 2},
  };
  const uint64_t held = Qel::GetHeldImageBytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<Qel::Stream> member = Member(c.file);
    ASSERT_NE(member, nullptr);
    Qel::SetHeldImageBytesLimitForTesting(held + kLimit);
    Qel::SpriteFileReader reader(*member, &device, c.keepCompressed, "sprite 'Hostile'");
    Qel::SpriteData data;
    testing::internal::CaptureStderr();
    const bool read = reader.Read(data);
    const std::string trace = testing::internal::GetCapturedStderr();
    Qel::SetHeldImageBytesLimitForTesting(0);
    if (!c.line.empty()) {
      EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
    }
    if (c.mostRead) {
      EXPECT_LE(member->Tell(), c.mostRead);
    }
    if (!c.failure.empty()) {
      EXPECT_FALSE(read);
      EXPECT_EQ(reader.GetFailure(), c.failure);
      continue;
    }
    ASSERT_TRUE(read) << reader.GetFailure();
    size_t made = 0;
    for (const auto& image : data.m_images) made += image.m_surface != nullptr;
    EXPECT_EQ(made, c.made);
    data = Qel::SpriteData();
    EXPECT_EQ(Qel::GetHeldImageBytes(), held);
  }
}

// Memory that cannot be had refuses the file, naming the sprite and where it was found, and the
// reader returns: nothing of it escapes to end the program.
TEST_F(SpriteMemberLimit, AFailedAllocationRefusesTheFileAndNamesIt) {
  const std::string file = FramesFile({3, 2});
  OutOfMemoryAfterHeader stream(file);
  Qel::SpriteFileReader reader(stream, &device, false, "sprite 'Cursor'");
  Qel::SpriteData data;
  EXPECT_FALSE(reader.Read(data));
  EXPECT_EQ(reader.GetFailure(), "there is not enough memory to read it");

  animtest::TestClock clock;
  testing::internal::CaptureStderr();
  OutOfMemoryAfterHeader again(file);
  EXPECT_EQ(Qel::LoadSpriteFromStream(again, &device, 0, &clock, true, nullptr,
                                      "sprite 'Cursor' (0A0B0C0D) in Global.qel\\Cursor.qela"),
            nullptr);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("ERROR: sprite 'Cursor' (0A0B0C0D) in Global.qel\\Cursor.qela refused: there is not "
                       "enough memory to read it\n"),
            std::string::npos)
      << trace;
}
