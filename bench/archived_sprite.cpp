// A large sprite file read from a deflated archive member with the held images' check, against without it.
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
#include "MemoryStream.h"
#include "RatioReporter.h"
#include "core/LittleEndian.h"
#include "core/PixelFormat.h"
#include "core/ReadAheadStream.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "core/Stream.h"
#include "fixture-content/QelArchiveWriter.h"
#include "fixture-content/SpriteFile.h"
#include "fixture-content/SpriteFileWriter.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/surfaces/ImageCharge.h"

namespace {

// Six 512 x 512 images of small patches drawn from a palette, about 640 KB in all: a backdrop's
// animation as the disc keeps it, large enough that its bytes could make more than the held images'
// limit has room for, so that the check looks at its records' headers before it makes any image.
constexpr int kImages = 6;
constexpr int32_t kSide = 512;
constexpr char kMember[] = "Backdrop.qela";
// Far above anything six images can make: the reader then makes each image as it reads it.
constexpr uint64_t kNoLimit = uint64_t{1} << 40;

// Patches of random length in colours drawn from a palette of sixteen.
fixture::SpriteFileImage Patches(uint32_t seed) {
  fixture::SpriteFileImage image = fixture::SpriteFileImage::Solid(kSide, kSide, 0);
  uint32_t state = seed;
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  uint32_t palette[16];
  for (uint32_t& colour : palette) colour = 0xFF000000u | (next() >> 8);
  uint32_t colour = palette[0];
  for (uint32_t& pixel : image.m_pixels) {
    if ((next() >> 16) % 100 < 30) colour = palette[(next() >> 16) % 16];
    pixel = colour;
  }
  return image;
}

std::string SpriteOfPatches() {
  std::vector<fixture::SpriteFileImage> images;
  for (int i = 0; i < kImages; ++i) images.push_back(Patches(static_cast<uint32_t>(i + 1)));
  return fixture::WriteSpriteFile(fixture::SpriteFile::ShowingInTurn(std::move(images)));
}

class Stage {
public:
  Stage() {
    const std::string sprite = SpriteOfPatches();
    const std::string archive = fixture::WriteQelArchive({{kMember, sprite}});
    // The archive holds its one member first: its local header's method field.
    const uint16_t method = Qel::ReadLE16(reinterpret_cast<const uint8_t*>(archive.data()) + 8);
    if (!bench::OpenGameScreen(m_device) || !m_archive.OpenArchive(bench::StreamOver(archive)) ||
        method != 8) {
      std::fprintf(stderr, "archived_sprite: no video mode, or the member is not deflated\n");
      std::exit(1);
    }
    std::printf("sprite file: %zu bytes; deflated member: %zu bytes\n", sprite.size(), archive.size());
  }

  // Reads the member as the sprite loader does, through a read-ahead buffer over the member's
  // stream; the images read are freed on return. The number of images made.
  int Read() {
    std::shared_ptr<Qel::Stream> member;
    m_archive.OpenStream(Qel::NameHash("Backdrop"), Qel::kTypeSprite, member);
    if (!member) std::abort();
    Qel::ReadAheadStream buffered(*member);
    Qel::SpriteFileReader reader(buffered, &m_device, false, "sprite 'Backdrop'");
    Qel::SpriteData data;
    if (!reader.Read(data)) std::abort();
    int made = 0;
    for (const auto& image : data.m_images) made += image.m_surface != nullptr;
    return made;
  }

private:
  Qel::SDLDisplayDevice m_device;
  Qel::ResourceZipfile m_archive;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void Measure(benchmark::State& state, uint64_t limit) {
  Stage& stage = TheStage();
  Qel::SetHeldImageBytesLimitForTesting(limit);
  for (auto _ : state) {
    if (stage.Read() != kImages) std::abort();
  }
  Qel::SetHeldImageBytesLimitForTesting(0);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Under the program's own limit, with nothing else held.
void ArchivedWithCheck(benchmark::State& state) {
  Measure(state, 0);
}

void ArchivedWithoutCheck(benchmark::State& state) {
  Measure(state, kNoLimit);
}

BENCHMARK(ArchivedWithCheck)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);
BENCHMARK(ArchivedWithoutCheck)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);

}  // namespace

int main(int argc, char** argv) {
  // Goal: the check costs at most a twentieth of the read, where passing over the member's records
  // and going back inflated the member twice.
  bench::RatioReporter reporter("items_per_second", {{"ArchivedWithCheck", "ArchivedWithoutCheck", 0.95}});
  return bench::RunInterleaved(argc, argv, &reporter);
}
