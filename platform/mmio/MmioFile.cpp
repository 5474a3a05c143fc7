// An open RIFF file: a kernel file handle behind a read-ahead buffer that callers may read directly.
#include "platform/mmio/MmioFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/win/kernel/Files.h"

namespace plat::mmio {

MmioFile::MmioFile(plat::win::HANDLE handle, uint64_t fileSize, DWORD bufferBytes)
    : file(handle), size(fileSize), buffer(new char[bufferBytes]), bufferSize(bufferBytes) {}

MmioFile::~MmioFile() {
  plat::win::CloseHandle(file);
}

void MmioFile::SeekTo(uint64_t position) {
  if (position >= bufferOffset && position - bufferOffset <= valid) {
    next = static_cast<DWORD>(position - bufferOffset);
    return;
  }
  bufferOffset = position;
  valid = 0;
  next = 0;
}

bool MmioFile::Refill() {
  bufferOffset += next;
  valid = 0;
  next = 0;
  if (bufferOffset >= size) return true;  // the end: nothing more to read
  const int64_t got = ReadAt(bufferOffset, buffer.get(), bufferSize);
  if (got < 0) return false;
  valid = static_cast<DWORD>(got);
  return true;
}

int64_t MmioFile::ReadPast(char* out, uint64_t count) {
  bufferOffset += next;
  valid = 0;
  next = 0;
  if (bufferOffset >= size) return 0;  // the end: nothing more to read
  const int64_t got = ReadAt(
      bufferOffset, out, static_cast<DWORD>(std::min<uint64_t>(count, std::numeric_limits<DWORD>::max())));
  if (got > 0) bufferOffset += static_cast<uint64_t>(got);
  return got;
}

int64_t MmioFile::ReadAt(uint64_t position, char* out, DWORD count) {
  LONG high = static_cast<LONG>(position >> 32);
  const DWORD low = plat::win::SetFilePointer(file, static_cast<LONG>(static_cast<uint32_t>(position)), &high,
                                              plat::win::FILE_BEGIN);
  if (low == plat::win::INVALID_SET_FILE_POINTER) return -1;
  DWORD got = 0;
  if (!plat::win::ReadFile(file, out, count, &got, nullptr)) return -1;
  return got;
}

int64_t MmioFile::Read(char* out, uint64_t count) {
  uint64_t total = 0;
  while (total < count) {
    if (next == valid) {
      // A buffer-full or more still to come goes from the file to the caller in one read: through the
      // buffer it would take a read per buffer-full and a second copy (a sound's whole data is read so).
      if (count - total >= bufferSize) {
        const int64_t got = ReadPast(out + total, count - total);
        if (got < 0) return -1;
        total += static_cast<uint64_t>(got);
        break;
      }
      if (!Refill()) return -1;
      if (valid == 0) break;
    }
    const uint64_t part = std::min<uint64_t>(count - total, valid - next);
    std::memcpy(out + total, buffer.get() + next, part);
    next += static_cast<DWORD>(part);
    total += part;
  }
  return static_cast<int64_t>(total);
}

}  // namespace plat::mmio
