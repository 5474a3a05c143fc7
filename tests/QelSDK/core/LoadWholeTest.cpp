// Loading a whole stream into a memory block: the bytes, the size bound checked before anything is
// read, and failures that leave no block and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/LoadWhole.h"
#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "support/OutOfMemoryStream.h"

namespace {

// A stream that declares one size and holds the bytes it is given, counting the reads asked of it.
class DeclaringStream : public Qel::Stream {
public:
  DeclaringStream(uint32_t declared, std::string bytes) : m_declared(declared), m_bytes(std::move(bytes)) {}

  bool Read(void* buffer, uint32_t& size) override {
    ++m_reads;
    const uint32_t wanted = size;
    size = static_cast<uint32_t>(std::min<size_t>(wanted, m_bytes.size() - m_at));
    std::memcpy(buffer, m_bytes.data() + m_at, size);
    m_at += size;
    return size == wanted;
  }
  bool Write(const void*, uint32_t) override { return false; }
  bool Seek(int32_t, int) override { return false; }
  uint32_t Tell() override { return static_cast<uint32_t>(m_at); }
  bool Flush() override { return true; }
  bool SetError(int) override { return true; }
  int TakeError() override { return Qel::kStreamErrorNone; }
  uint32_t GetSize() override { return m_declared; }
  void Clone(std::shared_ptr<Qel::Stream>& out) override { out.reset(); }

  int m_reads = 0;

private:
  uint32_t m_declared;
  std::string m_bytes;
  size_t m_at = 0;
};

}  // namespace

TEST(LoadWhole, ReadsEveryByteUpToTheLimitOrLeavesNoBlockAndSaysWhy) {
  const struct {
    const char* what;
    uint32_t declared;
    std::string bytes;
    uint32_t limit;
    const char* loaded;   // the block's bytes, or null for none
    const char* failure;  // the start of the reason, empty when loaded
    int reads;            // reads asked of the stream
  } cases[] = {
      {"all bytes", 5, "bytes", 100, "bytes", "", 1},
      {"exactly the limit", 5, "bytes", 5, "bytes", "", 1},
      {"empty, with no read", 0, "", 100, "", "", 0},
      {"one byte above the limit, with no read", 6, "bytes!", 5, nullptr,
       "it is larger than the limit for its kind (6 bytes; the limit is 5)", 0},
      {"a huge declared size, with no read or allocation", 0xFFFFFFFEu, "", 1u << 20, nullptr,
       "it is larger than the limit for its kind (4294967294 bytes", 0},
      {"fewer bytes than declared", 8, "byte", 100, nullptr, "short read: 4 of its 8 bytes could be read", 1},
      {"an unknown size", Qel::kInvalidStreamValue, "", 100, nullptr, "its size is unknown", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeclaringStream stream(c.declared, c.bytes);
    std::shared_ptr<Qel::IMemoryBlock> out = std::make_shared<Qel::MemoryBlock>();
    const std::string failure = Qel::LoadWhole(stream, c.limit, out);
    EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    EXPECT_EQ(stream.m_reads, c.reads);
    if (!c.loaded) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->GetData()), out->GetSize()), c.loaded);
  }
}

TEST(LoadWhole, AnAllocationThatFailsDuringTheLoadIsAFailedLoad) {
  test::OutOfMemoryStream stream(65536);
  std::shared_ptr<Qel::IMemoryBlock> out = std::make_shared<Qel::MemoryBlock>();
  std::string failure;
  EXPECT_NO_THROW(failure = Qel::LoadWhole(stream, 1u << 20, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(failure, "no memory to read it");
}
