// Reading a sprite file that the held images' limit refuses against reading a plain one of as many images.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameScreen.h"
#include "Interleaved.h"
#include "RatioReporter.h"
#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "core/PixelFormat.h"
#include "core/ReadAheadStream.h"
#include "fixture-content/SpriteFile.h"
#include "fixture-content/SpriteFileWriter.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/surfaces/ImageCharge.h"

namespace {

// The refused file holds four 4096 x 4096 images in about 261 KB, as a backdrop replaced by one
// would; the plain one four of 256 x 256. A screen's images are held meanwhile.
constexpr int kImages = 4;
constexpr int32_t kLargeSide = 4096;
constexpr int32_t kPlainSide = 256;
// What the hub's own images hold while a replaced backdrop loads, so that the large file's fourth
// image is the one that passes the limit, as it is there.
constexpr uint64_t kHeldByTheScreen = uint64_t{30} << 20;

// One animation showing each image in turn, every image one solid colour.
std::string FileOf(int32_t side) {
  std::vector<fixture::SpriteFileImage> images;
  for (int i = 0; i < kImages; ++i)
    images.push_back(fixture::SpriteFileImage::Solid(side, side, 0xFF203040u + static_cast<uint32_t>(i)));
  return fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(images)));
}

class Stage {
public:
  Stage() : m_large(FileOf(kLargeSide)), m_plain(FileOf(kPlainSide)) {
    if (!bench::OpenGameScreen(m_device) || !m_screen.Take(kHeldByTheScreen)) {
      std::fprintf(stderr, "sprite_refusal: no video mode\n");
      std::exit(1);
    }
    std::printf("large file: %zu bytes; plain file: %zu bytes\n", m_large.size(), m_plain.size());
  }

  // Reads the file as the sprite loader does, through a read-ahead buffer; the images read are freed
  // on return. The number of images kept.
  int Read(const std::string& bytes) {
    auto block = std::make_shared<Qel::MemoryBlock>();
    block->Allocate(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block->GetData(), bytes.data(), bytes.size());
    Qel::MemStream stream;
    stream.SetMemoryBlock(block);
    Qel::ReadAheadStream buffered(stream);
    Qel::SpriteFileReader reader(buffered, &m_device, false, "sprite 'bench'");
    Qel::SpriteData data;
    if (!reader.Read(data)) std::abort();
    int kept = 0;
    for (const auto& image : data.m_images) kept += image.m_surface != nullptr;
    return kept;
  }

  const std::string& Large() const { return m_large; }
  const std::string& Plain() const { return m_plain; }

private:
  std::string m_large;
  std::string m_plain;
  Qel::SDLDisplayDevice m_device;
  Qel::ImageCharge m_screen;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void Measure(benchmark::State& state, const std::string& bytes, int expectedImages) {
  Stage& stage = TheStage();
  for (auto _ : state) {
    if (stage.Read(bytes) != expectedImages) std::abort();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void RefusedLargeFile(benchmark::State& state) {
  Measure(state, TheStage().Large(), 0);
}

void PlainFile(benchmark::State& state) {
  Measure(state, TheStage().Plain(), kImages);
}

BENCHMARK(RefusedLargeFile)->Unit(benchmark::kMicrosecond)->Apply(bench::TenRepetitions);
BENCHMARK(PlainFile)->Unit(benchmark::kMicrosecond)->Apply(bench::TenRepetitions);

}  // namespace

int main(int argc, char** argv) {
  // Goal: a file that cannot be held is refused at least half as fast as a plain file of as many
  // 256 x 256 images is read (a few milliseconds at most), where inflating its first three images took
  // a large share of a second.
  bench::RatioReporter reporter("items_per_second", {{"RefusedLargeFile", "PlainFile", 0.5}});
  return bench::RunInterleaved(argc, argv, &reporter);
}
