// Spoken lines: every line of the tables becomes a wave the game's reader plays and a lip-sync track its
// reader takes, espeak-ng speaks captions the same way every time, and without it the lines are tones.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FileUtilities.h"
#include "core/IFile.h"
#include "core/Stream.h"
#include "core/WinFileSpec.h"
#include "fixture-content/ContentDatabases.h"
#include "fixture-content/ContentModule.h"
#include "fixture-content/WaveWriter.h"
#include "fixture-content/media/LipSyncWriter.h"
#include "fixture-content/media/SpeechVoice.h"
#include "framework/sound/LipSyncTrack.h"
#include "sound/CWaveStream.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The wave's samples through the game's wave reader; empty when it is not 16-bit mono at 22050 Hz.
std::vector<int16_t> ReadWave(const fs::path& path) {
  // Opens the file through the game's own wave reader, so a wave the game could not play gives an
  // empty vector here rather than samples.
  Qel::CWaveStream wave;
  if (plat::win::FAILED(wave.Open(path.c_str(), nullptr, Qel::CWaveStream::kRead))) return {};
  const Qel::WAVEFORMATEX* format = wave.GetFormat();
  // Any other format also gives an empty vector, and the size checks that follow then fail instead
  // of comparing samples of the wrong shape.
  if (!format || format->nChannels != 1 || format->wBitsPerSample != 16 || format->nSamplesPerSec != 22050)
    return {};
  // GetSize counts bytes, and a 16-bit mono sample is 2 bytes, so 17640 bytes make room for 8820
  // samples.
  std::vector<int16_t> samples(wave.GetSize() / 2);
  Qel::DWORD got = 0;
  wave.Read(reinterpret_cast<Qel::BYTE*>(samples.data()), wave.GetSize(), &got);
  // Trims to the bytes Read reports, so a short read leaves no trailing zero samples to skew the
  // size or content comparisons.
  samples.resize(got / 2);
  return samples;
}

// Returns false both when no stream came back from the engine's file layer and when the track's
// own reader rejects the bytes.
bool ReadTrack(const fs::path& path, LipSyncTrack& track) {
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath(path.string());
  std::shared_ptr<Qel::Stream> stream;
  // Only opens a file that already exists; the next line reads only when a stream was set.
  Qel::OpenFileStream(spec, Qel::kFileRead | Qel::kFileExisting, stream);
  return stream && track.Read(*stream);
}

// One database with two lines, as a table would give them.
std::vector<fixture::DatabaseSpec> TwoLines() {
  fixture::DatabaseSpec database;
  database.m_name = "Test";
  // The first line is marked for lip-sync and the second is not, and their names differ in length;
  // the later tests look for both files under eng_usa/Test.
  database.m_spokenLines.push_back({"0100", "TestCaptions", "Pilo", "Hello there.", true});
  database.m_spokenLines.push_back(
      {"02001", "TestCaptions", "Tovin", "Welcome to the reef, my friend.", false});
  return {database};
}

// The module writes into an in-memory tree, which is only then put on disk as a plain directory
// under out; the manifest gathers each sound's entry on the way.
void WriteVoice(const std::vector<fixture::DatabaseSpec>& databases, fixture::VoiceKind voice,
                const fs::path& out, fixture::Manifest& manifest) {
  fixture::ContentOptions options;
  options.m_out = out;
  options.m_voice = voice;
  fixture::OutputTree tree;
  fixture::MakeVoiceModule()->Write(databases, options, tree, manifest);
  fixture::WriteTree(tree, out, fixture::ContentForm::kDirectory);
}

}  // namespace

// Uses tones so the test runs whether or not espeak-ng is installed, and covers every table the
// content set has.
TEST(VoiceModule, EveryLineOfTheTablesIsAWaveAndATrackTheGamesReadersTake) {
  test::TempDir out;
  fixture::Manifest manifest;
  const std::vector<fixture::DatabaseSpec> databases = fixture::AllDatabases();
  WriteVoice(databases, fixture::VoiceKind::kTone, out.Path(), manifest);
  size_t lines = 0;
  for (const fixture::DatabaseSpec& database : databases) {
    // Spoken lines always go under eng_usa, so each database's folder is looked up with that
    // locale.
    const fixture::DatabaseRef ref{fixture::Locale::kEngUsa, database.m_name};
    const fs::path folder = out.Path() / ref.Folder();
    for (const fixture::SpokenLineSpec& line : database.m_spokenLines) {
      SCOPED_TRACE(ref.Folder() + "/" + line.m_name);
      ++lines;
      const std::vector<int16_t> samples = ReadWave(folder / (line.m_name + ".wav"));
      // A tone of 0.4 s.
      EXPECT_EQ(samples.size(), 8820u);
      LipSyncTrack track;
      ASSERT_TRUE(ReadTrack(folder / (line.m_name + ".snc"), track));
      // The shape count and the milliseconds per shape both come from the track as the game reads
      // it, checked against the generator's constant.
      EXPECT_EQ(track.GetShapeCount(), 8u);
      EXPECT_EQ(track.GetMsPerShape(), fixture::kLipSyncMsPerShape);
      const auto& sounds = manifest.Databases().at(ref).m_sounds;
      ASSERT_TRUE(sounds.count(line.m_name));
      const fixture::ManifestSound& sound = sounds.at(line.m_name);
      // The manifest's frame count must match what the game's reader actually got, so tests that
      // compute expected screens agree with the files.
      EXPECT_EQ(sound.m_sampleFrames, static_cast<int32_t>(samples.size()));
      EXPECT_EQ(sound.m_milliseconds, 400);
      EXPECT_TRUE(sound.m_spoken);
      EXPECT_TRUE(sound.m_lipSync);
    }
  }
  // Without this, tables with no spoken lines would pass with nothing checked.
  EXPECT_GT(lines, 0u) << "the tables hold no spoken line";
}

TEST(VoiceModule, SpeechSpeaksEachCaptionAloneAndTheSameEveryTime) {
  if (!fixture::SpeechAvailable()) GTEST_SKIP() << "espeak-ng is not installed";
  const std::vector<std::string> texts = {"Hello there.", "Welcome to the reef, my friend.", "Hello there."};
  std::vector<std::vector<int16_t>> first, second;
  std::vector<std::string> errors;
  // The second argument differs between the two calls (3 and 1), and the results must come out
  // identical.
  ASSERT_TRUE(fixture::SpeakLines(texts, 3, first, errors)) << errors[0] << errors[1];
  ASSERT_TRUE(fixture::SpeakLines(texts, 1, second, errors));
  EXPECT_EQ(first, second) << "a run in parallel speaks what a run one by one does";
  // The same caption spoken twice in one batch must give the same samples.
  EXPECT_EQ(first[0], first[2]);
  // A few words are a fraction of a second to a second or two; the longer text is longer.
  EXPECT_GT(first[0].size(), 22050u / 5);
  EXPECT_LT(first[0].size(), 22050u * 3);
  EXPECT_GT(first[1].size(), first[0].size());
  // Speech has pauses and loud parts: the mouth closes and opens.
  const std::vector<uint8_t> shapes = fixture::LipSyncShapes(first[1], 22050);
  EXPECT_NE(std::count(shapes.begin(), shapes.end(), 0), 0);
  EXPECT_NE(std::count(shapes.begin(), shapes.end(), 15), 0);
  EXPECT_GT(std::count_if(shapes.begin(), shapes.end(), [](uint8_t s) { return s > 0 && s < 15; }), 0);

  test::TempDir out;
  fixture::Manifest manifest;
  // The module's output for the same captions must equal what SpeakLines gave directly, byte for
  // byte.
  WriteVoice(TwoLines(), fixture::VoiceKind::kSpeech, out.Path(), manifest);
  EXPECT_EQ(ReadWave(out.Path() / "eng_usa/Test/0100.wav"), first[0]);
  EXPECT_EQ(ReadWave(out.Path() / "eng_usa/Test/02001.wav"), first[1]);
  const fixture::ManifestSound& sound =
      manifest.Databases().at({fixture::Locale::kEngUsa, "Test"}).m_sounds.at("02001");
  EXPECT_EQ(sound.m_sampleFrames, static_cast<int32_t>(first[1].size()));
  // Rounds up to whole milliseconds: 22051 frames give (22051000 + 22049) / 22050 = 1001 ms, where
  // plain division would give 1000.
  EXPECT_EQ(sound.m_milliseconds, static_cast<int32_t>((first[1].size() * 1000 + 22049) / 22050));
}

TEST(VoiceModule, WithoutEspeakTheLinesAreTonesAndAWarningSaysSo) {
  test::TempDir emptyPath;
  // A missing PATH is kept as an empty string so it can be put back.
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  // An empty temporary folder as PATH leaves no espeak-ng program to find.
  setenv("PATH", emptyPath.Path().c_str(), 1);
  EXPECT_FALSE(fixture::SpeechAvailable());
  test::TempDir out;
  fixture::Manifest manifest;
  // Captures only what the write prints, so the warning checks see nothing else.
  testing::internal::CaptureStderr();
  WriteVoice(TwoLines(), fixture::VoiceKind::kSpeech, out.Path(), manifest);
  const std::string warnings = testing::internal::GetCapturedStderr();
  // Put back before the checks so later tests in the same process see the original PATH.
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_NE(warnings.find("WARN:"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("espeak-ng"), std::string::npos) << warnings;
  for (const char* name : {"0100", "02001"}) {
    // The fallback is a 400 ms tone whose pitch depends on the line's name, so each line's wave
    // can be recomputed exactly.
    EXPECT_EQ(ReadWave(out.Path() / "eng_usa/Test" / (std::string(name) + ".wav")),
              fixture::Tone(400, fixture::ToneFrequency(name)))
        << name;
    LipSyncTrack track;
    // A track is expected for both lines, including the one not marked for lip-sync.
    EXPECT_TRUE(ReadTrack(out.Path() / "eng_usa/Test" / (std::string(name) + ".snc"), track)) << name;
  }
}
