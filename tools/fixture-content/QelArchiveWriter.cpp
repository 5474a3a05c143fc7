// ".qel" archives.
#include "fixture-content/QelArchiveWriter.h"

#include <zlib.h>

#include <stdexcept>

#include "fixture-content/ByteAppend.h"

namespace fixture {

namespace {

// 1 January 2000, 00:00, in the zip's DOS fields.
constexpr uint16_t kDosTime = 0;
// The DOS date packs year minus 1980 into bits 9 to 15, the month into bits 5 to 8 and the day
// into bits 0 to 4: (20 << 9) | (1 << 5) | 1 is 10273, or 0x2821. With this fixed time and date,
// the output bytes depend only on the members.
constexpr uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;

// Raw deflate at the best level.
std::string Deflate(const std::string& data) {
  z_stream stream{};
  // A window of -15 makes zlib write raw deflate, with no zlib header or checksum, which is the
  // form a zip member of method 8 holds.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib does not start");
  // deflateBound sizes the buffer for the worst case, so the single Z_FINISH call below can end
  // the stream. Any result other than Z_STREAM_END throws, after the stream is freed.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib did not finish a member");
  return out;
}

}  // namespace

std::string WriteQelArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out;
  std::string directory;
  for (const auto& member : members) {
    const std::string& name = member.first;
    const std::string& data = member.second;
    // The CRC covers the uncompressed bytes, whichever method is stored.
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    std::string packed = Deflate(data);
    uint16_t method = 8;
    // A member that deflate does not shrink is stored as method 0 with its bytes unchanged. An
    // empty member always takes this path, since no size is below zero.
    if (packed.size() >= data.size()) {
      packed = data;
      method = 0;
    }
    // Taken before the local header is appended, so the central entry points at that header's
    // signature.
    const auto offset = static_cast<uint32_t>(out.size());
    // One writer for the fields the local header and the central entry share, so the two agree on
    // method, CRC, sizes and name length.
    const auto header = [&](std::string& to) {
      AppendLE16(to, 20);  // version needed: 2.0
      AppendLE16(to, 0);   // flags
      AppendLE16(to, method);
      AppendLE16(to, kDosTime);
      AppendLE16(to, kDosDate);
      AppendLE32(to, crc);
      AppendLE32(to, static_cast<uint32_t>(packed.size()));
      AppendLE32(to, static_cast<uint32_t>(data.size()));
      AppendLE16(to, static_cast<uint32_t>(name.size()));
      AppendLE16(to, 0);  // extra length
    };
    AppendLE32(out, 0x04034B50);
    header(out);
    out += name;
    out += packed;

    // Central entries collect in their own string and follow all the members, since each one needs
    // its member's offset.
    AppendLE32(directory, 0x02014B50);
    AppendLE16(directory, 20);  // made by
    header(directory);
    AppendLE16(directory, 0);  // comment length
    AppendLE16(directory, 0);  // disk
    AppendLE16(directory, 0);  // internal attributes
    AppendLE32(directory, 0);  // external attributes
    AppendLE32(directory, offset);
    directory += name;
  }
  // The end record holds two zero disk numbers, the entry count on this disk and in all, the
  // directory's size and offset, and an empty comment.
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out += directory;
  AppendLE32(out, 0x06054B50);
  AppendLE16(out, 0);
  AppendLE16(out, 0);
  AppendLE16(out, static_cast<uint32_t>(members.size()));
  AppendLE16(out, static_cast<uint32_t>(members.size()));
  AppendLE32(out, static_cast<uint32_t>(directory.size()));
  AppendLE32(out, directoryOffset);
  AppendLE16(out, 0);
  return out;
}

}  // namespace fixture
