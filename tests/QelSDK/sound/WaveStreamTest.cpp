// The WAV reader: formats, chunk layouts, pad bytes, and files that are cut short or lie about themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/CWaveStream.h"
#include "support/TempDir.h"
#include "support/WaveBytes.h"
#include "support/WindowsPath.h"

using Qel::CWaveStream;
using test::Chunk;
using test::Riff;
using test::WaveFormat;

namespace {

using plat::dsound::WAVEFORMATEX;
using plat::win::BYTE;
using plat::win::DWORD;
using plat::win::E_FAIL;
using plat::win::HRESULT;
using plat::win::S_OK;
using plat::win::WORD;

// Everything the reader gives from the data on, read in pieces of the given size.
std::string ReadAll(CWaveStream& wave, DWORD piece = 1000) {
  // Reads until a call gives no bytes, and each call must return S_OK. Only the count each call
  // reports is kept from the reused buffer, so a short last piece adds no stale bytes.
  std::string out;
  std::string buffer(piece, '\0');
  for (;;) {
    DWORD got = 0;
    EXPECT_EQ(wave.Read(reinterpret_cast<BYTE*>(buffer.data()), piece, &got), S_OK);
    if (got == 0) return out;
    out.append(buffer, 0, got);
  }
}

// Writes the bytes to sound.wav in the working folder, replacing any earlier file, and opens it
// for reading. The failure messages below name the file by this relative path.
HRESULT OpenBytes(CWaveStream& wave, const std::string& bytes) {
  test::WriteFile("sound.wav", bytes);
  return wave.Open("sound.wav", nullptr, CWaveStream::kRead);
}

}  // namespace

TEST(WaveStream, ReadsEveryPlayableFormat) {
  struct Case {
    const char* name;
    WaveFormat format;
  };
  // Each format is {tag, channels, rate, bits}, with tag 1 for PCM. The rates 100 and 100000 are
  // the ends of the accepted range.
  const Case cases[] = {
      {"8-bit mono", {1, 1, 11025, 8}},   {"8-bit stereo", {1, 2, 22050, 8}},
      {"16-bit mono", {1, 1, 22050, 16}}, {"16-bit stereo", {1, 2, 44100, 16}},
      {"lowest rate", {1, 1, 100, 8}},    {"highest rate", {1, 2, 100000, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The data is 5000 whole frames, since Block is the bytes of one frame.
    const std::string data = test::Pattern(c.format.Block() * 5000, c.format.rate);
    CWaveStream wave;
    ASSERT_EQ(OpenBytes(wave, test::Wave(c.format, data)), S_OK);
    const WAVEFORMATEX* format = wave.GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, 1);
    EXPECT_EQ(format->nChannels, c.format.channels);
    EXPECT_EQ(format->nSamplesPerSec, c.format.rate);
    EXPECT_EQ(format->wBitsPerSample, c.format.bits);
    // The derived fields come from the format: 16-bit stereo at 44100 Hz has a block of 4 and
    // 176400 bytes a second.
    EXPECT_EQ(format->nBlockAlign, c.format.Block());
    EXPECT_EQ(format->nAvgBytesPerSec, c.format.rate * c.format.Block());
    // cbSize is 0 for PCM.
    EXPECT_EQ(format->cbSize, 0);
    EXPECT_EQ(wave.GetSize(), data.size());
    // Pieces that cross the file's 8 KB read-ahead at odd places.
    EXPECT_EQ(ReadAll(wave, 777), data);
  }
}

TEST(WaveStream, FindsItsChunksPastOthersAndPadBytes) {
  const WaveFormat format{1, 1, 22050, 8};
  const std::string data = test::Pattern(301);  // odd: the data chunk has a pad byte too
  struct Case {
    const char* name;
    std::string chunks;
  };
  // Chunks the reader does not use are skipped whatever their order around fmt and data. Odd-sized
  // ones are skipped with their pad byte, so "xyz" and "12345" take 4 and 6 bytes. An 18-byte fmt
  // chunk with two extra bytes is read like a 16-byte one.
  const Case cases[] = {
      {"list and odd junk before the data", test::FmtChunk(format) +
                                                Chunk("LIST", "INFOISFT" + test::U32(3) + "abc") +
                                                Chunk("junk", "xyz") + Chunk("data", data)},
      {"junk before the format", Chunk("JUNK", "12345") + test::FmtChunk(format) + Chunk("data", data)},
      {"data before the format", Chunk("data", data) + test::FmtChunk(format) + Chunk("cue ", "abcd")},
      {"a longer format chunk", Chunk("fmt ", test::FmtRecord(format) + test::U16(0)) + Chunk("data", data)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWaveStream wave;
    ASSERT_EQ(OpenBytes(wave, Riff("WAVE", c.chunks)), S_OK);
    // The size is the 301 bytes stated, without the pad byte.
    EXPECT_EQ(wave.GetSize(), 301u);
    EXPECT_EQ(ReadAll(wave), data);
  }
}

TEST(WaveStream, ResetFileGoesBackToTheStartOfTheData) {
  const std::string data = test::Pattern(20000);
  CWaveStream wave;
  ASSERT_EQ(OpenBytes(wave, test::Wave({1, 2, 22050, 16}, data)), S_OK);
  std::string start(12345, '\0');
  DWORD got = 0;
  // 12345 bytes is 3086.25 frames of 16-bit stereo, so the reset comes from mid-frame.
  ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(start.data()), 12345, &got), S_OK);
  EXPECT_EQ(got, 12345u);
  ASSERT_EQ(wave.ResetFile(), S_OK);
  EXPECT_EQ(ReadAll(wave), data);
  // A second reset, then the whole data read in a single piece.
  ASSERT_EQ(wave.ResetFile(), S_OK);
  EXPECT_EQ(ReadAll(wave, 20000), data);
}

TEST(WaveStream, FilesThatStateMoreThanTheyHoldGiveWhatTheyHoldInWholeFrames) {
  const WaveFormat stereo16{1, 2, 22050, 16};
  // A frame of stereo16 is 4 bytes, so every expected size is a multiple of 4.
  const std::string data = test::Pattern(4000, 5);
  const std::string fmt = test::FmtChunk(stereo16);
  struct Case {
    const char* name;
    std::string bytes;
    size_t expected;  // bytes of data read
  };
  const Case cases[] = {
      // The file was cut inside the data: 2001 bytes remain, 500 frames of 4.
      {"cut data", Riff("WAVE", fmt + Chunk("data", data)).substr(0, 12 + fmt.size() + 8 + 2001), 2000},
      // A data size of almost 4 GB in a small file asks for no huge buffer.
      {"huge data size", Riff("WAVE", fmt + Chunk("data", data, 0xFFFFFFF0)), 4000},
      // The RIFF chunk ends before the data does: the data is held to its parent.
      {"short riff", Riff("WAVE", fmt + Chunk("data", data), 4 + fmt.size() + 8 + 1003), 1000},
      // A RIFF size beyond the file is held to the file.
      {"long riff", Riff("WAVE", fmt + Chunk("data", data), 0xFFFFFFFF), 4000},
      // A data chunk that is not a whole number of frames.
      {"odd data", Riff("WAVE", fmt + Chunk("data", data.substr(0, 3999))), 3996},
  };
  // The stated size is held to what the file and the RIFF chunk hold, then cut down to whole
  // frames. So 2001 becomes 2000, 3999 becomes 3996, and the 1003 bytes left inside the short RIFF
  // become 1000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWaveStream wave;
    ASSERT_EQ(OpenBytes(wave, c.bytes), S_OK);
    EXPECT_EQ(wave.GetSize(), c.expected);
    EXPECT_EQ(ReadAll(wave), data.substr(0, c.expected));
  }
}

TEST(WaveStream, WavesThatCannotBePlayedAreRefused) {
  const std::string data = test::Pattern(400);
  const auto wave = [&data](WaveFormat format) { return test::Wave(format, data); };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each case breaks one rule of a playable wave: the tag, channels, bits, rate, block alignment
  // or fmt size, or the presence of the RIFF WAVE header, the fmt chunk or the data chunk.
  const Case cases[] = {
      {"ADPCM", wave({2, 1, 22050, 4, 256})},
      {"extensible", wave({0xFFFE, 2, 22050, 16})},
      // A 16-byte record of another format: its extra-byte count would be read from the next chunk.
      {"16-byte float",
       Riff("WAVE", Chunk("fmt ", test::FmtRecord({3, 1, 22050, 32})) + Chunk("data", data))},
      {"no channels", wave({1, 0, 22050, 16, 2})},
      {"three channels", wave({1, 3, 22050, 16})},
      {"no bits", wave({1, 1, 22050, 0, 1})},
      {"24 bits", wave({1, 1, 22050, 24})},
      {"rate 0", wave({1, 1, 0, 16})},
      {"rate 99", wave({1, 1, 99, 16})},
      {"rate 100001", wave({1, 1, 100001, 16})},
      {"no block alignment", wave({1, 2, 22050, 16, 0xFFFF}).replace(12 + 8 + 12, 2, test::U16(0))},
      {"wrong block alignment", wave({1, 2, 22050, 16, 2})},
      {"short format",
       Riff("WAVE", Chunk("fmt ", test::FmtRecord({1, 1, 22050, 16}).substr(0, 14)) + Chunk("data", data))},
      {"format cut by the file",
       "RIFF" + test::U32(100) + "WAVE" + "fmt " + test::U32(16) + std::string("\x01\0\x01\0", 4)},
      {"no format", Riff("WAVE", Chunk("data", data))},
      {"no data", Riff("WAVE", test::FmtChunk({}))},
      {"not a wave", Riff("AVI ", test::FmtChunk({}) + Chunk("data", data))},
      {"not riff", "RIFX" + wave({}).substr(4)},
      {"empty file", ""},
      {"header only", "RIFF"},
  };
  // In "no block alignment", offset 12 + 8 + 12 is nBlockAlign. That is 12 bytes of RIFF header
  // and 8 of fmt chunk header, then 12 for the tag, channels, rate and byte rate (2 + 2 + 4 + 4).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWaveStream stream;
    EXPECT_EQ(OpenBytes(stream, c.bytes), E_FAIL);
    // got starts at 1 to show that Read, after a failed Open, sets it to 0 as well as returning
    // CO_E_NOTINITIALIZED.
    DWORD got = 1;
    BYTE byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1, &got), plat::win::CO_E_NOTINITIALIZED);
    EXPECT_EQ(got, 0u);
  }
}

// Whatever refuses a wave, one trace line names the file and says why, before the caller's own line.
TEST(WaveStream, ARefusedWaveLeavesOneLineNamingTheFileAndTheReason) {
  // The sizes in the reasons follow from the bytes. A RIFF size of 4 holds only "WAVE". "WAVE"
  // plus one 24-byte fmt chunk is 28. A fmt chunk stating 16 bytes with 4 left in the file reports
  // 4.
  const std::string data = test::Pattern(400);
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"a format that does not play", test::Wave({1, 3, 22050, 16}, "abcdef"),
       "unsupported wave format (tag 1, 3 channels, 16 bits, 22050 Hz, block alignment 6)"},
      {"a RIFF size that ends before the format",
       "RIFF" + test::U32(4) + "WAVE" + test::FmtChunk({}) + Chunk("data", data),
       "no \"fmt \" chunk within the 4 bytes the RIFF chunk holds in the file"},
      {"a format size below a record",
       Riff("WAVE", Chunk("fmt ", test::FmtRecord({1, 1, 22050, 16}).substr(0, 14)) + Chunk("data", data)),
       "the \"fmt \" chunk holds 14 bytes, fewer than the 16 of a PCM format"},
      {"a format size beyond the file",
       "RIFF" + test::U32(100) + "WAVE" + "fmt " + test::U32(16) + std::string("\x01\0\x01\0", 4),
       "the \"fmt \" chunk holds 4 bytes, fewer than the 16 of a PCM format"},
      {"no data", Riff("WAVE", test::FmtChunk({})),
       "no \"data\" chunk within the 28 bytes the RIFF chunk holds in the file"},
      {"not riff", "RIFX" + test::Wave({}, data).substr(4),
       "the file does not begin with a RIFF WAVE header"},
      {"an empty file", "", "the file is shorter than a RIFF header (0 bytes)"},
  };
  setenv("PILO_TRACE", "1", 1);  // for this case only
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    CWaveStream wave;
    // The reason is both returned by GetFailure and written once to stderr, naming sound.wav as
    // OpenBytes passed it.
    EXPECT_EQ(OpenBytes(wave, c.bytes), E_FAIL);
    EXPECT_EQ(wave.GetFailure(), c.reason);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: CWaveStream: sound.wav cannot be played: " + c.reason + "\n");
  }
  testing::internal::CaptureStderr();
  // A file that is not there at all gets its own reason.
  CWaveStream missing;
  EXPECT_EQ(missing.Open("nosuch.wav", nullptr, CWaveStream::kRead), E_FAIL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: CWaveStream: nosuch.wav cannot be played: the file cannot be opened or read\n");
}

// Something other than a file in the wave's place is no absence: its line says what it is, and a
// pipe is refused at once rather than waited on.
TEST(WaveStream, WhatIsNoFileIsNamedForWhatItIs) {
  // Made in the working folder under .wav names: a folder, a named pipe, a link to a device and a
  // link to itself.
  std::filesystem::create_directory("folder.wav");
  // The pipe has no writer, and opening it for reading in blocking mode would wait. So this case
  // ends only if Open refuses it at once.
  ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
  std::filesystem::create_symlink("/dev/zero", "zero.wav");
  // A link named after itself, so resolving it loops.
  std::filesystem::create_symlink("loop.wav", "loop.wav");
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"folder.wav", "it is a folder"},
      {"pipe.wav", "it is not a regular file"},
      {"zero.wav", "it is not a regular file"},
      {"loop.wav", "it is a loop of symbolic links"},
  };
  setenv("PILO_TRACE", "1", 1);  // for this case only
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    testing::internal::CaptureStderr();
    CWaveStream wave;
    EXPECT_EQ(wave.Open(c.file, nullptr, CWaveStream::kRead), E_FAIL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("ERROR: CWaveStream: ") + c.file + " cannot be played: " + c.reason + "\n");
  }
}

TEST(WaveStream, OpenTakesWindowsPathsAndRefusesOtherModesAndMissingFiles) {
  const std::string data = test::Pattern(64);
  // The file is written under mixed case in Sounds.
  test::WriteFile("Sounds/Bell.wav", test::Wave({}, data));
  CWaveStream wave;
  // Opened by a Windows path in other case, "sounds\BELL.WAV", the file is still found.
  ASSERT_EQ(wave.Open((test::WindowsPathOf("sounds") + "\\BELL.WAV").c_str(), nullptr, CWaveStream::kRead),
            S_OK);
  EXPECT_EQ(ReadAll(wave), data);
  // A mode other than kRead, here 2, and a null name are refused as invalid arguments, unlike a
  // missing file, which gives E_FAIL.
  EXPECT_EQ(wave.Open("Sounds/Bell.wav", nullptr, 2), plat::win::E_INVALIDARG);
  EXPECT_EQ(wave.Open(nullptr, nullptr, CWaveStream::kRead), plat::win::E_INVALIDARG);
  EXPECT_EQ(wave.Open("missing.wav", nullptr, CWaveStream::kRead), E_FAIL);
}

TEST(WaveStream, ReadsWhatPythonsWaveModuleWrites) {
  // An oracle that is not our own writer.
  if (std::system("python3 -c 'import wave' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  // Writes a.wav (8-bit mono, 999 frames) and b.wav (16-bit stereo, 1001 frames), where byte i of
  // the data is (i * 7 + 3) % 256.
  const char* script =
      "import wave\n"
      "for name, channels, width, rate, frames in [('a.wav', 1, 1, 11025, 999), ('b.wav', 2, 2, 22050, "
      "1001)]:\n"
      "    w = wave.open(name, 'wb')\n"
      "    w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)\n"
      "    w.writeframes(bytes((i * 7 + 3) % 256 for i in range(frames * channels * width)))\n"
      "    w.close()\n";
  test::WriteFile("make.py", script);
  ASSERT_EQ(std::system("python3 make.py"), 0);
  struct Case {
    const char* file;
    WORD channels;
    WORD bits;
    DWORD rate;
    size_t bytes;
  };
  // The script's sample width in bytes becomes bits, so width 2 is 16. b.wav holds 1001 frames of
  // 4 bytes.
  for (const Case& c : {Case{"a.wav", 1, 8, 11025, 999}, Case{"b.wav", 2, 16, 22050, 1001 * 4}}) {
    SCOPED_TRACE(c.file);
    CWaveStream wave;
    ASSERT_EQ(wave.Open(c.file, nullptr, CWaveStream::kRead), S_OK);
    EXPECT_EQ(wave.GetFormat()->nChannels, c.channels);
    EXPECT_EQ(wave.GetFormat()->wBitsPerSample, c.bits);
    EXPECT_EQ(wave.GetFormat()->nSamplesPerSec, c.rate);
    const std::string data = ReadAll(wave);
    ASSERT_EQ(data.size(), c.bytes);
    // Each byte is checked against the script's formula, and a failure reports its index.
    for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(static_cast<uint8_t>(data[i]), (i * 7 + 3) % 256) << i;
  }
}
