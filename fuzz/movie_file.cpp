// Fuzz target: arbitrary bytes as a movie file, opened by its path in the engine's Windows form (drive
// Z:, backslashes, a name in another case than on disk) as a game's movie: a few frames played on a
// clock moved by hand, copied in turn onto the screen at an offset and into a texture of the movie's
// size, then closed. An opened movie has a picture and says so once; one that does not open says
// nothing. The texture comes from the Direct3D device, as the game's player asks for it: made whole
// and written whole when the device can hold the picture, refused when it cannot.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzRequire.h"
#include "core/EventManager.h"
#include "core/IEventListener.h"
#include "core/Point2.h"
#include "graphics/display/D3DDisplayDevice.h"
#include "graphics/display/D3DSurface.h"
#include "graphics/display/D3DTexture.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/display/SDLSurface.h"
#include "graphics/surfaces/DrawingSurface.h"
#include "movie/BinkMovie.h"
#include "movie/MovieEvents.h"
#include "platform/d3d8/AdapterProfile.h"
#include "platform/d3d8/D3D8.h"
#include "platform/win/kernel/Timer.h"

using fuzzcheck::Require;

namespace {

constexpr int kFrames = 4;
// Enough for every frame of the movies the game plays to be due.
constexpr uint32_t kFrameStep = 200;
// The device's largest texture side: small, so that pictures on both sides of it come cheaply.
constexpr int kLargestSide = 256;

uint32_t& Now() {
  static uint32_t now = 1000;
  return now;
}

class MovieEvents : public Qel::IEventListener {
public:
  void HandleEvent(int kind, int id, void*) override {
    if (kind != Qel::kEventMovie) return;
    if (id == Qel::EventId::MovieOpened) ++opened;
  }
  int opened = 0;
};

Qel::SDLDisplayDevice* gDisplay = nullptr;
Qel::D3DDisplayDevice* gDirect3D = nullptr;
MovieEvents* gEvents = nullptr;
std::string gFile;
std::string gPath;

// Every byte of every row the surface reports, written through its lock, as the player clears it.
void FillWhole(Qel::DrawingSurface& surface) {
  int pitch = 0;
  uint8_t* bits = surface.Lock(pitch, Qel::DrawingSurface::kLockWrite);
  Require(bits != nullptr);
  const auto rowBytes = static_cast<size_t>(surface.GetWidth() * surface.GetPixelFormat().GetBytesPerPixel());
  Require(rowBytes <= static_cast<size_t>(pitch));
  for (int y = 0; y < surface.GetHeight(); ++y) std::memset(bits + ptrdiff_t{y} * pitch, 0, rowBytes);
  surface.Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::win::SetTimeSourceForTesting([] { return Now(); });
  gDisplay = new Qel::SDLDisplayDevice();
  int mode = Qel::SDLDisplayDevice::kSurfaceModeSoftware;
  if (gDisplay->Open(64, 48, Qel::PixelFormat(16), false, &mode) != 0) std::abort();
  Qel::SDLSurface::RegisterSurfaceOps();
  plat::d3d8::GetAdapterProfile().caps.MaxTextureWidth = kLargestSide;
  plat::d3d8::GetAdapterProfile().caps.MaxTextureHeight = kLargestSide;
  Qel::D3DDeviceParameters parameters;
  parameters.direct3D = plat::d3d8::Direct3DCreate8(plat::d3d8::D3D_SDK_VERSION);
  gDirect3D = new Qel::D3DDisplayDevice();
  if (gDirect3D->Open(64, 48, Qel::kPixelFormatX8R8G8B8, false, &parameters) != 0) std::abort();
  Qel::D3DSurface::RegisterSurfaceOps();
  Qel::D3DTexture::RegisterSurfaceOps();
  gEvents = new MovieEvents;
  Qel::EventManager::GetInstance()->AddListener(Qel::kEventMovie, gEvents);
  // The file lies in the target's own temporary folder; the game names it as a Windows path.
  const char* folder = std::getenv("TMPDIR");
  std::string dir = folder && *folder == '/' ? folder : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  gFile = dir + "/fuzz_movie.bik";
  gPath = "Z:" + dir + "\\FUZZ_MOVIE.BIK";
  for (char& c : gPath) {
    if (c == '/') c = '\\';
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  FILE* file = std::fopen(gFile.c_str(), "wb");
  if (!file) std::abort();
  const bool written = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) std::abort();

  gEvents->opened = 0;
  {
    Qel::BinkMovie movie;
    if (movie.Open(gPath) != 0) {
      Require(gEvents->opened == 0 && movie.GetWidth() == 0 && !movie.IsPlaying());
      return 0;
    }
    Require(gEvents->opened == 1 && movie.GetWidth() > 0 && movie.GetHeight() > 0);
    Require(movie.GetName() == "FUZZ_MOVIE");
    const int width = movie.GetWidth();
    const int height = movie.GetHeight();
    std::unique_ptr<Qel::DrawingSurface> texture(
        gDirect3D->CreateSurface(width, height, Qel::DisplayDevice::kSurfaceDefault));
    Require((texture != nullptr) == (width <= kLargestSide && height <= kLargestSide));
    if (texture) {
      Require(texture->GetWidth() == width && texture->GetHeight() == height);
      FillWhole(*texture);
    }
    movie.Play();
    for (int frame = 0; frame < kFrames && movie.IsPlaying(); ++frame) {
      Now() += kFrameStep;
      movie.Tick();
      if (texture && frame % 2 == 1) {
        Require(movie.CopyFrame(texture.get(), Qel::Point2(0, 0)) == 0);
      } else {
        Require(movie.CopyFrame(gDisplay->GetBackBuffer(), Qel::Point2(frame * 9, frame * 5)) == 0);
      }
    }
    movie.Stop();
  }
  return 0;
}
