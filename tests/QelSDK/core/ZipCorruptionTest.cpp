// Archives that lie: every size, offset and length of the directory is checked against the
// archive, a broken member fails its read with an error, and nothing hangs or reads out of bounds.
#include <gtest/gtest.h>

#include <functional>

#include "ArchiveFixtures.h"
#include "core/ResourceZipfile.h"
#include "support/TempDir.h"

namespace {

// Three members: stored, deflated text, and deflated noise larger than one input buffer.
const std::vector<test::ZipMember>& Members() {
  // The third field is the method: member 0 is stored and the others deflated, matching the case
  // that patches Central(b, 0) as the stored member. b.txt holds exactly 50000 bytes, a figure the
  // deflate cases below write out by hand.
  static const std::vector<test::ZipMember> members = {
      {"a.txt", test::Compressible(3000, 41), 0},
      {"b.txt", test::Compressible(50000, 42), 8},
      {"c.bin", test::Incompressible(20000, 43), 8},
  };
  return members;
}

const std::string& GoodArchive() {
  // The archive is written and read back once, on the first call. Every test copies these bytes
  // before patching them, so one test's damage never reaches another.
  static const std::string bytes = [] {
    test::TempDir dir;
    test::WriteZip(dir.Path() / "good.qel", Members());
    return test::ReadFile(dir.Path() / "good.qel");
  }();
  return bytes;
}

// The index follows the order of Members(), so 0 is a.txt, 1 is b.txt and 2 is c.bin. Patches add
// a field offset to the record offsets these helpers return.
size_t Central(const std::string& bytes, int index) {
  return test::CentralRecordOffset(bytes, index);
}
size_t End(const std::string& bytes) {
  return test::EndRecordOffset(bytes);
}

// Opens the archive and reads every member both ways; whatever the bytes, this must end.
void ReadEverything(const std::string& bytes) {
  // A refused archive is an acceptable outcome. Only termination is being checked, so nothing is
  // read from it.
  auto zip = test::OpenZipInMemory(bytes);
  if (!zip) return;
  std::vector<std::pair<uint32_t, uint32_t>> addresses;
  zip->GetAddresses(addresses);
  // Each member is fetched twice, once as a whole block through Load and once as a stream, so both
  // paths meet the damage.
  for (const auto& [type, hash] : addresses) {
    std::shared_ptr<Qel::IMemoryBlock> block;
    zip->Load(hash, type, block);
    std::shared_ptr<Qel::Stream> stream;
    zip->OpenStream(hash, type, stream);
    if (stream) {
      // Every result is ignored. The seek back to 5 after a possibly failed read checks that
      // rewinding a broken stream also ends.
      test::ReadToEnd(*stream, 4000);
      stream->Seek(5, Qel::kSeekStart);
    }
  }
}

}  // namespace

TEST(ZipCorruption, ArchivesWhoseDirectoryLiesAreRefused) {
  using Patch = std::function<void(std::string&)>;
  const struct {
    const char* what;
    Patch patch;
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }},
      {"shorter than an end record", [](std::string& b) { b = b.substr(b.size() - 21); }},
      {"truncated end record", [](std::string& b) { b.pop_back(); }},
      {"wrong end signature", [](std::string& b) { b[End(b)] = 'X'; }},
      {"archive comment", [](std::string& b) { b += "a comment"; }},
      {"comment length without a comment",
       [](std::string& b) { test::PutU16(b, End(b) + test::kEndCommentLength, 9); }},
      {"directory offset past the end",
       [](std::string& b) { test::PutU32(b, End(b) + test::kEndDirectoryOffset, 0x7FFFFFF0u); }},
      {"directory size past the end",
       [](std::string& b) { test::PutU32(b, End(b) + test::kEndDirectorySize, 0xFFFFFFF0u); }},
      {"directory overlapping the end record",
       [](std::string& b) {
         // Growing the directory size by one makes the directory run one byte into the end record.
         test::PutU32(b, End(b) + test::kEndDirectorySize,
                      test::GetU32(b, End(b) + test::kEndDirectorySize) + 1);
       }},
      {"more entries than the directory holds",
       [](std::string& b) { test::PutU16(b, End(b) + test::kEndEntries, 0xFFFF); }},
      {"one entry too many", [](std::string& b) { test::PutU16(b, End(b) + test::kEndEntries, 4); }},
      {"wrong central signature", [](std::string& b) { b[Central(b, 1)] = 'X'; }},
      {"name longer than 1023 bytes",
       [](std::string& b) { test::PutU16(b, Central(b, 2) + test::kCentralNameLength, 1024); }},
      {"name running past the directory",
       [](std::string& b) { test::PutU16(b, Central(b, 2) + test::kCentralNameLength, 1000); }},
      {"extra field running past the directory",
       [](std::string& b) { test::PutU16(b, Central(b, 2) + 30, 0xFFFF); }},
      {"local header inside the directory",
       [](std::string& b) {
         // The member's local header offset is set to where the directory starts, so its header
         // would lie inside the directory.
         test::PutU32(b, Central(b, 1) + test::kCentralLocalOffset,
                      test::GetU32(b, End(b) + test::kEndDirectoryOffset));
       }},
      {"local header past the end",
       [](std::string& b) { test::PutU32(b, Central(b, 1) + test::kCentralLocalOffset, 0xFFFFFF00u); }},
      {"compressed size past the directory",
       [](std::string& b) { test::PutU32(b, Central(b, 2) + test::kCentralCompressedSize, 30000); }},
      {"stored member with two sizes",
       [](std::string& b) { test::PutU32(b, Central(b, 0) + test::kCentralUncompressedSize, 3001); }},
      {"deflated member no deflate stream could fill",
       [](std::string& b) { test::PutU32(b, Central(b, 1) + test::kCentralUncompressedSize, 0xFFFFFFFFu); }},
  };
  // If the untouched archive failed to open, every refusal below would prove nothing.
  ASSERT_NE(test::OpenZipInMemory(GoodArchive()), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case patches a fresh copy, so exactly one field is wrong at a time.
    std::string bytes = GoodArchive();
    c.patch(bytes);
    EXPECT_EQ(test::OpenZipInMemory(bytes), nullptr);
  }
}

TEST(ZipCorruption, TruncatedArchiveFileIsRefused) {
  test::TempDir dir;
  const std::string& good = GoodArchive();
  // Cutting the file in half removes the end record and much of the data.
  test::WriteFile(dir.Path() / "cut.qel", good.substr(0, good.size() / 2));
  EXPECT_EQ(test::OpenZipFile(dir.Path() / "cut.qel"), nullptr);
}

TEST(ZipCorruption, MemberWithABadLocalHeaderCannotBeOpened) {
  const std::string& good = GoodArchive();
  // This is b.txt's local header offset, taken from its central record.
  const uint32_t local = test::GetU32(good, Central(good, 1) + test::kCentralLocalOffset);
  std::string wrongSignature = good;
  wrongSignature[local] = 'X';
  std::string extraPastTheEnd = good;
  // Offset 28 in the 30-byte fixed local header is the extra field length. 0xFFFF makes the extra
  // field run past the archive.
  test::PutU16(extraPastTheEnd, local + 28, 0xFFFF);
  // The directory is still intact, so the archive opens. Only b.txt fails, while a.txt and c.bin
  // load whole.
  for (const std::string* bytes : {&wrongSignature, &extraPastTheEnd}) {
    auto zip = test::OpenZipInMemory(*bytes);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(test::OpenResource(*zip, "b.txt"), nullptr);
    EXPECT_EQ(test::LoadResource(*zip, "b.txt"), std::nullopt);
    EXPECT_EQ(test::LoadResource(*zip, "a.txt"), Members()[0].data);
    EXPECT_EQ(test::LoadResource(*zip, "c.bin"), Members()[2].data);
  }
}

// A deflate stream that ends early, runs out of input or holds garbage delivers what it could,
// then fails with the read error; it never spins.
TEST(ZipCorruption, BrokenDeflateStreamsFailTheReadWithError1) {
  const std::string& good = GoodArchive();
  const std::string& text = Members()[1].data;
  const uint32_t compressed = test::GetU32(good, Central(good, 1) + test::kCentralCompressedSize);
  const uint32_t local = test::GetU32(good, Central(good, 1) + test::kCentralLocalOffset);
  // The deflate data starts after the 30-byte fixed local header and the name. No local extra
  // field is counted.
  const size_t data = local + 30 + Members()[1].name.size();
  const struct {
    const char* what;
    std::function<void(std::string&)> patch;
    // For example, when the recorded size is 51000 but the stream ends after 50000, all 50000 real
    // bytes must still arrive. The other cases promise nothing, so their prefix is 0.
    size_t validPrefix;  // bytes that must still arrive intact
  } cases[] = {
      {"stream ends before the recorded size",
       [](std::string& b) { test::PutU32(b, Central(b, 1) + test::kCentralUncompressedSize, 50000 + 1000); },
       50000},
      {"compressed data cut short",
       [&](std::string& b) { test::PutU32(b, Central(b, 1) + test::kCentralCompressedSize, compressed / 2); },
       0},
      {"invalid block type", [&](std::string& b) { b[data] = static_cast<char>(0xFF); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.patch(bytes);
    auto zip = test::OpenZipInMemory(bytes);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(test::LoadResource(*zip, "b.txt"), std::nullopt);
    // With 100-byte chunks the break is met over many reads. A 70000-byte chunk asks for more than
    // the whole text in one read.
    for (const uint32_t chunk : {100u, 70000u}) {
      auto stream = test::OpenResource(*zip, "b.txt");
      ASSERT_NE(stream, nullptr);
      std::string got;
      std::string buffer(chunk, '\0');
      int error = Qel::kStreamErrorNone;
      // The cap of 10000 reads turns a spinning stream into a failed expectation instead of a
      // hang.
      for (int reads = 0; reads < 10000 && error == Qel::kStreamErrorNone; ++reads) {
        uint32_t size = chunk;
        const bool full = stream->Read(buffer.data(), size);
        got.append(buffer, 0, size);
        error = stream->TakeError();
        // A read that fills less than it asked for returns false, which ends the loop after its
        // partial bytes are kept.
        if (!full) break;
      }
      EXPECT_EQ(error, Qel::kStreamErrorRead);
      // The bound catches a stream that keeps producing output past the real text.
      EXPECT_LT(got.size(), text.size() + 1000);
      EXPECT_EQ(got.substr(0, c.validPrefix), text.substr(0, c.validPrefix));
      // Once broken, the stream stays broken until it is rewound.
      uint32_t size = 1;
      EXPECT_FALSE(stream->Read(buffer.data(), size));
      EXPECT_EQ(size, 0u);
    }
  }
}

// A deflate stream that goes on past the recorded size is as damaged as one that stops short: the
// recorded bytes arrive, and the read that reaches the recorded end fails.
TEST(ZipCorruption, RecordedSizeBelowTheStreamIsADamagedMember) {
  std::string bytes = GoodArchive();
  // Recording 1234 bytes for a 50000-byte stream leaves the stream running past its recorded end.
  test::PutU32(bytes, Central(bytes, 1) + test::kCentralUncompressedSize, 1234);
  auto zip = test::OpenZipInMemory(bytes);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(test::LoadResource(*zip, "b.txt"), std::nullopt);
  for (const uint32_t chunk : {100u, 70000u}) {
    SCOPED_TRACE(chunk);
    auto stream = test::OpenResource(*zip, "b.txt");
    ASSERT_NE(stream, nullptr);
    const std::string got = test::ReadToEnd(*stream, chunk);
    // Exactly the first 1234 bytes must arrive, no more, before the read error.
    EXPECT_EQ(got, Members()[1].data.substr(0, 1234));
    EXPECT_EQ(stream->TakeError(), Qel::kStreamErrorRead);
  }
}

// Every prefix and every single flipped byte of a small archive: refused or read, never a crash.
TEST(ZipCorruption, EveryTruncationAndByteFlipEndsCleanly) {
  test::TempDir dir;
  test::WriteZip(dir.Path() / "small.qel",
                 {{"x.txt", test::Compressible(600, 51), 8}, {"y.txt", "stored", 0}, {"d/", "", 0}});
  const std::string small = test::ReadFile(dir.Path() / "small.qel");
  // Every prefix from 0 bytes up to one short of the whole archive is tried.
  for (size_t length = 0; length < small.size(); ++length) ReadEverything(small.substr(0, length));
  for (size_t at = 0; at < small.size(); ++at) {
    // Each byte is flipped in its lowest bit, its highest bit and all bits.
    for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
      std::string bytes = small;
      bytes[at] = static_cast<char>(bytes[at] ^ mask);
      ReadEverything(bytes);
    }
  }
  // The original bytes must still read back, which shows the loops damaged only copies.
  auto zip = test::OpenZipInMemory(small);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(test::LoadResource(*zip, "x.txt"), test::Compressible(600, 51));
}
