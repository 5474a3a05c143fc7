// The buffered stream: every answer as the stream beneath read directly gives, in fewer reads of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "core/ReadAheadStream.h"
#include "core/WinFile.h"
#include "support/FileSpec.h"
#include "support/WatchedStream.h"

namespace {

// Cases size files and reads in multiples of this so they cross the buffer's edges.
constexpr uint32_t kCapacity = Qel::ReadAheadStream::kCapacity;

// A file whose every byte tells where it lies, so that a byte from the wrong place shows.
std::string WriteFile(const char* name, uint32_t size) {
  std::string bytes(size, '\0');
  // The i/251 term breaks the 256-byte cycle of i*7: byte 0 is 0, while byte 256 is (1792 + 1) &
  // 0xFF = 1.
  for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  std::ofstream(name, std::ios::binary) << bytes;
  return bytes;
}

// On a failed open the expectation records it but the unopened file is still returned.
std::unique_ptr<Qel::WinFile> OpenToRead(const char* name) {
  auto file = std::make_unique<Qel::WinFile>();
  EXPECT_TRUE(file->Open(test::Spec(name), Qel::kFileRead | Qel::kFileExisting));
  return file;
}

struct Answer {
  bool ok = false;
  uint32_t size = 0;
  std::string bytes;
  uint32_t position = 0;
  int error = 0;
};

// One step of a reader, applied alike to the buffered stream and to the file read directly.
struct Step {
  enum Kind { kRead, kSeek, kTell } kind;
  int64_t amount;  // bytes to read, or the seek's offset
  int origin = Qel::kSeekCurrent;
};

// A read asks for amount bytes and records how many came back; its bytes are kept only on success,
// so a failed read's partial buffer is never compared. Every step, a bare tell included, then
// records Tell and takes the error, which clears it so each step's error stands alone.
Answer Apply(Qel::Stream& stream, const Step& step) {
  Answer answer;
  if (step.kind == Step::kRead) {
    answer.size = static_cast<uint32_t>(step.amount);
    answer.bytes.assign(answer.size, '\0');
    answer.ok = stream.Read(answer.bytes.data(), answer.size);
    answer.bytes.resize(answer.ok ? answer.size : 0);
  } else if (step.kind == Step::kSeek) {
    answer.ok = stream.Seek(static_cast<int32_t>(step.amount), step.origin);
  }
  answer.position = stream.Tell();
  answer.error = stream.TakeError();
  return answer;
}

// direct and beneath are separate streams over the same bytes, so the buffered stream's reads
// ahead never move the direct one.
void ExpectSameAnswers(const std::vector<Step>& steps, Qel::Stream& direct, Qel::Stream& beneath,
                       const std::string& what) {
  // Wraps beneath by reference; beneath outlives it within this function.
  Qel::ReadAheadStream buffered(beneath);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + " over " + what);
    const Answer want = Apply(direct, steps[i]);
    const Answer got = Apply(buffered, steps[i]);
    // ASSERT stops at the first differing step so later ones do not pile up failures.
    ASSERT_EQ(got.ok, want.ok);
    ASSERT_EQ(got.size, want.size);
    ASSERT_EQ(got.bytes, want.bytes);
    ASSERT_EQ(got.position, want.position);
    ASSERT_EQ(got.error, want.error);
  }
}

// A memory stream reports a short read as a failure, where a file reports it as a success.
std::unique_ptr<Qel::Stream> InMemory(const std::string& bytes) {
  auto block = std::make_shared<Qel::MemoryBlock>();
  EXPECT_TRUE(block->Allocate(static_cast<uint32_t>(bytes.size())));
  // The copy is skipped for an empty string.
  if (!bytes.empty()) std::memcpy(block->GetData(), bytes.data(), bytes.size());
  auto stream = std::make_unique<Qel::MemStream>();
  stream->SetMemoryBlock(block);
  return stream;
}

// Each step list runs over both a file and memory, since the two report short reads differently.
// data.bin is written afresh each time.
void ExpectSameAsDirect(const std::vector<Step>& steps, uint32_t fileSize) {
  const std::string bytes = WriteFile("data.bin", fileSize);
  for (const bool file : {true, false}) {
    std::unique_ptr<Qel::Stream> direct = file ? OpenToRead("data.bin") : InMemory(bytes);
    std::unique_ptr<Qel::Stream> beneath = file ? OpenToRead("data.bin") : InMemory(bytes);
    ExpectSameAnswers(steps, *direct, *beneath,
                      std::string(file ? "a file" : "memory") + " of " + std::to_string(fileSize) + " bytes");
  }
}

}  // namespace

TEST(ReadAheadStream, AnswersAsTheFileReadDirectly) {
  using S = Step;
  const struct {
    const char* what;
    uint32_t fileSize;
    std::vector<Step> steps;
  } cases[] = {
      {"fields then the end",
       40,
       {{S::kRead, 4}, {S::kRead, 2}, {S::kRead, 30}, {S::kRead, 8}, {S::kRead, 1}}},
      {"a read of nothing", 40, {{S::kRead, 0}, {S::kRead, 3}, {S::kRead, 0}}},
      {"an empty file", 0, {{S::kRead, 4}, {S::kSeek, 4}, {S::kRead, 1}}},
      {"a large read across the buffer's edge",
       3 * kCapacity,
       {{S::kRead, 10}, {S::kRead, kCapacity + 5}, {S::kRead, 2}, {S::kRead, 2 * kCapacity}}},
      {"seeks inside what is buffered, both ways",
       100,
       {{S::kRead, 10}, {S::kSeek, 5}, {S::kRead, 4}, {S::kSeek, -12}, {S::kRead, 6}, {S::kSeek, -19}}},
      {"a step forward past the buffer and past the end",
       3 * kCapacity,
       {{S::kRead, 2},
        {S::kSeek, kCapacity + 100},
        {S::kRead, 3},
        {S::kSeek, 50},
        {S::kSeek, 3 * kCapacity},
        {S::kRead, 1},
        {S::kSeek, -10, Qel::kSeekEnd},
        {S::kRead, 20}}},
      {"a seek before the start fails and moves nothing",
       100,
       {{S::kRead, 30}, {S::kSeek, -31}, {S::kRead, 2}, {S::kSeek, -200}, {S::kRead, 2}}},
      {"absolute seeks",
       2 * kCapacity,
       {{S::kRead, 3},
        {S::kSeek, 7, Qel::kSeekStart},
        {S::kRead, 5},
        {S::kSeek, kCapacity, Qel::kSeekStart},
        {S::kRead, 4},
        {S::kSeek, -3, Qel::kSeekStart},
        {S::kRead, 4}}},
  };
  // Each case checks every step's answer against the stream read directly.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAsDirect(c.steps, c.fileSize);
  }
}

TEST(ReadAheadStream, RandomReadersAnswerAsTheFileReadDirectly) {
  // A fixed seed makes a failing round repeat on every run.
  std::mt19937 random(20261213);
  for (int round = 0; round < 40; ++round) {
    const uint32_t fileSize = std::uniform_int_distribution<uint32_t>(0, 4 * kCapacity)(random);
    std::vector<Step> steps;
    for (int i = 0; i < 60; ++i) {
      const int pick = std::uniform_int_distribution<int>(0, 9)(random);
      if (pick < 6) {
        // Mostly fields, now and then an image's bytes.
        const uint32_t most = pick == 0 ? 2 * kCapacity : 40;
        steps.push_back({Step::kRead, std::uniform_int_distribution<uint32_t>(0, most)(random)});
      } else if (pick < 9) {
        const int origin = pick == 6 ? Qel::kSeekCurrent : pick == 7 ? Qel::kSeekStart : Qel::kSeekEnd;
        // Offsets reach the file size plus two buffers either way, so many seeks land before the
        // start or past the end.
        const int64_t reach = static_cast<int64_t>(fileSize) + 2 * kCapacity;
        steps.push_back({Step::kSeek, std::uniform_int_distribution<int64_t>(-reach, reach)(random), origin});
      } else {
        steps.push_back({Step::kTell, 0});
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameAsDirect(steps, fileSize);
    // An ASSERT inside the helper returns only from the helper, so the round loop stops here on a
    // fatal failure.
    if (HasFatalFailure()) return;
  }
}

TEST(ReadAheadStream, ASpriteLikeFileTakesOneReadWhereItTookOneAField) {
  const std::string bytes = WriteFile("sprite.bin", 700);
  auto file = OpenToRead("sprite.bin");
  test::WatchedStream counted(std::move(file));
  Qel::ReadAheadStream buffered(counted);
  // The reader's pattern: skip the magic, then fields of 2 and 4 bytes, asking its position now and
  // then, to the last byte.
  ASSERT_TRUE(buffered.Seek(4, Qel::kSeekCurrent));
  std::string read;
  // 6 - size alternates fields of 2 and 4 bytes; 696 bytes after the magic are 116 such pairs. The
  // position is checked each time the count reaches a multiple of 60.
  for (uint32_t size = 2; read.size() < bytes.size() - 4; size = 6 - size) {
    char field[4];
    uint32_t got = std::min<uint32_t>(size, static_cast<uint32_t>(bytes.size() - 4 - read.size()));
    ASSERT_TRUE(buffered.Read(field, got));
    read.append(field, got);
    if (read.size() % 60 == 0) {
      EXPECT_EQ(buffered.Tell(), 4 + read.size());
    }
  }
  EXPECT_EQ(read, bytes.substr(4));
  // All 700 bytes came from a single read of the file beneath.
  EXPECT_EQ(counted.GetAsked().reads, 1);
  EXPECT_EQ(counted.GetAsked().seeks, 1);  // the position, asked once
}

// The 6-byte head fills the buffer with one read. The remainder exceeds what the buffer holds and
// is read into the caller's memory in one more.
TEST(ReadAheadStream, LargeReadsGoStraightToTheCaller) {
  const std::string bytes = WriteFile("image.bin", 5 * kCapacity);
  auto file = OpenToRead("image.bin");
  test::WatchedStream counted(std::move(file));
  Qel::ReadAheadStream buffered(counted);
  std::string got(bytes.size(), '\0');
  uint32_t head = 6;
  ASSERT_TRUE(buffered.Read(got.data(), head));
  uint32_t rest = static_cast<uint32_t>(bytes.size()) - head;
  ASSERT_TRUE(buffered.Read(got.data() + head, rest));
  EXPECT_EQ(rest, bytes.size() - head);
  EXPECT_EQ(got, bytes);
  // One buffer-full for the head; the rest past what it held, in one read.
  EXPECT_EQ(counted.GetAsked().reads, 2);
}

// After a 10-byte read the buffered stream may have read further beneath. The clone still starts
// at 10 and reads bytes 10 to 19.
TEST(ReadAheadStream, CloneStartsWhereTheReaderIsAndWritesAreRefused) {
  const std::string bytes = WriteFile("data.bin", 100);
  auto file = OpenToRead("data.bin");
  Qel::ReadAheadStream buffered(*file);
  char field[10];
  uint32_t size = 10;
  ASSERT_TRUE(buffered.Read(field, size));
  std::shared_ptr<Qel::Stream> clone;
  buffered.Clone(clone);
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->Tell(), 10u);
  size = 10;
  ASSERT_TRUE(clone->Read(field, size));
  EXPECT_EQ(std::string(field, 10), bytes.substr(10, 10));

  // A write is refused with the write error, and the position stays at 10.
  EXPECT_FALSE(buffered.Write("x", 1));
  EXPECT_EQ(buffered.TakeError(), Qel::kStreamErrorWrite);
  EXPECT_EQ(buffered.Tell(), 10u);
}
