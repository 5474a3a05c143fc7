// The stored-image reader over an engine stream.
#include "graphics/images/SquishStream.h"

#include "core/Stream.h"

bool SquishStream::Write(const void* buffer, uint32_t size) {
  return m_stream && m_stream->Write(buffer, size);
}

bool SquishStream::Read(void* buffer, uint32_t size) {
  if (!m_stream) return false;
  uint32_t delivered = size;
  if (m_stream->Read(buffer, delivered)) return true;
  const int error = m_stream->TakeError();
  if (error == Qel::kStreamErrorEnd) return true;
  // Kept for the stream's own reader, which tells data that cannot be read from a file that ends.
  m_stream->SetError(error);
  return false;
}

bool SquishStream::Seek(int32_t offset, int origin) {
  return m_stream && m_stream->Seek(offset, origin);
}

int64_t SquishStream::GetBytesLeft() {
  if (!m_stream) return -1;
  const uint32_t size = m_stream->GetSize();
  const uint32_t position = m_stream->Tell();
  if (size == Qel::kInvalidStreamValue || position == Qel::kInvalidStreamValue || position > size) return -1;
  return int64_t{size} - position;
}
