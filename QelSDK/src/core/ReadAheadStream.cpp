// A stream read through a buffer of its own over another stream.
#include "core/ReadAheadStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace Qel {

bool ReadAheadStream::HaveBuffer() {
  if (!m_buffer) m_buffer.reset(new (std::nothrow) uint8_t[kCapacity]);
  return m_buffer != nullptr;
}

bool ReadAheadStream::Refill() {
  m_begin = m_end = 0;
  if (m_innerPosition == kInvalidStreamValue) m_innerPosition = m_inner.Tell();
  // Asked for no more than the stream holds: a file asked for more reads again to learn it has ended.
  uint32_t got = kCapacity;
  const uint32_t size = m_inner.GetSize();
  if (m_innerPosition != kInvalidStreamValue && size != kInvalidStreamValue && size > m_innerPosition)
    got = std::min(got, size - m_innerPosition);
  const bool read = m_inner.Read(m_buffer.get(), got);
  // A stream that reports a short read as a failure still delivered its bytes.
  m_end = got;
  m_innerPosition =
      read && m_innerPosition != kInvalidStreamValue ? m_innerPosition + got : kInvalidStreamValue;
  return read || got > 0;
}

bool ReadAheadStream::Read(void* buffer, uint32_t& size) {
  // A read that reaches past the end is answered by the stream beneath as a whole, from this
  // stream's position: streams differ in what a short read returns and reports. So is a read of
  // nothing or into nothing, and every read when the position or the size cannot be known.
  if (m_innerPosition == kInvalidStreamValue) m_innerPosition = m_inner.Tell();
  const uint32_t end = m_inner.GetSize();
  if (!buffer || size == 0 || m_innerPosition == kInvalidStreamValue || end == kInvalidStreamValue ||
      uint64_t{m_innerPosition} - Buffered() + size > end) {
    const uint32_t buffered = Buffered();
    if (buffered && !m_inner.Seek(-static_cast<int32_t>(buffered), kSeekCurrent)) return false;
    m_begin = m_end = 0;
    m_innerPosition = kInvalidStreamValue;
    return m_inner.Read(buffer, size);
  }
  auto* out = static_cast<uint8_t*>(buffer);
  const uint32_t wanted = size;
  size = 0;
  bool read = true;
  while (size < wanted) {
    const uint32_t taken = std::min(wanted - size, Buffered());
    if (taken) std::memcpy(out + size, m_buffer.get() + m_begin, taken);
    m_begin += taken;
    size += taken;
    const uint32_t rest = wanted - size;
    if (rest == 0) break;
    // A buffer-full or more goes straight to the caller; so does every read when no memory is left
    // for the buffer: slower, never wrong.
    if (rest >= kCapacity || !HaveBuffer()) {
      uint32_t got = rest;
      read = m_inner.Read(out + size, got);
      size += got;
      m_innerPosition =
          read && m_innerPosition != kInvalidStreamValue ? m_innerPosition + got : kInvalidStreamValue;
      break;
    }
    if (!(read = Refill())) break;
  }
  if (read || size == 0) return read;
  // What was delivered makes a short read, which succeeds as the same read made directly would have,
  // with no end reported; a failure of the device is still told.
  const int error = m_inner.TakeError();
  if (error != kStreamErrorEnd) m_inner.SetError(error);
  return true;
}

bool ReadAheadStream::Write(const void*, uint32_t) {
  m_inner.SetError(kStreamErrorWrite);
  return false;
}

bool ReadAheadStream::Seek(int32_t offset, int origin) {
  int64_t buffered = Buffered();
  if (origin == kSeekCurrent && offset >= -int64_t{m_begin} && offset <= buffered) {
    m_begin = static_cast<uint32_t>(int64_t{m_begin} + offset);
    return true;
  }
  // A short step forward past the buffer reads the next buffer-full rather than moving the stream
  // beneath, which costs a file as much as a read and is followed by one.
  int64_t skipped = 0;
  if (origin == kSeekCurrent && offset > buffered && offset - buffered < kCapacity && HaveBuffer()) {
    skipped = buffered;
    const bool refilled = Refill();
    if (refilled && offset - skipped <= m_end) {
      m_begin = static_cast<uint32_t>(offset - skipped);
      return true;
    }
    // The end came first: a seek past it is no error of reading.
    if (!refilled) {
      const int error = m_inner.TakeError();
      if (error != kStreamErrorEnd) m_inner.SetError(error);
    }
    skipped += m_end;
    m_begin = m_end;
    buffered = 0;
  }
  // Relative to the stream beneath, which is ahead of this one by what is buffered.
  int64_t moved = offset;
  if (origin == kSeekCurrent) {
    moved -= buffered + skipped;
    if (moved < INT32_MIN) {
      if (!m_inner.Seek(static_cast<int32_t>(-buffered), kSeekCurrent)) return false;
      m_begin = m_end = 0;
      m_innerPosition = kInvalidStreamValue;
      moved = offset;
    }
  }
  const bool sought = m_inner.Seek(static_cast<int32_t>(moved), origin);
  if (!sought && skipped) {
    // What the step forward read is given back, so that a failed seek moves nothing.
    m_inner.Seek(static_cast<int32_t>(-skipped), kSeekCurrent);
  }
  if (!sought && !skipped) return false;
  m_begin = m_end = 0;
  m_innerPosition = kInvalidStreamValue;
  return sought;
}

uint32_t ReadAheadStream::Tell() {
  if (m_innerPosition == kInvalidStreamValue) m_innerPosition = m_inner.Tell();
  if (m_innerPosition == kInvalidStreamValue) return kInvalidStreamValue;
  return m_innerPosition - Buffered();
}

void ReadAheadStream::Clone(std::shared_ptr<Stream>& out) {
  m_inner.Clone(out);
  const uint32_t buffered = Buffered();
  if (out && buffered && !out->Seek(-static_cast<int32_t>(buffered), kSeekCurrent)) out.reset();
}

}  // namespace Qel
