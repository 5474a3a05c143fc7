// A RIFF WAVE file read through the multimedia I/O calls: its format, and its sound data in order.
#include "sound/CWaveStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/LittleEndian.h"
#include "core/Trace.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/Path.h"

namespace Qel {
namespace {

using namespace plat::mmio;

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr DWORD kPcmRecordSize = 16;
// The most one mmioRead is asked for: its count is a LONG.
constexpr DWORD kLongestRead = 0x40000000;

std::string WhyNotOpened(const char* fileName) {
  const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(fileName);
  if (obstacle == plat::win::ReadObstacle::kMissing || obstacle == plat::win::ReadObstacle::kNone)
    return "the file cannot be opened or read";
  return plat::win::ReadObstacleText(obstacle);
}

}  // namespace

CWaveStream::CWaveStream() = default;

CWaveStream::~CWaveStream() {
  Close();
}

HRESULT CWaveStream::Open(const char* fileName, const WAVEFORMATEX* /*format*/, DWORD mode) {
  if (!fileName || mode != kRead) return plat::win::E_INVALIDARG;
  Close();
  m_mode = mode;
  m_failure.clear();
  // A file that does not open is simply missing: Linux has no module resources to fall back on.
  // Something else in its place (a pipe, a folder) is named, as it is no absence.
  m_file = mmioOpenA(fileName, nullptr, MMIO_ALLOCBUF | MMIO_READ);
  HRESULT result = m_file ? ReadHeader() : Fail(WhyNotOpened(fileName));
  if (plat::win::SUCCEEDED(result)) result = ResetFile();
  if (plat::win::FAILED(result)) {
    Close();
    // On a line of its own, before whatever the caller says of the sound it was to be.
    if (!m_failure.empty()) {
      Trace("ERROR: CWaveStream: %s cannot be played: %s\n", plat::win::LinuxPathAsWritten(fileName).c_str(),
            m_failure.c_str());
    }
  }
  return result;
}

HRESULT CWaveStream::Fail(std::string failure) {
  m_failure = std::move(failure);
  return plat::win::E_FAIL;
}

HRESULT CWaveStream::ReadHeader() {
  if (!m_file) return plat::win::CO_E_NOTINITIALIZED;
  m_hasFormat = false;
  const LONG size = mmioSeek(m_file, 0, SEEK_END);
  if (size < 0 || mmioSeek(m_file, 0, SEEK_SET) != 0) return Fail("the file cannot be read");
  m_fileSize = static_cast<uint64_t>(size);
  m_riffChunk = {};
  if (mmioDescend(m_file, &m_riffChunk, nullptr, 0) != MMSYSERR_NOERROR) {
    return Fail("the file is shorter than a RIFF header (" + std::to_string(m_fileSize) + " bytes)");
  }
  if (m_riffChunk.ckid != FOURCC_RIFF || m_riffChunk.fccType != kWave) {
    return Fail("the file does not begin with a RIFF WAVE header");
  }
  m_riffEnd = std::min<uint64_t>(uint64_t{m_riffChunk.dwDataOffset} + m_riffChunk.cksize, m_fileSize);
  return ReadFormatChunk();
}

HRESULT CWaveStream::ReadFormatChunk() {
  MMCKINFO chunk;
  chunk.ckid = kFmt;
  if (mmioDescend(m_file, &chunk, &m_riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
    return Fail("no \"fmt \" chunk within the " + std::to_string(m_riffEnd - m_riffChunk.dwDataOffset) +
                " bytes the RIFF chunk holds in the file");
  }
  // What the file holds of the chunk counts, not what its header claims.
  const uint64_t held = std::min<uint64_t>(chunk.cksize, m_riffEnd - chunk.dwDataOffset);
  uint8_t record[kPcmRecordSize];
  if (held < kPcmRecordSize) {
    return Fail("the \"fmt \" chunk holds " + std::to_string(held) + " bytes, fewer than the " +
                std::to_string(kPcmRecordSize) + " of a PCM format");
  }
  if (mmioRead(m_file, reinterpret_cast<char*>(record), kPcmRecordSize) !=
      static_cast<LONG>(kPcmRecordSize)) {
    return Fail("the \"fmt \" chunk cannot be read");
  }
  m_format.wFormatTag = ReadLE16(record);
  m_format.nChannels = ReadLE16(record + 2);
  m_format.nSamplesPerSec = ReadLE32(record + 4);
  m_format.nAvgBytesPerSec = ReadLE32(record + 8);
  m_format.nBlockAlign = ReadLE16(record + 12);
  m_format.wBitsPerSample = ReadLE16(record + 14);
  // Only PCM plays, and PCM has no extra bytes: other formats are refused before any are read.
  m_format.cbSize = 0;
  if (!IsPlayableFormat()) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "unsupported wave format (tag %u, %u channels, %u bits, %u Hz, block alignment %u)",
                  m_format.wFormatTag, m_format.nChannels, m_format.wBitsPerSample, m_format.nSamplesPerSec,
                  m_format.nBlockAlign);
    return Fail(text);
  }
  if (mmioAscend(m_file, &chunk, 0) != MMSYSERR_NOERROR) return Fail("the file cannot be read");
  m_hasFormat = true;
  return plat::win::S_OK;
}

bool CWaveStream::IsPlayableFormat() const {
  const WAVEFORMATEX& f = m_format;
  return f.wFormatTag == plat::dsound::WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 100 &&
         f.nSamplesPerSec <= 100000 && f.nBlockAlign == f.nChannels * (f.wBitsPerSample / 8);
}

HRESULT CWaveStream::ResetFile() {
  if (!m_file) return plat::win::CO_E_NOTINITIALIZED;
  m_dataSize = 0;
  m_dataLeft = 0;
  if (!m_hasFormat) return plat::win::E_FAIL;
  const uint64_t afterForm = uint64_t{m_riffChunk.dwDataOffset} + 4;
  if (mmioSeek(m_file, static_cast<LONG>(afterForm), SEEK_SET) < 0) return Fail("the file cannot be read");
  m_dataChunk = {};
  m_dataChunk.ckid = kData;
  if (mmioDescend(m_file, &m_dataChunk, &m_riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
    return Fail("no \"data\" chunk within the " + std::to_string(m_riffEnd - m_riffChunk.dwDataOffset) +
                " bytes the RIFF chunk holds in the file");
  }
  const uint64_t held = std::min<uint64_t>(m_dataChunk.cksize, m_riffEnd - m_dataChunk.dwDataOffset);
  m_dataSize = static_cast<DWORD>(held - held % m_format.nBlockAlign);
  m_dataLeft = m_dataSize;
  return plat::win::S_OK;
}

HRESULT CWaveStream::Read(BYTE* buffer, DWORD size, DWORD* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  if (!m_file) return plat::win::CO_E_NOTINITIALIZED;
  if (!buffer && size > 0) return plat::win::E_INVALIDARG;
  const DWORD wanted = std::min(size, m_dataLeft);
  DWORD done = 0;
  // In pieces a read's count can hold; a piece that comes short means the file ended early (it shrank
  // since it was opened): what came is what there is.
  while (done < wanted) {
    const DWORD piece = std::min<DWORD>(wanted - done, kLongestRead);
    const LONG got = mmioRead(m_file, reinterpret_cast<HPSTR>(buffer + done), static_cast<LONG>(piece));
    if (got < 0) return plat::win::E_FAIL;
    done += static_cast<DWORD>(got);
    if (static_cast<DWORD>(got) < piece) break;
  }
  m_dataLeft = done < wanted ? 0 : m_dataLeft - done;
  if (bytesRead) *bytesRead = done;
  return plat::win::S_OK;
}

HRESULT CWaveStream::Close() {
  if (m_file) mmioClose(m_file, 0);
  m_file = nullptr;
  m_dataLeft = 0;
  return plat::win::S_OK;
}

}  // namespace Qel
