// A screen of thirty hostile sprite files read from deflated archive members against a screen of thirty
// plain ones: files that each keep within their own limits, but whose reads would add up per file. The
// peak memory each run added is printed beside its time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameScreen.h"
#include "Interleaved.h"
#include "MemoryStream.h"
#include "RatioReporter.h"
#include "core/LittleEndian.h"
#include "core/PixelFormat.h"
#include "core/ReadAheadStream.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"
#include "core/ResourceZipfile.h"
#include "core/Stream.h"
#include "fixture-content/QelArchiveWriter.h"
#include "fixture-content/SpriteFile.h"
#include "fixture-content/SpriteFileWriter.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/surfaces/ImageCharge.h"
#include "support/ImageRecords.h"

namespace {

// As many sprites as a title screen rewritten to name them.
constexpr int kSprites = 30;
// What the hub's own images hold while such a screen loads.
constexpr uint64_t kHeldByTheScreen = uint64_t{30} << 20;
constexpr char kMember[] = "Hostile.qela";

// Version 6: one stored image of 1 x 1 whose data is padded to just under a sprite member's limit.
std::string PaddedStoredImage() {
  fixture::SpriteFileImage image = fixture::SpriteFileImage::Solid(1, 1, 0xFF336699);
  image.m_encoding = fixture::SpriteFileImage::Encoding::kRaw;
  fixture::SpriteFile file = fixture::SpriteFile::ShowingInTurn({image});
  file.m_version = 6;
  const std::string unpadded = fixture::WriteSpriteFile(file);
  const uint32_t padding = Qel::kMaxSpriteFileSize - (1u << 20) - static_cast<uint32_t>(unpadded.size());
  // The image's data is the file's last field: what is appended is its data.
  image.m_storedLength = 4 + padding;
  file.m_images = {image};
  std::string bytes = fixture::WriteSpriteFile(file);
  bytes.append(padding, '\0');
  return bytes;
}

// Version 7: four raw 4096 x 4096 records, each 64 MiB of rows. The file's records follow its table, so
// the table of a file of four 1 x 1 images is kept and its records are written anew.
std::string RawRecords() {
  constexpr int kImages = 4;
  std::vector<fixture::SpriteFileImage> small(kImages, fixture::SpriteFileImage::Solid(1, 1, 0xFF336699));
  std::vector<size_t> ends;
  std::string bytes = fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(small)), &ends);
  bytes.resize(ends[ends.size() - 1 - kImages]);
  test::FrameImageRecord record;
  record.width = record.height = 4096;
  record.pitch = 4096 * 4;
  record.compressed = false;
  record.pixels.assign(size_t{record.pitch} * record.height, 0);
  const std::vector<uint8_t> raw = test::WriteFrameImage(record);
  for (int i = 0; i < kImages; ++i) bytes.append(raw.begin(), raw.end());
  return bytes;
}

// Four images of 256 x 256, each one solid colour.
std::string Plain() {
  std::vector<fixture::SpriteFileImage> images;
  for (uint32_t i = 0; i < 4; ++i)
    images.push_back(fixture::SpriteFileImage::Solid(256, 256, 0xFF203040u + i));
  return fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(images)));
}

// The peak resident memory since the last reset, in bytes; 0 where the system does not tell.
uint64_t PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) << 10;
  }
  return 0;
}

void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

class Stage {
public:
  Stage() {
    if (!bench::OpenGameScreen(m_device) || !m_screen.Take(kHeldByTheScreen) ||
        !Open(m_padded, PaddedStoredImage(), "padded stored image") ||
        !Open(m_raw, RawRecords(), "raw records") || !Open(m_plain, Plain(), "plain")) {
      std::fprintf(stderr, "screen_reads: no video mode, or an archive that does not open\n");
      std::exit(1);
    }
  }

  // Reads the member as the sprite loader does, once for each sprite of the screen, through a
  // read-ahead buffer over a stream of its own; the screen holds every file read until all are. The
  // number of files that keep all their images.
  int ReadScreen(Qel::ResourceZipfile& zip, bool keepCompressed) {
    std::vector<Qel::SpriteData> screen(kSprites);
    int kept = 0;
    for (Qel::SpriteData& data : screen) {
      std::shared_ptr<Qel::Stream> member;
      zip.OpenStream(Qel::NameHash("Hostile"), Qel::kTypeSprite, member);
      if (!member) std::abort();
      Qel::ReadAheadStream buffered(*member);
      Qel::SpriteFileReader reader(buffered, &m_device, keepCompressed, "sprite 'Hostile'");
      bool all = reader.Read(data);
      for (const auto& image : data.m_images) all = all && image.m_surface;
      kept += all;
    }
    return kept;
  }

  Qel::ResourceZipfile m_padded;
  Qel::ResourceZipfile m_raw;
  Qel::ResourceZipfile m_plain;

private:
  static bool Open(Qel::ResourceZipfile& zip, const std::string& file, const char* what) {
    const std::string archive = fixture::WriteQelArchive({{kMember, file}});
    std::printf("%s: sprite file of %zu bytes, archive of %zu bytes\n", what, file.size(), archive.size());
    return zip.OpenArchive(bench::StreamOver(archive));
  }

  Qel::SDLDisplayDevice m_device;
  Qel::ImageCharge m_screen;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void Measure(benchmark::State& state, Qel::ResourceZipfile Stage::*zip, bool keepCompressed) {
  Stage& stage = TheStage();
  ResetPeakResident();
  const uint64_t before = PeakResident();
  int kept = 0;
  for (auto _ : state) kept = stage.ReadScreen(stage.*zip, keepCompressed);
  state.counters["kept"] = kept;
  state.counters["peak_MB"] = static_cast<double>(PeakResident()) / 1e6;
  state.counters["peak_added_MB"] = static_cast<double>(PeakResident() - before) / 1e6;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void PaddedStoredImages(benchmark::State& state) {
  Measure(state, &Stage::m_padded, true);
}

void RawRecordsKeptCompressed(benchmark::State& state) {
  Measure(state, &Stage::m_raw, true);
}

void RawRecordsDecodedAtLoad(benchmark::State& state) {
  Measure(state, &Stage::m_raw, false);
}

void PlainScreen(benchmark::State& state) {
  Measure(state, &Stage::m_plain, true);
}

void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(PaddedStoredImages)->Apply(Repeated);
BENCHMARK(RawRecordsKeptCompressed)->Apply(Repeated);
BENCHMARK(RawRecordsDecodedAtLoad)->Apply(Repeated);
BENCHMARK(PlainScreen)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
  // Goal: a screen of such files, each refused before its cost, loads at least a tenth as fast as a
  // screen of as many plain files kept compressed (a millisecond at most, against a tenth of one), where
  // passing over or reading up to their limits took seconds and, for the raw records, some 200 MB. Each
  // refused file still costs opening its member and inflating its first buffer-full.
  bench::RatioReporter reporter("items_per_second", {{"PaddedStoredImages", "PlainScreen", 0.1},
                                                     {"RawRecordsKeptCompressed", "PlainScreen", 0.1},
                                                     {"RawRecordsDecodedAtLoad", "PlainScreen", 0.1}});
  return bench::RunInterleaved(argc, argv, &reporter);
}
