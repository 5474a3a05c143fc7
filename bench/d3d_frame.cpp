// A full frame through each display path: an 800 x 600 background and 50 alpha sprites of 128 x 128,
// cleared, drawn and presented by the Direct3D device on the software stand-in and by the SDL device
// (the reference), under one 800 x 600 video mode of the dummy driver. The sprites move a pixel every
// frame, as in play: the Direct3D device neither draws nor shows again what a frame left unchanged, which
// the still frames, reported beside them without a goal, show. The Direct3D frame's CPU time is set against
// a memory floor measured in the same run: a copy of the bytes the frame must write.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "RatioReporter.h"
#include "graphics/display/D3DDisplayDevice.h"
#include "graphics/display/D3DSurface.h"
#include "graphics/display/D3DTexture.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/display/SDLSurface.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "graphics/surfaces/MultiSurface.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprites = 50;
constexpr int kSpriteSize = 128;

std::vector<uint32_t> Background() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      pixels[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u | uint32_t(x * 7) << 8 | uint32_t(y);
  }
  return pixels;
}

// A disc fading out towards its edge, clear outside: every alpha from 0 to 255 occurs.
std::vector<uint32_t> Sprite() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kSpriteSize * kSpriteSize));
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < kSpriteSize; ++x) {
      const int dx = x - 64;
      const int dy = y - 64;
      const int distance = dx * dx + dy * dy;
      const uint32_t alpha =
          distance >= 64 * 64 ? 0 : 255 - static_cast<uint32_t>(distance * 255 / (64 * 64));
      pixels[static_cast<size_t>(y * kSpriteSize + x)] = alpha << 24 | 0x00C04020u;
    }
  }
  return pixels;
}

Qel::Point2 SpritePlace(int i) {
  return Qel::Point2((i * 97) % (kWidth - kSpriteSize / 2), (i * 61) % (kHeight - kSpriteSize / 2));
}

struct Scene {
  std::unique_ptr<Qel::DrawingSurface> background;
  std::vector<std::unique_ptr<Qel::DrawingSurface>> sprites;
};

Scene MakeScene(Qel::DisplayDevice& device, bool tiled) {
  const std::vector<uint32_t> background = Background();
  const std::vector<uint32_t> sprite = Sprite();
  Scene scene;
  if (tiled) {
    // Under Direct3D a background is held as device-sized tiles.
    scene.background = Qel::MultiSurface::Create(&device, 128, 128, background.data(), kWidth, kHeight,
                                                 kWidth * 4, Qel::kPixelFormatX8R8G8B8, 0, nullptr);
  } else {
    scene.background.reset(device.CreateSurfaceFromPixels(background.data(), kWidth, kHeight, kWidth * 4,
                                                          Qel::kPixelFormatX8R8G8B8, 0, nullptr));
  }
  for (int i = 0; i < kSprites; ++i) {
    scene.sprites.emplace_back(device.CreateSurfaceFromPixels(
        sprite.data(), kSpriteSize, kSpriteSize, kSpriteSize * 4, Qel::kPixelFormatA8R8G8B8, 0, nullptr));
  }
  return scene;
}

void DrawFrame(benchmark::State& state, Qel::DisplayDevice& device, Scene& scene, int shift) {
  Qel::DrawingSurface* back = device.GetBackBuffer();
  device.FillRect(nullptr, Qel::Color(0, 0, 0, 255));
  if (device.BeginFrame() != 0) {
    state.SkipWithError("the frame did not begin");
    return;
  }
  scene.background->BlitTo(back, Qel::Point2(0, 0));
  for (int i = 0; i < kSprites; ++i)
    scene.sprites[static_cast<size_t>(i)]->BlitTo(back, SpritePlace(i) + Qel::Point2(shift, 0));
  device.EndFrame();
  device.Present();
}

// Both devices share SDL's one video mode: the SDL device sets it and the Direct3D device presents into it.
struct Devices {
  Qel::SDLDisplayDevice sdl;
  Qel::D3DDisplayDevice d3d;
  plat::d3d8::IDirect3D8* direct3D = nullptr;
  bool ready = false;

  Devices() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    const int alpha = Qel::SDLDisplayDevice::kSurfaceModeSoftwareAlpha;
    if (sdl.Open(kWidth, kHeight, Qel::PixelFormat(16), false, &alpha) != 0) return;
    direct3D = plat::d3d8::Direct3DCreate8(plat::d3d8::D3D_SDK_VERSION);
    Qel::D3DDeviceParameters parameters;
    parameters.direct3D = direct3D;
    if (!direct3D || d3d.Open(kWidth, kHeight, Qel::kPixelFormatR5G6B5, true, &parameters) != 0) return;
    Qel::SDLSurface::RegisterSurfaceOps();
    Qel::D3DSurface::RegisterSurfaceOps();
    Qel::D3DTexture::RegisterSurfaceOps();
    Qel::MultiSurface::RegisterSurfaceOps();
    ready = true;
  }
};

Devices& TheDevices() {
  static Devices devices;
  return devices;
}

void Frames(benchmark::State& state, bool direct3D, bool moving) {
  Devices& devices = TheDevices();
  if (!devices.ready) return state.SkipWithError("no display");
  Qel::DisplayDevice& device = direct3D ? static_cast<Qel::DisplayDevice&>(devices.d3d) : devices.sdl;
  if (direct3D) Qel::SetMaxSurfaceSize(128, 128);
  Scene scene = MakeScene(device, direct3D);
  int frame = 0;
  for (auto _ : state) DrawFrame(state, device, scene, moving ? ++frame & 1 : 0);
  state.SetItemsProcessed(state.iterations());
}

void BM_Direct3DFrame(benchmark::State& state) {
  Frames(state, true, true);
}
void BM_SDLFrame(benchmark::State& state) {
  Frames(state, false, true);
}
void BM_Direct3DStillFrame(benchmark::State& state) {
  Frames(state, true, false);
}
void BM_SDLStillFrame(benchmark::State& state) {
  Frames(state, false, false);
}

// The bytes a moving frame writes in its back buffer: the background whole (the sprites' moves reach over
// all of it) and every sprite's rows over it, as far as they lie on the screen.
size_t BackBufferBytesWritten() {
  const size_t pixel = Qel::kPixelFormatR5G6B5.GetBytesPerPixel();
  size_t bytes = size_t{kWidth} * kHeight * pixel;
  for (int i = 0; i < kSprites; ++i) {
    const Qel::Point2 at = SpritePlace(i);
    const int width = std::min(kWidth, at.X() + kSpriteSize) - std::max(0, at.X());
    const int height = std::min(kHeight, at.Y() + kSpriteSize) - std::max(0, at.Y());
    if (width > 0 && height > 0) bytes += size_t(width) * size_t(height) * pixel;
  }
  return bytes;
}

// The memory floor: a copy of the bytes a moving frame must write, those of its back buffer and the whole
// screen it is shown on, from memory of the same size.
void BM_MemoryFloor(benchmark::State& state) {
  Devices& devices = TheDevices();
  if (!devices.ready) return state.SkipWithError("no display");
  const SDL_Surface* screen = SDL_GetVideoSurface();
  const size_t backBufferBytes = BackBufferBytesWritten();
  const size_t screenBytes = screen ? size_t(screen->pitch) * size_t(screen->h) : 0;
  std::vector<uint8_t> from(backBufferBytes + screenBytes, 0x5A);
  std::vector<uint8_t> backBuffer(backBufferBytes);
  std::vector<uint8_t> shown(screenBytes);
  for (auto _ : state) {
    std::memcpy(backBuffer.data(), from.data(), backBufferBytes);
    std::memcpy(shown.data(), from.data() + backBufferBytes, screenBytes);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(backBufferBytes + screenBytes);
  state.SetItemsProcessed(state.iterations());
}

// Prints, beside the ratios, the Direct3D frame's CPU time over the memory floor's and against the frame's
// budget, from the medians.
class FrameReporter : public bench::RatioReporter {
public:
  using bench::RatioReporter::RatioReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      m_cpuMilliseconds[run.run_name.function_name] =
          run.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    bench::RatioReporter::ReportRuns(runs);
  }

  void Finalize() override {
    bench::RatioReporter::Finalize();
    const double frame = m_cpuMilliseconds["BM_Direct3DFrame"];
    const double floor = m_cpuMilliseconds["BM_MemoryFloor"];
    if (frame > 0 && floor > 0)
      std::printf("Direct3D frame / memory floor: %.2f (goal 3.00 or less)\n", frame / floor);
    if (frame > 0) std::printf("Direct3D frame: %.3f ms of CPU (budget 2 ms)\n", frame);
  }

private:
  std::map<std::string, double> m_cpuMilliseconds;
};

BENCHMARK(BM_Direct3DFrame)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);
BENCHMARK(BM_MemoryFloor)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);
BENCHMARK(BM_SDLFrame)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);
BENCHMARK(BM_Direct3DStillFrame)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);
BENCHMARK(BM_SDLStillFrame)->Unit(benchmark::kMillisecond)->Apply(bench::TenRepetitions);

}  // namespace

int main(int argc, char** argv) {
  // Frames per second of the Direct3D path over the SDL path's; the Direct3D frame's goal is set against
  // the memory floor, in the reporter's own lines.
  FrameReporter reporter("items_per_second", {{"BM_Direct3DFrame", "BM_SDLFrame", 1.0},
                                              {"BM_Direct3DStillFrame", "BM_SDLStillFrame", 0}});
  return bench::RunInterleaved(argc, argv, &reporter);
}
