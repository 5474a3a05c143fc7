// The stream over one member of a zip archive: stored members are read as they lie, deflated ones
// through zlib's raw inflate.
#include "core/ZipEntry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/LittleEndian.h"
#include "core/Trace.h"

namespace Qel {

namespace {

constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kLocalHeaderSignature = 0x04034B50u;
constexpr uint32_t kSkipChunk = 1024;

// The stream seeks with a signed 32-bit offset; an archive never reaches past that.
constexpr uint64_t kMaxArchiveOffset = 0x7FFFFFFFu;

}  // namespace

ZipEntry::~ZipEntry() {
  EndInflate();
}

bool ZipEntry::SetError(int code) {
  m_error = code;
  return true;
}

int ZipEntry::TakeError() {
  const int code = m_error;
  m_error = kStreamErrorNone;
  return code;
}

bool ZipEntry::Write(const void*, uint32_t) {
  SetError(kStreamErrorWrite);
  return false;
}

void ZipEntry::EndInflate() {
  if (m_inflating) inflateEnd(&m_zstream);
  m_inflating = false;
}

bool ZipEntry::Open(ZipEntryRecord& record, const std::shared_ptr<Stream>& archive) {
  EndInflate();
  m_failure.clear();
  m_archive = archive;
  if (!m_archive) {
    m_failure = "there is no archive";
    SetError(kStreamErrorOpen);
    return false;
  }
  m_compressedSize = record.compressedSize;
  m_uncompressedSize = record.uncompressedSize;
  m_method = record.method;
  if (m_method != kMethodStored && m_method != kMethodDeflated) {
    m_failure = "its packing method " + std::to_string(m_method) + " is not one this reader knows";
    SetError(kStreamErrorOpen);
    return false;
  }
  if (m_method == kMethodStored && m_compressedSize != m_uncompressedSize) {
    m_failure = "it is stored with two sizes";
    SetError(kStreamErrorOpen);
    return false;
  }
  if (record.dataOffset == 0) {
    uint8_t header[kLocalHeaderSize];
    uint32_t got = kLocalHeaderSize;
    if (!ReadArchive(record.localHeaderOffset, header, got) || ReadLE32(header) != kLocalHeaderSignature) {
      m_failure = "its local header is damaged";
      SetError(kStreamErrorRead);
      return false;
    }
    // The local header's own name and extra lengths place the data; the central directory's
    // sizes bound it, and it must lie wholly inside the archive.
    const uint64_t dataOffset =
        uint64_t{record.localHeaderOffset} + kLocalHeaderSize + ReadLE16(header + 26) + ReadLE16(header + 28);
    const uint32_t archiveSize = m_archive->GetSize();
    if (archiveSize == kInvalidStreamValue || dataOffset + m_compressedSize > archiveSize ||
        dataOffset > kMaxArchiveOffset) {
      m_failure = "its data would lie beyond the end of the archive";
      SetError(kStreamErrorRead);
      return false;
    }
    record.dataOffset = static_cast<uint32_t>(dataOffset);
  }
  m_dataOffset = record.dataOffset;
  return Rewind();
}

bool ZipEntry::Rewind() {
  EndInflate();
  m_compressedLeft = m_compressedSize;
  m_position = 0;
  m_inputRead = m_inputEnd = 0;
  m_outputRead = m_outputEnd = 0;
  m_streamEnded = m_padFed = m_broken = false;
  m_failure.clear();
  if (m_method != kMethodDeflated) return true;

  // Buffers are sized to the member, at least one byte so the trailing zero byte fits.
  const auto sized = [](uint32_t limit, uint32_t size) {
    return std::max<uint32_t>(1, std::min(limit, size));
  };
  if ((!m_input.GetData() && !m_input.Allocate(sized(kInputBufferSize, m_compressedSize))) ||
      (!m_output.GetData() && !m_output.Allocate(sized(kBufferSize, m_uncompressedSize)))) {
    m_failure = "no memory to inflate it";
    SetError(kStreamErrorOpen);
    return false;
  }
  m_zstream = z_stream{};
  if (inflateInit2(&m_zstream, -MAX_WBITS) != Z_OK) {
    m_failure = "no memory to inflate it";
    SetError(kStreamErrorOpen);
    return false;
  }
  m_inflating = true;
  return true;
}

bool ZipEntry::ReadArchive(uint64_t offset, uint8_t* buffer, uint32_t& size) {
  const uint32_t wanted = size;
  size = 0;
  if (!m_archive) {
    SetError(kStreamErrorRead);
    return false;
  }
  if (offset > kMaxArchiveOffset || !m_archive->Seek(static_cast<int32_t>(offset), kSeekStart)) {
    m_archive->TakeError();
    SetError(kStreamErrorSeek);
    return false;
  }
  size = wanted;
  const bool read = m_archive->Read(buffer, size);
  const int archiveError = m_archive->TakeError();
  if (read && size == wanted) return true;
  SetError(archiveError != kStreamErrorNone ? archiveError : kStreamErrorRead);
  return false;
}

bool ZipEntry::Read(void* buffer, uint32_t& size) {
  if (size == 0) return true;
  if (!buffer) {
    size = 0;
    SetError(kStreamErrorRead);
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(buffer);
  return m_method == kMethodDeflated ? ReadDeflated(bytes, size) : ReadStored(bytes, size);
}

bool ZipEntry::ReadStored(uint8_t* buffer, uint32_t& size) {
  const uint32_t wanted = size;
  uint32_t got = std::min(wanted, m_uncompressedSize - m_position);
  if (got > 0 && !ReadArchive(uint64_t{m_dataOffset} + m_position, buffer, got)) {
    m_failure = "short read: the archive could not be read at its data";
    m_position += got;
    size = got;
    return false;
  }
  m_position += got;
  size = got;
  if (got == wanted) return true;
  SetError(kStreamErrorEnd);
  return false;
}

bool ZipEntry::ReadDeflated(uint8_t* buffer, uint32_t& size) {
  const uint32_t wanted = size;
  uint32_t delivered = 0;
  while (delivered < wanted) {
    if (m_outputRead < m_outputEnd) {
      const uint32_t n = std::min(m_outputEnd - m_outputRead, wanted - delivered);
      std::memcpy(buffer + delivered, m_output.GetData() + m_outputRead, n);
      m_outputRead += n;
      delivered += n;
      m_position += n;
      continue;
    }
    if (m_position == m_uncompressedSize) {
      SetError(kStreamErrorEnd);
      break;
    }
    // A deflate stream that ends before the recorded size, or any earlier corruption, leaves
    // nothing more to deliver.
    if (m_broken || m_streamEnded || !m_inflating) {
      if (m_failure.empty() && m_streamEnded) {
        Damaged("damaged data: it inflates to " + std::to_string(m_position) + " bytes, not the " +
                std::to_string(m_uncompressedSize) + " it declares");
      }
      m_broken = true;
      SetError(kStreamErrorRead);
      break;
    }
    if (m_zstream.avail_in == 0 && !RefillInput()) break;

    // Large requests inflate straight into the caller's buffer; small ones go through the output
    // buffer so that inflate is never called for a handful of bytes.
    const uint32_t room = std::min(wanted - delivered, m_uncompressedSize - m_position);
    uint32_t produced = 0;
    if (room >= m_output.GetSize()) {
      // A read of all that is left, as a whole load is, tells inflate so: it then keeps no window of
      // what it wrote, which would cost a block of 32 KB and a copy of the member.
      const bool toTheEnd = room == m_uncompressedSize - m_position;
      if (!Inflate(buffer + delivered, room, produced, toTheEnd ? Z_FINISH : Z_SYNC_FLUSH)) break;
      delivered += produced;
      m_position += produced;
    } else {
      const uint32_t fill = std::min(m_output.GetSize(), m_uncompressedSize - m_position);
      if (!Inflate(m_output.GetData(), fill, produced, Z_SYNC_FLUSH)) break;
      m_outputRead = 0;
      m_outputEnd = produced;
    }
  }
  size = delivered;
  // A deflate stream that goes on past the declared size is damaged: the read that reaches the end
  // fails (a member that declares nothing is never inflated, so it has nothing to check). Otherwise
  // a deflated read that reaches the member's end marks it even when it delivered all it was asked
  // for, so a reader learns of the end without a further read.
  if (m_position == m_uncompressedSize) {
    if (m_uncompressedSize > 0 && !CheckStreamEnds()) return false;
    SetError(kStreamErrorEnd);
  }
  return delivered == wanted;
}

bool ZipEntry::CheckStreamEnds() {
  uint8_t extra = 0;
  while (!m_streamEnded) {
    if (m_broken || !m_inflating) return Damaged("damaged data");
    if (m_zstream.avail_in == 0 && !RefillInput()) return false;
    uint32_t produced = 0;
    if (!Inflate(&extra, 1, produced, Z_SYNC_FLUSH)) return false;
    if (produced > 0) {
      return Damaged("damaged data: it inflates to more than the " + std::to_string(m_uncompressedSize) +
                     " bytes it declares");
    }
  }
  return true;
}

void ZipEntry::ReportDamageAs(const ZipEntryRecord& record, std::string archiveName) {
  m_reportArchive = std::move(archiveName);
  m_reportNameOffset = record.nameOffset;
  m_reportNameLength = record.nameLength;
}

std::string ZipEntry::ReadMemberName(Stream& archive, const ZipEntryRecord& record) {
  std::string member(record.nameLength, '\0');
  uint32_t got = record.nameLength;
  if (!archive.Seek(static_cast<int32_t>(record.nameOffset), kSeekStart) ||
      !archive.Read(member.data(), got) || got != record.nameLength) {
    member = "(unreadable name)";
  }
  archive.TakeError();
  return member;
}

bool ZipEntry::Damaged(std::string reason) {
  if (m_failure.empty()) {
    m_failure = std::move(reason);
    if (!m_reportArchive.empty() && m_archive) {
      ZipEntryRecord named;
      named.nameOffset = m_reportNameOffset;
      named.nameLength = m_reportNameLength;
      Trace("WARN: Member %s of zip archive %s refused: %s.\n", ReadMemberName(*m_archive, named).c_str(),
            m_reportArchive.c_str(), m_failure.c_str());
    }
  }
  m_broken = true;
  SetError(kStreamErrorRead);
  return false;
}

bool ZipEntry::RefillInput() {
  if (m_compressedLeft == 0) {
    // Raw inflate may want one byte past the compressed data; once that is spent, the member's
    // data ended before its deflate stream did.
    if (m_padFed) return Damaged("damaged data: its compressed data ends inside its deflate stream");
    m_padFed = true;
    m_input.GetData()[0] = 0;
    m_zstream.next_in = m_input.GetData();
    m_zstream.avail_in = 1;
    return true;
  }
  uint32_t got = std::min(m_input.GetSize(), m_compressedLeft);
  const uint64_t offset = uint64_t{m_dataOffset} + (m_compressedSize - m_compressedLeft);
  if (!ReadArchive(offset, m_input.GetData(), got)) {
    return Damaged("short read: the archive could not be read at its compressed data");
  }
  m_compressedLeft -= got;
  m_zstream.next_in = m_input.GetData();
  m_zstream.avail_in = got;
  return true;
}

bool ZipEntry::Inflate(uint8_t* out, uint32_t room, uint32_t& produced, int flush) {
  const uInt availableIn = m_zstream.avail_in;
  m_zstream.next_out = out;
  m_zstream.avail_out = room;
  const int result = inflate(&m_zstream, flush);
  produced = room - m_zstream.avail_out;
  const bool progressed = produced > 0 || m_zstream.avail_in != availableIn;
  if (result == Z_STREAM_END) {
    m_streamEnded = true;
    return true;
  }
  // Asked to finish, inflate answers a call that made progress short of the end as a buffer error.
  if ((result != Z_OK && result != Z_BUF_ERROR) || !progressed) {
    const std::string what = result == Z_OK || result == Z_BUF_ERROR ? std::string("it makes no progress")
                             : m_zstream.msg                         ? std::string(m_zstream.msg)
                                                                     : "code " + std::to_string(result);
    return Damaged("damaged data: inflate failed (" + what + ")");
  }
  return true;
}

bool ZipEntry::Seek(int32_t offset, int origin) {
  int64_t target = 0;
  switch (origin) {
    case kSeekStart:
      target = offset;
      break;
    case kSeekEnd:
      target = int64_t{m_uncompressedSize} - offset;
      break;
    case kSeekCurrent:
      if (offset == 0) return true;
      target = int64_t{m_position} + offset;
      break;
    default:
      break;
  }
  if (target == m_position) return true;
  if (target < 0 || target > m_uncompressedSize) {
    SetError(kStreamErrorSeek);
    return false;
  }
  if (target < m_position && !Rewind()) {
    SetError(kStreamErrorSeek);
    return false;
  }
  return SkipTo(static_cast<uint32_t>(target));
}

bool ZipEntry::SkipTo(uint32_t target) {
  // A skip that arrives at the member's end has not failed: the end its reads marked is dropped,
  // and whatever error was pending before it stays.
  const int pending = m_error;
  uint8_t scratch[kSkipChunk];
  while (m_position < target) {
    uint32_t n = std::min(kSkipChunk, target - m_position);
    Read(scratch, n);
    if (n == 0) {
      // Damaged data on the way keeps its own error: the data is bad, not the place asked for.
      SetError(m_broken ? kStreamErrorRead : kStreamErrorSeek);
      return false;
    }
  }
  m_error = pending;
  return true;
}

void ZipEntry::Clone(std::shared_ptr<Stream>& out) {
  out.reset();
  std::shared_ptr<Stream> archive;
  if (m_archive) m_archive->Clone(archive);
  if (!archive) return;
  ZipEntryRecord record;
  record.dataOffset = m_dataOffset;
  record.compressedSize = m_compressedSize;
  record.uncompressedSize = m_uncompressedSize;
  record.method = m_method;
  auto clone = std::make_shared<ZipEntry>();
  clone->m_reportArchive = m_reportArchive;
  clone->m_reportNameOffset = m_reportNameOffset;
  clone->m_reportNameLength = m_reportNameLength;
  if (!clone->Open(record, archive) || !clone->SkipTo(m_position)) return;
  out = clone;
}

}  // namespace Qel
