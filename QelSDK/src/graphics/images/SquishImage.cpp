// One stored image: its header, its place in the set and its encoded pixel data.
#include "graphics/images/SquishImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/LittleEndian.h"
#include "core/Trace.h"
#include "core/WindowsMemoryBlock.h"
#include "graphics/images/SquishFile.h"

namespace {

// A file that cannot tell its size gets no image data larger than this.
constexpr uint32_t kMaxDataOfUnsizedFile = 64u << 20;

// Locked while in use, as a moveable block must be.
class BlockLock {
public:
  explicit BlockLock(MoveableMemoryBlock& block) : m_block(block), m_bytes(block.Lock()) {}
  ~BlockLock() { m_block.Unlock(); }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  uint8_t* Bytes() const { return m_bytes; }

private:
  MoveableMemoryBlock& m_block;
  uint8_t* m_bytes;
};

// The image's data as units of one pixel, read little-endian; reading stops at the data's end.
class UnitReader {
public:
  UnitReader(const uint8_t* data, uint32_t size, int unitBytes)
      : m_data(data), m_size(size), m_unitBytes(unitBytes) {}

  bool Next(uint32_t& value) {
    if (m_size - m_position < static_cast<uint32_t>(m_unitBytes)) return false;
    const uint8_t* p = m_data + m_position;
    m_position += m_unitBytes;
    value = m_unitBytes == 1 ? p[0] : m_unitBytes == 2 ? Qel::ReadLE16(p) : Qel::ReadLE32(p);
    return true;
  }
  // Moves past count units; false when the data ends first.
  bool Skip(uint64_t count) {
    const uint64_t bytes = count * m_unitBytes;
    if (bytes > m_size - m_position) {
      m_position = m_size;
      return false;
    }
    m_position += static_cast<uint32_t>(bytes);
    return true;
  }

private:
  const uint8_t* m_data;
  uint32_t m_size;
  uint32_t m_position = 0;
  int m_unitBytes;
};

void StoreUnit(uint8_t* to, uint32_t value, int unitBytes) {
  switch (unitBytes) {
    case 1:
      to[0] = static_cast<uint8_t>(value);
      break;
    case 2:
      Qel::WriteLE16(to, static_cast<uint16_t>(value));
      break;
    default:
      Qel::WriteLE32(to, value);
      break;
  }
}

struct Region {
  uint8_t* destination;
  int32_t pitch;
  // Rows and pixels per row that may be written.
  int32_t rows;
  int32_t columns;
};

void DecodeRaw(const uint8_t* data, uint32_t size, uint32_t sourcePitch, int unitBytes,
               const Region& region) {
  const size_t rowBytes = static_cast<size_t>(region.columns) * unitBytes;
  for (int32_t y = 0; y < region.rows; ++y) {
    const uint64_t at = uint64_t{sourcePitch} * y;
    if (at >= size) return;
    const size_t n = std::min<uint64_t>(rowBytes, size - at);
    std::memcpy(region.destination + static_cast<ptrdiff_t>(y) * region.pitch, data + at, n);
  }
}

// Each row takes units until it holds width pixels. A run is cut at the row's end: its pixels past the
// end are dropped (a literal run's values are still read past), so nothing lands outside the row.
void DecodeRunLength(const uint8_t* data, uint32_t size, int width, int unitBytes, const Region& region) {
  const uint32_t top = 1u << (unitBytes * 8 - 1);
  UnitReader units(data, size, unitBytes);
  for (int32_t y = 0; y < region.rows; ++y) {
    uint8_t* row = region.destination + static_cast<ptrdiff_t>(y) * region.pitch;
    int64_t x = 0;
    while (x < width) {
      uint32_t unit = 0;
      if (!units.Next(unit)) return;
      const uint64_t count = uint64_t{unit & (top - 1)} + 1;
      const int64_t room = std::max<int64_t>(0, std::min<int64_t>(region.columns, width) - x);
      const int64_t written = std::min<int64_t>(room, static_cast<int64_t>(count));
      if (unit & top) {
        for (int64_t i = 0; i < written; ++i) {
          uint32_t value = 0;
          if (!units.Next(value)) return;
          StoreUnit(row + (x + i) * unitBytes, value, unitBytes);
        }
        if (!units.Skip(count - static_cast<uint64_t>(written))) return;
      } else {
        uint32_t value = 0;
        if (!units.Next(value)) return;
        for (int64_t i = 0; i < written; ++i) StoreUnit(row + (x + i) * unitBytes, value, unitBytes);
      }
      x += static_cast<int64_t>(std::min<uint64_t>(count, static_cast<uint64_t>(width - x)));
    }
  }
}

bool NoMemoryFor(const SquishFile& file, uint32_t bytes) {
  Qel::Trace("WARN: %sstored image refused: no memory for its %u bytes of data.\n", file.LinePrefix().c_str(),
             bytes);
  return false;
}

bool DecodesDepth(const SquishImageHeader& header) {
  const int bits = header.GetBitsPerPixel();
  return bits == 8 || bits == 16 || bits == 32;
}

bool KnowsEncoding(const SquishImageHeader& header) {
  const uint32_t encoding = header.GetEncoding();
  return encoding == SquishImageHeader::kEncodingRaw || encoding == SquishImageHeader::kEncodingRunLength;
}

// Rows at the header's pitch; a pitch narrower than the row reads the last row past it.
uint64_t RawDataSize(const SquishImageHeader& header, uint64_t unitBytes) {
  const uint64_t height = header.GetHeight();
  if (height == 0) return 0;
  return uint64_t{header.GetPitch()} * (height - 1) +
         std::max<uint64_t>(header.GetPitch(), header.GetWidth() * unitBytes);
}

// The worst case of a run-length writer: a literal run of one pixel, two units a pixel, and a run more a
// row.
uint64_t RunLengthDataSize(const SquishImageHeader& header, uint64_t unitBytes) {
  return uint64_t{header.GetHeight()} * (uint64_t{header.GetWidth()} + 1) * 2 * unitBytes;
}

// Why decoding makes nothing of the image, for the lines about its data; empty when it decodes.
std::string WhyNotDecoded(const SquishImageHeader& header) {
  char why[96] = "";
  if (!KnowsEncoding(header)) {
    std::snprintf(why, sizeof why, "an encoding (0x%X) the reader does not know", header.GetEncoding());
  } else if (!DecodesDepth(header)) {
    std::snprintf(why, sizeof why, "%u bits a pixel, which the reader does not decode",
                  header.GetBitsPerPixel());
  }
  return why;
}

// Moves past bytes of the file that are not held. A file that cannot seek there has ended: the next
// read finds that, as a read cut short by the end would.
void PassOver(SquishFile& file, uint64_t bytes) {
  while (bytes > 0) {
    const auto step = static_cast<int32_t>(std::min<uint64_t>(bytes, 0x7FFFFFFF));
    if (!file.Seek(step, 3)) return;
    bytes -= static_cast<uint64_t>(step);
  }
}

}  // namespace

SquishImage::SquishImage() = default;
SquishImage::~SquishImage() = default;

bool SquishImage::Read(SquishFile& file, uint64_t dataBudget) {
  m_data.reset();
  m_dataSize = 0;
  m_dataPastUse = false;
  if (!m_header.Read(file)) return false;
  uint8_t position[4] = {};
  if (!file.Read(position, sizeof position)) return false;
  m_x = Qel::ReadLE16(position);
  m_y = Qel::ReadLE16(position + 2);

  const uint32_t declared = m_header.GetDataSize();
  const int64_t left = file.GetBytesLeft();
  if (left < 0 && declared > kMaxDataOfUnsizedFile) {
    Qel::Trace("WARN: %sstored image refused: %u bytes of data in a file that cannot tell its size.\n",
               file.LinePrefix().c_str(), declared);
    return false;
  }
  // The file ends inside the data: what arrived decodes, the pixels it did not reach keep what the
  // buffer held. Only the bytes the file has are allocated, whatever size the header claims.
  const uint32_t size = left >= 0 && declared > left ? static_cast<uint32_t>(left) : declared;
  // Data past what decoding reads is passed over rather than refused, so that a writer that padded its
  // data loses nothing, and the size a member's stream can hold (as long as its inflated size) is no
  // longer what is allocated. Far past it, it is refused unread instead: a member's stream passes over
  // data only by inflating it, so that 300 KB of archive cost a sixth of a second for one pixel, and a
  // screen names dozens of files.
  const std::string notDecoded = WhyNotDecoded(m_header);
  const uint64_t most = GetMostDataSize();
  if (size > most + kDataMargin) {
    Qel::Trace(
        "WARN: %sstored image of %u x %u refused: %u bytes of data, past the %llu that %s by more than "
        "%u: nothing after it is read.\n",
        file.LinePrefix().c_str(), m_header.GetWidth(), m_header.GetHeight(), size,
        static_cast<unsigned long long>(most),
        notDecoded.empty() ? "decoding it reads" : "an image of its size holds", kDataMargin);
    m_dataPastUse = true;
    return false;
  }
  if (size < declared) {
    Qel::Trace("WARN: %sstored image cut short: %u bytes of data, the file holds %lld.\n",
               file.LinePrefix().c_str(), declared, static_cast<long long>(left));
  }
  const uint64_t usable = GetUsableDataSize();
  const uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(size, usable));
  if (held < size && notDecoded.empty()) {
    Qel::Trace(
        "WARN: %sstored image of %u x %u holds %u bytes of data, of which decoding reads at most %llu: "
        "the rest is passed over.\n",
        file.LinePrefix().c_str(), m_header.GetWidth(), m_header.GetHeight(), size,
        static_cast<unsigned long long>(usable));
  } else if (held < size) {
    Qel::Trace("WARN: %sstored image of %u x %u has %s: its %u bytes of data are passed over.\n",
               file.LinePrefix().c_str(), m_header.GetWidth(), m_header.GetHeight(), notDecoded.c_str(),
               size);
  }
  if (held > dataBudget) {
    Qel::Trace(
        "WARN: %sstored image refused: %u bytes of data, past the %u that the images of one set may "
        "hold together.\n",
        file.LinePrefix().c_str(), held, kMaxDataSize);
    return false;
  }
  auto block = std::unique_ptr<WindowsMemoryBlock>(new (std::nothrow) WindowsMemoryBlock(held));
  if (!block) return NoMemoryFor(file, held);
  BlockLock lock(*block);
  if (!lock.Bytes() && held > 0) return NoMemoryFor(file, held);
  if (held > 0) {
    // A file that ends early still counts as read; what it did not deliver stays 0.
    std::memset(lock.Bytes(), 0, held);
    if (!file.Read(lock.Bytes(), held)) return false;
  }
  PassOver(file, size - held);
  m_data = std::move(block);
  m_dataSize = held;
  return true;
}

uint64_t SquishImage::GetUsableDataSize() const {
  if (!DecodesDepth(m_header) || !KnowsEncoding(m_header)) return 0;
  const uint64_t unitBytes = m_header.GetBitsPerPixel() / 8u;
  const uint64_t usable = m_header.GetEncoding() == SquishImageHeader::kEncodingRaw
                              ? RawDataSize(m_header, unitBytes)
                              : RunLengthDataSize(m_header, unitBytes);
  return std::min<uint64_t>(usable, kMaxDataSize);
}

uint64_t SquishImage::GetMostDataSize() const {
  if (DecodesDepth(m_header) && KnowsEncoding(m_header)) return GetUsableDataSize();
  const uint64_t unitBytes = std::clamp<uint64_t>((m_header.GetBitsPerPixel() + 7u) / 8u, 1, 4);
  uint64_t most = 0;
  if (m_header.GetEncoding() != SquishImageHeader::kEncodingRunLength)
    most = RawDataSize(m_header, unitBytes);
  if (m_header.GetEncoding() != SquishImageHeader::kEncodingRaw)
    most = std::max(most, RunLengthDataSize(m_header, unitBytes));
  return std::min<uint64_t>(most, kMaxDataSize);
}

bool SquishImage::Decode(uint8_t* destination, const SquishImageLayout& layout) const {
  if (m_header.GetBitsPerPixel() != layout.bitsPerPixel) return false;
  const int bits = m_header.GetBitsPerPixel();
  if (bits != 8 && bits != 16 && bits != 32) return true;
  const uint32_t encoding = m_header.GetEncoding();
  if (encoding != SquishImageHeader::kEncodingRaw && encoding != SquishImageHeader::kEncodingRunLength)
    return true;
  const int unitBytes = bits / 8;
  const Region region{destination, layout.pitch, std::min<int32_t>(layout.height, m_header.GetHeight()),
                      std::min<int32_t>(layout.width, m_header.GetWidth())};
  if (region.rows <= 0 || region.columns <= 0) return true;
  // Checked after what draws nothing, which holds no data (GetUsableDataSize) and still succeeds.
  if (!m_data || m_dataSize == 0) return false;
  BlockLock lock(*m_data);
  if (encoding == SquishImageHeader::kEncodingRaw) {
    DecodeRaw(lock.Bytes(), m_dataSize, m_header.GetPitch(), unitBytes, region);
  } else {
    DecodeRunLength(lock.Bytes(), m_dataSize, m_header.GetWidth(), unitBytes, region);
  }
  return true;
}
