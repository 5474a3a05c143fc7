// A stream read through a buffer of its own over another stream.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Stream.h"

namespace Qel {

// A reader of many small fields (sprite records) asks the stream beneath for a buffer-full at a time
// instead of once a field: each ask of a file is a system call. A read of a buffer-full or more goes
// past the buffer straight into the caller's memory. Reads, seeks, the position and the errors are
// those of the stream beneath read directly, which it does not own and which must outlive it; nothing
// else may move that stream while this one reads it. It does not write.
class ReadAheadStream : public Stream {
public:
  static constexpr uint32_t kCapacity = 8192;

  explicit ReadAheadStream(Stream& inner) : m_inner(inner) {}
  ReadAheadStream(const ReadAheadStream&) = delete;
  ReadAheadStream& operator=(const ReadAheadStream&) = delete;

  bool Read(void* buffer, uint32_t& size) override;
  // Refused with kStreamErrorWrite.
  bool Write(const void* buffer, uint32_t size) override;
  // Within what is buffered, the stream beneath is not asked.
  bool Seek(int32_t offset, int origin) override;
  uint32_t Tell() override;
  bool Flush() override { return m_inner.Flush(); }
  bool SetError(int code) override { return m_inner.SetError(code); }
  int TakeError() override { return m_inner.TakeError(); }
  uint32_t GetSize() override { return m_inner.GetSize(); }
  // The clone of the stream beneath, at this stream's position.
  void Clone(std::shared_ptr<Stream>& out) override;

private:
  uint32_t Buffered() const { return m_end - m_begin; }
  // False when no memory is left for the buffer.
  bool HaveBuffer();
  // The next buffer-full from the stream beneath, in place of what is buffered (all of it read or
  // skipped). False when nothing came: the error of the stream beneath says why.
  bool Refill();

  Stream& m_inner;
  std::unique_ptr<uint8_t[]> m_buffer;
  // The bytes last read from the stream beneath are m_buffer[0, m_end), the unread ones from m_begin.
  uint32_t m_begin = 0;
  uint32_t m_end = 0;
  // The position of the stream beneath, once asked and while reads alone have moved it: a reader that
  // asks for its position before every image would otherwise ask the file each time.
  uint32_t m_innerPosition = kInvalidStreamValue;
};

}  // namespace Qel
