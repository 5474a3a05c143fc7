// The Direct3D display device on the software stand-in: opening, the format tables, frames with a lost
// device, gamma, surface creation, the cursor, and the pixels that draws, tiles and shapes leave.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/display/D3DBackBuffer.h"
#include "graphics/display/D3DDisplayDevice.h"
#include "graphics/display/D3DFormats.h"
#include "graphics/display/D3DSurface.h"
#include "graphics/display/D3DTexture.h"
#include "graphics/display/LastDisplayError.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/display/SDLSurface.h"
#include "graphics/surfaces/MultiSurface.h"
#include "graphics/surfaces/SurfaceOps.h"
#include "platform/d3d8/AdapterProfile.h"
#include "platform/d3d8/D3D8.h"

namespace {

namespace d3d = plat::d3d8;
using Qel::Color;
using Qel::D3DDisplayDevice;
using Qel::PixelFormat;
using Qel::Point2;
using Qel::Rect;

// The blend the stand-in's sprite draw promises, per channel.
uint8_t Blend(uint8_t source, uint8_t destination, uint8_t alpha) {
  // Alpha 0 and 255 return an input exactly; otherwise the rounded mix, e.g. source 0, destination
  // 200, alpha 128 gives (0 + 200 * 127 + 127) / 255 = 100.
  if (alpha == 0) return destination;
  if (alpha == 255) return source;
  return static_cast<uint8_t>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

// A channel stored in bits of a format and read back widened, as the back buffer holds it.
uint8_t Through(uint8_t value, int bits) {
  // Keeps the top bits of the channel and then repeats them downward to fill 8 bits. For 200 in 5
  // bits: kept 25, 25 << 3 = 200, then 25 >> 2 = 6 is or-ed in, giving 206.
  const int kept = value >> (8 - bits);
  int widened = kept << (8 - bits);
  // Each step places another copy of the kept bits lower; a negative shift places only the copy's
  // top part. For 100 in 6 bits the loop runs once, adding 25 >> 4 = 1 to give 101.
  for (int shift = 8 - 2 * bits; shift > -bits; shift -= bits) {
    widened |= shift >= 0 ? kept << shift : kept >> -shift;
  }
  return static_cast<uint8_t>(widened);
}

// A channel as the test reads it back from a 16-bit back buffer: its top bits, unpacked by the engine.
uint8_t Read16(uint8_t value, int bits) {
  // Only the top bits survive, placed at green (6 bits) or red (5 bits). Blue also uses the red
  // position, since it has the same width, so the widening is the engine's own Unpack rather than
  // Through's.
  const uint32_t kept = value >> (8 - bits);
  Color read;
  read.Unpack(Qel::kPixelFormatR5G6B5, bits == 6 ? kept << 5 : kept << 11);
  return bits == 6 ? read.Green() : read.Red();
}

// Each test gets a fresh Direct3D object and adapter profile, with the surface operations of
// D3DSurface and D3DTexture registered for its duration; device is opened by Open and may stay
// null in tests that never call it.
class D3DDevice : public testing::Test {
protected:
  void SetUp() override {
    // The adapter profile is global to the d3d8 layer; resetting it here keeps results and caps
    // set by one test from reaching the next.
    d3d::ResetAdapterProfile();
    direct3D = d3d::Direct3DCreate8(d3d::D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    parameters.direct3D = direct3D;
    // Registered before any device opens, and removed again in TearDown, so surfaces made by the
    // device are driven through these operations.
    Qel::D3DSurface::RegisterSurfaceOps();
    Qel::D3DTexture::RegisterSurfaceOps();
  }
  void TearDown() override {
    Qel::D3DSurface::UnregisterSurfaceOps();
    Qel::D3DTexture::UnregisterSurfaceOps();
    // The display device is destroyed before the Direct3D object it was opened through is
    // released.
    device.reset();
    if (direct3D) direct3D->Release();
  }

  void Open(const PixelFormat& format, bool fullScreen = false) {
    device = std::make_unique<D3DDisplayDevice>();
    // Opens 800 x 600 through parameters, which carries the Direct3D object made in SetUp.
    ASSERT_EQ(device->Open(800, 600, format, fullScreen, &parameters), 0);
  }
  // The cast holds only while the back buffer is a D3DBackBuffer; it dereferences the pointer, so
  // the device must be open.
  Qel::D3DBackBuffer& BackBuffer() { return static_cast<Qel::D3DBackBuffer&>(*device->GetBackBuffer()); }

  // The back buffer's pixel as A8R8G8B8 channels.
  Color PixelAt(int x, int y) {
    Qel::DrawingSurface& back = BackBuffer();
    const PixelFormat format = back.GetPixelFormat();
    int pitch = 0;
    const Rect one(x, y, x + 1, y + 1);
    // Locks a single-pixel rectangle, so bits points at (x, y) itself and the pitch is unused.
    const uint8_t* bits = back.Lock(&one, pitch, Qel::DrawingSurface::kLockRead);
    EXPECT_NE(bits, nullptr);
    uint32_t value = 0;
    if (bits) {
      // Assembles the value little-endian from as many bytes as the format has per pixel: 4 for
      // X8R8G8B8, 2 for R5G6B5.
      for (int i = 0; i < format.GetBytesPerPixel(); ++i) value |= uint32_t{bits[i]} << (8 * i);
    }
    back.Unlock();
    Color color;
    // Unpacking through the back buffer's own format gives 8-bit channels whichever format it
    // holds.
    color.Unpack(format, value);
    return color;
  }

  std::unique_ptr<Qel::DrawingSurface> Make(const std::vector<uint32_t>& argb, int width, int height,
                                            int kind, const Color* key = nullptr) {
    // Rows are packed at width * 4 bytes, and the caller owns the surface returned.
    Qel::DrawingSurface* surface = device->CreateSurfaceFromPixels(argb.data(), width, height, width * 4,
                                                                   Qel::kPixelFormatA8R8G8B8, kind, key);
    EXPECT_NE(surface, nullptr);
    return std::unique_ptr<Qel::DrawingSurface>(surface);
  }

  // A null rectangle clears the whole back buffer.
  void Clear(const Color& color) { ASSERT_EQ(device->FillRect(nullptr, color), 0); }

  d3d::IDirect3D8* direct3D = nullptr;
  Qel::D3DDeviceParameters parameters;
  std::unique_ptr<D3DDisplayDevice> device;
};

void ExpectRgb(const Color& actual, int r, int g, int b, const char* where) {
  EXPECT_EQ(actual.Red(), r) << where;
  EXPECT_EQ(actual.Green(), g) << where;
  EXPECT_EQ(actual.Blue(), b) << where;
}

TEST(D3DFormatTables, MapBothWaysAndRefuseWhatIsNotInThem) {
  struct Case {
    PixelFormat format;
    uint32_t code;
  };
  // Each format is paired with its Direct3D format code; the loop checks that both directions of
  // the table agree.
  const Case cases[] = {{Qel::kPixelFormatIndexed8, 41}, {Qel::kPixelFormatX1R5G5B5, 24},
                        {Qel::kPixelFormatA1R5G5B5, 25}, {Qel::kPixelFormatR5G6B5, 23},
                        {Qel::kPixelFormatA4R4G4B4, 26}, {Qel::kPixelFormatR8G8B8, 20},
                        {Qel::kPixelFormatX8R8G8B8, 22}, {Qel::kPixelFormatA8R8G8B8, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Qel::D3DFormatFromPixelFormat(c.format), c.code);
    EXPECT_EQ(Qel::PixelFormatFromD3DFormat(c.code), c.format);
  }
  // R5G6B5's masks with an alpha mask added are not in the table, so they map to 0 rather than to
  // the nearest format.
  EXPECT_EQ(Qel::D3DFormatFromPixelFormat(PixelFormat(16, 0xF800, 0x07E0, 0x001F, 1)), 0u);
  EXPECT_EQ(Qel::D3DFormatFromPixelFormat(Qel::kPixelFormatNone), 0u);
  // Codes outside the table, 0 included, map to kPixelFormatNone.
  for (const uint32_t code : {0u, 19u, 27u, 50u})
    EXPECT_EQ(Qel::PixelFormatFromD3DFormat(code), Qel::kPixelFormatNone);
}

TEST_F(D3DDevice, OpensOnceAndMapsCreationFailures) {
  Open(Qel::kPixelFormatX8R8G8B8);
  EXPECT_EQ(device->GetWidth(), 800);
  EXPECT_EQ(device->GetPixelFormat(), Qel::kPixelFormatX8R8G8B8);
  d3d::IDirect3DDevice8* first = device->GetD3DDevice();
  // A second Open on an open device fails with 1 and keeps the Direct3D device it already had.
  EXPECT_EQ(device->Open(800, 600, Qel::kPixelFormatX8R8G8B8, false, &parameters), 1);
  EXPECT_EQ(device->GetD3DDevice(), first) << "the first device stays";
  EXPECT_EQ(device->GetCapabilities(), 3u);
  device.reset();

  struct Case {
    d3d::HRESULT created;
    int result;
  };
  // Each device-creation failure maps to its own result, and none of them leaves a back buffer
  // behind.
  for (const Case& c :
       {Case{d3d::D3DERR_OUTOFVIDEOMEMORY, 2}, Case{d3d::D3DERR_NOTAVAILABLE, 101}, Case{d3d::E_FAIL, 1}}) {
    d3d::GetAdapterProfile().createDeviceResult = c.created;
    D3DDisplayDevice fresh;
    EXPECT_EQ(fresh.Open(800, 600, Qel::kPixelFormatR5G6B5, true, &parameters), c.result);
    EXPECT_EQ(fresh.GetBackBuffer(), nullptr);
  }
  d3d::ResetAdapterProfile();
  // A failed sprite creation after the device was made returns -1, unlike the creation failures
  // above.
  d3d::GetAdapterProfile().createSpriteResult = d3d::E_OUTOFMEMORY;
  D3DDisplayDevice noSprite;
  EXPECT_EQ(noSprite.Open(800, 600, Qel::kPixelFormatR5G6B5, true, &parameters), -1);
  D3DDisplayDevice noRecord;
  // Without a parameter record Open returns 1, and the device then answers 102 to frames, fills
  // and gamma, the same code a closed device gives when asked for a surface.
  EXPECT_EQ(noRecord.Open(800, 600, Qel::kPixelFormatR5G6B5, true, nullptr), 1);
  EXPECT_EQ(noRecord.FillRect(nullptr, Color(0, 0, 0, 255)), 102);
  EXPECT_EQ(noRecord.BeginFrame(), 102);
  EXPECT_EQ(noRecord.SetGamma(1, 1, 1), 102);
}

TEST_F(D3DDevice, FullScreenOpensTheSixteenBitBackBuffer) {
  Open(Qel::kPixelFormatR5G6B5, true);
  EXPECT_EQ(device->GetPixelFormat(), Qel::kPixelFormatR5G6B5);
}

TEST_F(D3DDevice, SurfaceKindsAndTheLastError) {
  Qel::ClearLastDisplayError();
  D3DDisplayDevice closed;
  // A closed device returns no surface and records 102 as the last error.
  EXPECT_EQ(closed.CreateSurface(4, 4, Qel::kPixelFormatR5G6B5, 0), nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 102);
  Open(Qel::kPixelFormatX8R8G8B8);
  // Kinds 1, 2 and 5 are refused with last error 1 even on an open device.
  for (const int kind : {1, 2, 5}) {
    Qel::ClearLastDisplayError();
    EXPECT_EQ(device->CreateSurface(4, 4, Qel::kPixelFormatR5G6B5, kind), nullptr);
    EXPECT_EQ(Qel::GetLastDisplayError(), 1) << kind;
  }
  // Kind 0 makes a D3DTexture and kind 3 a D3DSurface, each in the size asked.
  std::unique_ptr<Qel::DrawingSurface> texture(device->CreateSurface(100, 50, Qel::kPixelFormatA8R8G8B8, 0));
  ASSERT_NE(dynamic_cast<Qel::D3DTexture*>(texture.get()), nullptr);
  EXPECT_EQ(texture->GetWidth(), 100);
  EXPECT_EQ(texture->GetHeight(), 50);
  std::unique_ptr<Qel::DrawingSurface> image(device->CreateSurface(7, 3, Qel::kPixelFormatR5G6B5, 3));
  ASSERT_NE(dynamic_cast<Qel::D3DSurface*>(image.get()), nullptr);
  EXPECT_EQ(image->GetPixelFormat(), Qel::kPixelFormatR5G6B5);
  Qel::ClearLastDisplayError();
  // With the adapter reporting one byte of memory, a creation fails with last error 2, the same
  // code an out-of-video-memory device creation gives.
  d3d::GetAdapterProfile().memoryBytes = 1;
  EXPECT_EQ(device->CreateSurface(64, 64, Qel::kPixelFormatA8R8G8B8, 0), nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 2);
}

// Writes every byte of every row the surface reports through its lock: a surface larger in word than
// in storage is written past here.
void FillWhole(Qel::DrawingSurface& surface) {
  int pitch = 0;
  uint8_t* bits = surface.Lock(pitch, Qel::DrawingSurface::kLockWrite);
  ASSERT_NE(bits, nullptr);
  // Row length comes from the reported width and format, checked against the lock's pitch before
  // any byte is written.
  const auto rowBytes = static_cast<size_t>(surface.GetWidth() * surface.GetPixelFormat().GetBytesPerPixel());
  ASSERT_LE(rowBytes, static_cast<size_t>(pitch));
  // Rows are addressed pitch bytes apart with a ptrdiff_t product, so large surfaces do not
  // overflow int.
  for (int y = 0; y < surface.GetHeight(); ++y) std::memset(bits + ptrdiff_t{y} * pitch, 0x5A, rowBytes);
  surface.Unlock();
}

// The utility library shrinks a texture to the device's largest side; what the device hands out holds
// all it says it is, or is refused.
TEST_F(D3DDevice, ATextureBeyondTheLargestSideIsRefusedAndNoSurfaceSaysMoreThanItHolds) {
  // The caps set before Open are the sizes the device reports as largest for textures.
  d3d::GetAdapterProfile().caps.MaxTextureWidth = 256;
  d3d::GetAdapterProfile().caps.MaxTextureHeight = 128;
  Open(Qel::kPixelFormatX8R8G8B8);
  struct Case {
    int width;
    int height;
    int kind;
    bool made;
  };
  const int image = Qel::DisplayDevice::kSurfaceImage;
  // 256 x 128 is exactly the largest side and is made; one pixel more in either direction is
  // refused for kinds 0 and 4, while the image kind makes 300 x 200.
  for (const Case& c : {Case{256, 128, 0, true}, Case{256, 128, 4, true}, Case{257, 1, 0, false},
                        Case{1, 129, 4, false}, Case{300, 200, 0, false}, Case{300, 200, image, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " of kind " << c.kind);
    int largestWidth = -1;
    int largestHeight = -1;
    device->GetLargestSurface(c.kind, largestWidth, largestHeight);
    // The image kind reports 0 for both sides, and its 300 x 200 surface is still made.
    EXPECT_EQ(largestWidth, c.kind == image ? 0 : 256);
    EXPECT_EQ(largestHeight, c.kind == image ? 0 : 128);
    for (const bool fromPixels : {false, true}) {
      SCOPED_TRACE(fromPixels ? "from pixels" : "blank");
      Qel::ClearLastDisplayError();
      const std::vector<uint32_t> pixels(static_cast<size_t>(c.width * c.height), 0xFF203040u);
      std::unique_ptr<Qel::DrawingSurface> surface(
          fromPixels ? device->CreateSurfaceFromPixels(pixels.data(), c.width, c.height, c.width * 4,
                                                       Qel::kPixelFormatA8R8G8B8, c.kind, nullptr)
                     : device->CreateSurface(c.width, c.height, Qel::kPixelFormatA8R8G8B8, c.kind));
      EXPECT_EQ(surface != nullptr, c.made);
      // A surface that is made leaves the last error at 0; a refused one sets -1.
      EXPECT_EQ(Qel::GetLastDisplayError(), c.made ? 0 : -1);
      if (!surface) continue;
      EXPECT_EQ(surface->GetWidth(), c.width);
      EXPECT_EQ(surface->GetHeight(), c.height);
      // Writing every reported row through the lock checks that the surface holds the size it
      // reports.
      FillWhole(*surface);
    }
  }
}

// A texture wrapped by hand is only as large as its level, and never larger than the image it holds.
TEST_F(D3DDevice, AWrappedTextureReportsNoMoreThanItsLevelHolds) {
  d3d::GetAdapterProfile().caps.MaxTextureWidth = 256;
  d3d::GetAdapterProfile().caps.MaxTextureHeight = 128;
  // With the power-of-two cap the library stores each texture rounded up, e.g. 100 x 50 as 128 x
  // 64, yet the wrapper reports the asked 100 x 50.
  d3d::GetAdapterProfile().caps.TextureCaps |= d3d::D3DPTEXTURECAPS_POW2;
  Open(Qel::kPixelFormatX8R8G8B8);
  struct Case {
    int width;
    int height;
    int reportedWidth;
    int reportedHeight;
  };
  // Asked sizes: within the largest side (stored rounded up to powers of two), and beyond it.
  for (const Case& c : {Case{100, 50, 100, 50}, Case{300, 20, 256, 20}, Case{20, 4000, 20, 128},
                        Case{5460, 4097, 256, 128}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    d3d::IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(d3d::D3DXCreateTexture(device->GetD3DDevice(), static_cast<d3d::UINT>(c.width),
                                     static_cast<d3d::UINT>(c.height), 1, 0, d3d::D3DFMT_A8R8G8B8,
                                     d3d::D3DPOOL_MANAGED, &texture),
              d3d::D3D_OK);
    // The wrapper is given the asked size and reports, in each direction, the smaller of that and
    // the level's size.
    Qel::D3DTexture wrapped(texture, c.width, c.height);
    EXPECT_EQ(wrapped.GetWidth(), c.reportedWidth);
    EXPECT_EQ(wrapped.GetHeight(), c.reportedHeight);
    FillWhole(wrapped);
    // Swapped for a texture of the same request, it is held to that one's level as well.
    d3d::IDirect3DTexture8* again = nullptr;
    ASSERT_EQ(d3d::D3DXCreateTexture(device->GetD3DDevice(), static_cast<d3d::UINT>(c.width),
                                     static_cast<d3d::UINT>(c.height), 1, 0, d3d::D3DFMT_A8R8G8B8,
                                     d3d::D3DPOOL_MANAGED, &again),
              d3d::D3D_OK);
    // SetD3DTexture measures the new texture's level in the same way, so the reported size stays
    // bounded after the swap.
    wrapped.SetD3DTexture(again, c.width, c.height);
    EXPECT_EQ(wrapped.GetWidth(), c.reportedWidth);
    EXPECT_EQ(wrapped.GetHeight(), c.reportedHeight);
    FillWhole(wrapped);
  }
}

TEST_F(D3DDevice, GammaRampsAreRoundedAndHeldWithinSixteenBits) {
  Open(Qel::kPixelFormatX8R8G8B8);
  struct Case {
    float gain;
    uint16_t entry1;
    uint16_t entry128;
    uint16_t entry255;
  };
  // Each entry is i * 257 * gain rounded half up and held to 0..65535: with gain 0.5, 255 * 257 *
  // 0.5 = 32767.5 gives 32768; with gain 2, 128 * 257 * 2 = 65792 is held at 65535; a negative
  // gain gives 0.
  for (const Case& c : {Case{1.0f, 257, 32896, 65535}, Case{0.5f, 129, 16448, 32768},
                        Case{2.0f, 514, 65535, 65535}, Case{-1.0f, 0, 0, 0}}) {
    SCOPED_TRACE(c.gain);
    ASSERT_EQ(device->SetGamma(c.gain, c.gain, c.gain), 0);
    d3d::D3DGAMMARAMP ramp;
    device->GetD3DDevice()->GetGammaRamp(&ramp);
    // Entry 0 stays 0 for every gain.
    EXPECT_EQ(ramp.red[0], 0);
    EXPECT_EQ(ramp.red[1], c.entry1);
    EXPECT_EQ(ramp.green[128], c.entry128);
    EXPECT_EQ(ramp.blue[255], c.entry255);
  }
}

TEST_F(D3DDevice, CursorImagesAreFittedToTheDevicesSizes) {
  Open(Qel::kPixelFormatX8R8G8B8);
  struct Case {
    int width;
    int height;
    int kind;
    int result;
  };
  // Images up to 64 on each side are accepted as cursors from both kinds; 65 in either direction
  // returns 1.
  for (const Case& c :
       {Case{40, 20, 0, 0}, Case{32, 32, 3, 0}, Case{64, 64, 3, 0}, Case{65, 10, 0, 1}, Case{10, 65, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::vector<uint32_t> pixels(static_cast<size_t>(c.width * c.height), 0xFF00FF00u);
    auto image = Make(pixels, c.width, c.height, c.kind);
    EXPECT_EQ(device->SetCursorImage(image.get(), Point2(1, 1)), c.result);
  }
  // A null cursor image is refused with 1.
  EXPECT_EQ(device->SetCursorImage(nullptr, Point2(0, 0)), 1);
}

TEST_F(D3DDevice, ALostDeviceSkipsFramesAndAResetDrawsAgain) {
  Open(Qel::kPixelFormatX8R8G8B8);
  ASSERT_EQ(device->BeginFrame(), 0);
  ASSERT_EQ(device->EndFrame(), 0);
  Qel::DrawingSurface* before = device->GetBackBuffer();
  // While the device is lost, every BeginFrame returns 102 and the back buffer is kept.
  d3d::MakeDeviceLost();
  EXPECT_EQ(device->BeginFrame(), 102);
  EXPECT_EQ(device->BeginFrame(), 102);
  EXPECT_EQ(device->GetBackBuffer(), before) << "a lost device keeps its back buffer until the reset";

  // A reset whose rebuild fails draws nothing, and the next frame builds the back buffer again.
  d3d::MakeDeviceReadyForReset();
  // Making sprite creation fail turns the reset's rebuild into a failure, which drops the back
  // buffer.
  d3d::GetAdapterProfile().createSpriteResult = d3d::E_OUTOFMEMORY;
  EXPECT_EQ(device->BeginFrame(), 102);
  EXPECT_EQ(device->GetBackBuffer(), nullptr);
  // With the back buffer gone, the next frame still fails while the sprite cannot be made.
  EXPECT_EQ(device->BeginFrame(), 102);
  d3d::GetAdapterProfile().createSpriteResult = d3d::D3D_OK;
  // Once the sprite can be made again, BeginFrame rebuilds the back buffer and drawing works.
  ASSERT_EQ(device->BeginFrame(), 0);
  ASSERT_NE(device->GetBackBuffer(), nullptr);
  Clear(Color(10, 20, 30, 255));
  ExpectRgb(PixelAt(5, 5), 10, 20, 30, "after the reset");
  EXPECT_EQ(device->EndFrame(), 0);
  EXPECT_EQ(device->Present(), 0);
}

// Alpha, keys, clipping and scaling onto both back-buffer formats, against the blend computed here.
class D3DDraws : public D3DDevice, public testing::WithParamInterface<bool> {};

TEST_P(D3DDraws, TexturesBlendKeyClipAndScale) {
  // true opens the full-screen R5G6B5 back buffer, false the windowed X8R8G8B8 one.
  const bool sixteen = GetParam();
  Open(sixteen ? Qel::kPixelFormatR5G6B5 : Qel::kPixelFormatX8R8G8B8, sixteen);
  // The device blends onto its stored channels widened, and keeps the top bits of the result.
  const auto held = [&](uint8_t v, int bits16) { return sixteen ? Through(v, bits16) : v; };
  const auto read = [&](uint8_t v, int bits16) { return sixteen ? Read16(v, bits16) : v; };
  const uint8_t hr = held(200, 5), hg = held(100, 6), hb = held(40, 5);
  const uint8_t dr = read(200, 5), dg = read(100, 6), db = read(40, 5);
  Clear(Color(200, 100, 40, 255));
  ASSERT_EQ(device->BeginFrame(), 0);
  // One pixel each: half-transparent blue, opaque red, transparent, and the key colour magenta.
  const std::vector<uint32_t> pixels = {0x800000FFu, 0xFFFF0000u, 0x00FFFFFFu, 0xFFFF00FFu};
  const Color magenta(255, 0, 255, 255);
  auto texture = Make(pixels, 4, 1, 0, &magenta);
  Qel::DrawingSurface& back = BackBuffer();
  ASSERT_EQ(texture->BlitTo(&back, Point2(10, 10)), 0);
  // Half-transparent blue is blended onto the held background channels, and the result is then
  // read back as the back buffer stores it.
  ExpectRgb(PixelAt(10, 10), read(Blend(0, hr, 128), 5), read(Blend(0, hg, 128), 6),
            read(Blend(255, hb, 128), 5), "half alpha");
  ExpectRgb(PixelAt(11, 10), 255, 0, 0, "opaque");
  // Zero alpha and the key colour both leave the cleared background, as PixelAt reads it.
  ExpectRgb(PixelAt(12, 10), dr, dg, db, "transparent");
  ExpectRgb(PixelAt(13, 10), dr, dg, db, "keyed");
  // Off the right edge: what lies inside is drawn, nothing else is touched.
  ASSERT_EQ(texture->BlitTo(&back, Point2(798, 0)), 0);
  ExpectRgb(PixelAt(799, 0), 255, 0, 0, "clipped");

  // 100 x 50 into 200 x 200: twice across, four times down.
  std::vector<uint32_t> big(100 * 50, 0xFF00FF00u);
  big[0] = 0xFFFFFFFFu;
  auto scaled = Make(big, 100, 50, 0);
  const Rect into(100, 100, 300, 300);
  // A null source rectangle takes the whole texture, stretched to the 200 x 200 destination.
  ASSERT_EQ(scaled->BlitRectTo(&back, nullptr, &into), 0);
  // Each source pixel covers x 100 to 101 and y 100 to 103, so (101, 103) is still the white first
  // pixel.
  ExpectRgb(PixelAt(101, 103), 255, 255, 255, "the first pixel covers 2 x 4");
  ExpectRgb(PixelAt(102, 100), 0, 255, 0, "the second starts two across");
  ExpectRgb(PixelAt(100, 104), 0, 255, 0, "the second row starts four down");
  ExpectRgb(PixelAt(299, 299), 0, 255, 0, "the far corner");
  // The destination's right and bottom edges are exclusive, so (300, 300) keeps the background.
  ExpectRgb(PixelAt(300, 300), dr, dg, db, "outside");
  // An empty source or destination draws nothing and is no failure.
  const Rect empty(5, 5, 5, 5);
  // DrawTexture takes the source rectangle first and the destination second; an empty rectangle in
  // either position returns 0 and draws nothing.
  EXPECT_EQ(BackBuffer().DrawTexture(static_cast<Qel::D3DTexture&>(*scaled), &empty, nullptr), 0);
  EXPECT_EQ(BackBuffer().DrawTexture(static_cast<Qel::D3DTexture&>(*scaled), nullptr, &empty), 0);
  EXPECT_EQ(device->EndFrame(), 0);
}

TEST_P(D3DDraws, LargeSurfacesGoThroughTheScratchTextureInTiles) {
  const bool sixteen = GetParam();
  Open(sixteen ? Qel::kPixelFormatR5G6B5 : Qel::kPixelFormatX8R8G8B8, sixteen);
  Clear(Color(0, 0, 0, 255));
  ASSERT_EQ(device->BeginFrame(), 0);
  // 600 x 700, each pixel coded by its place; red and green are multiples of 8 so both formats keep them.
  std::vector<uint32_t> pixels(600 * 700);
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 600; ++x) {
      pixels[static_cast<size_t>(y * 600 + x)] =
          0xFF000000u | (uint32_t((x / 8) % 32 * 8) << 16) | (uint32_t((y / 4) % 64 * 4) << 8);
    }
  }
  const Color magenta(255, 0, 255, 255);
  auto image = Make(pixels, 600, 700, 3, &magenta);  // a key keeps it off the straight copy
  ASSERT_EQ(image->BlitTo(&BackBuffer(), Point2(100, 0)), 0);
  const auto read = [&](uint8_t v, int bits16) { return sixteen ? Read16(v, bits16) : v; };
  // Each tile's corners: 512 x 512, 512 x 188 (cut at the screen), 88 x 512 and 88 x 188.
  for (const Point2 p : {Point2(0, 0), Point2(511, 511), Point2(0, 512), Point2(512, 0), Point2(520, 590),
                         Point2(599, 511), Point2(599, 599), Point2(40, 599)}) {
    SCOPED_TRACE(testing::Message() << p.X() << "," << p.Y());
    const uint32_t expected = pixels[static_cast<size_t>(p.Y() * 600 + p.X())];
    // Blue is 0 in every pixel, so only red and green are compared through read.
    ExpectRgb(PixelAt(100 + p.X(), p.Y()), read(static_cast<uint8_t>(expected >> 16), 5),
              read(static_cast<uint8_t>(expected >> 8), 6), 0, "tile pixel");
  }
  // The column left of the image keeps the black clear colour.
  ExpectRgb(PixelAt(99, 0), 0, 0, 0, "left of the image");
  EXPECT_EQ(device->EndFrame(), 0);
}

// A tiled image keeps its tiles' pixels in one block, in the order of the tiles, and draws as before;
// the image kind keeps surfaces of its own. Each tile still locks and draws on its own.
TEST_P(D3DDraws, ATiledImagesTilesShareOneBlockAndDrawAsOne) {
  const bool sixteen = GetParam();
  Open(sixteen ? Qel::kPixelFormatR5G6B5 : Qel::kPixelFormatX8R8G8B8, sixteen);
  // MultiSurface's operations are registered here and removed at the end of this test, as the
  // fixture does for the Direct3D surfaces.
  Qel::MultiSurface::RegisterSurfaceOps();
  Clear(Color(0, 0, 0, 255));
  ASSERT_EQ(device->BeginFrame(), 0);
  // 300 x 200 in tiles of 128: 128, 128 and 44 across, 128 and 72 down; each pixel coded by its place.
  std::vector<uint32_t> pixels(300 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      pixels[static_cast<size_t>(y * 300 + x)] =
          0xFF000000u | (uint32_t((x / 8) % 32 * 8) << 16) | (uint32_t((y / 4) % 64 * 4) << 8);
    }
  }
  const auto read = [&](uint8_t v, int bits16) { return sixteen ? Read16(v, bits16) : v; };
  for (const int kind : {Qel::DisplayDevice::kSurfaceDefault, Qel::DisplayDevice::kSurfaceImage}) {
    SCOPED_TRACE(kind);
    // Tiles are at most 128 x 128; the source rows are 300 * 4 = 1200 bytes apart.
    auto tiled = Qel::MultiSurface::Create(device.get(), 128, 128, pixels.data(), 300, 200, 300 * 4,
                                           Qel::kPixelFormatA8R8G8B8, kind, nullptr);
    ASSERT_NE(tiled, nullptr);
    // 3 tiles across by 2 down gives 6, ordered across and then down, so tile 5 is the 44 x 72
    // corner.
    ASSERT_EQ(tiled->GetTileCount(), 6u);
    std::vector<const uint8_t*> bits;
    for (size_t i = 0; i < tiled->GetTileCount(); ++i) {
      Qel::DrawingSurface* tile = tiled->GetTile(i);
      ASSERT_NE(tile, nullptr);
      int pitch = 0;
      bits.push_back(tile->Lock(nullptr, pitch, Qel::DrawingSurface::kLockRead));
      ASSERT_NE(bits.back(), nullptr);
      // Each tile's rows are packed, with no padding after width * 4 bytes.
      EXPECT_EQ(pitch, tile->GetWidth() * 4);
      tile->Unlock();
    }
    for (size_t i = 0; i + 1 < bits.size(); ++i) {
      // A tile's rows, rounded up to a cache line, end where the next tile's begin.
      const size_t held = (static_cast<size_t>(tiled->GetTile(i)->GetWidth()) * 4 *
                               static_cast<size_t>(tiled->GetTile(i)->GetHeight()) +
                           63) /
                          64 * 64;
      // For the default kind each tile must start where the previous one ends; for the image kind
      // the check demands that they do not.
      EXPECT_EQ(bits[i + 1] == bits[i] + held, kind == Qel::DisplayDevice::kSurfaceDefault) << i;
    }
    ASSERT_EQ(tiled->BlitTo(&BackBuffer(), Point2(100, 50)), 0);
    for (const Point2 p : {Point2(0, 0), Point2(127, 127), Point2(128, 0), Point2(255, 127), Point2(256, 0),
                           Point2(299, 127), Point2(0, 128), Point2(299, 199), Point2(200, 150)}) {
      SCOPED_TRACE(testing::Message() << p.X() << "," << p.Y());
      const uint32_t expected = pixels[static_cast<size_t>(p.Y() * 300 + p.X())];
      ExpectRgb(PixelAt(100 + p.X(), 50 + p.Y()), read(static_cast<uint8_t>(expected >> 16), 5),
                read(static_cast<uint8_t>(expected >> 8), 6), 0, "tile pixel");
    }
    // One tile alone, drawn somewhere else, after the image it came from drew.
    Qel::DrawingSurface* corner = tiled->GetTile(5);
    ASSERT_EQ(corner->BlitTo(&BackBuffer(), Point2(600, 400)), 0);
    const uint32_t last = pixels[static_cast<size_t>(199 * 300 + 299)];
    // The corner tile's last pixel, (43, 71) within the tile, is the image's (299, 199).
    ExpectRgb(PixelAt(600 + 43, 400 + 71), read(static_cast<uint8_t>(last >> 16), 5),
              read(static_cast<uint8_t>(last >> 8), 6), 0, "the last tile alone");
  }
  EXPECT_EQ(device->EndFrame(), 0);
  Qel::MultiSurface::UnregisterSurfaceOps();
}

TEST_P(D3DDraws, ShapesColourOnlyThePixelsTheyDraw) {
  const bool sixteen = GetParam();
  Open(sixteen ? Qel::kPixelFormatR5G6B5 : Qel::kPixelFormatX8R8G8B8, sixteen);
  Clear(Color(255, 255, 255, 255));
  ASSERT_EQ(device->BeginFrame(), 0);
  Qel::D3DBackBuffer& back = BackBuffer();
  const Color black(0, 0, 0, 255);
  const Color red(255, 0, 0, 255);
  // A line from (10, 10) to (20, 10): its box is 11 x 1 at (10, 10).
  ASSERT_EQ(back.DrawLine(Point2(10, 10), Point2(20, 10), 1, black), 0);
  ExpectRgb(PixelAt(10, 10), 0, 0, 0, "line start");
  ExpectRgb(PixelAt(19, 10), 0, 0, 0, "line");
  ExpectRgb(PixelAt(20, 10), 255, 255, 255, "GDI leaves a line's last point out");
  ExpectRgb(PixelAt(15, 11), 255, 255, 255, "below the line");
  // A black outline leaves the corners of its ellipse's box untouched.
  const Rect box(100, 100, 141, 141);
  // DrawEllipse and DrawRectangle take the outline colour before the fill colour, as the pixels
  // checked below show.
  ASSERT_EQ(back.DrawEllipse(&box, 1, black, red), 0);
  ExpectRgb(PixelAt(100, 100), 255, 255, 255, "box corner");
  ExpectRgb(PixelAt(120, 120), 255, 0, 0, "inside");
  ExpectRgb(PixelAt(120, 100), 0, 0, 0, "outline");
  const Rect square(200, 200, 210, 210);
  ASSERT_EQ(back.DrawRectangle(&square, 1, red, black), 0);
  ExpectRgb(PixelAt(200, 200), 255, 0, 0, "frame");
  ExpectRgb(PixelAt(205, 205), 0, 0, 0, "black fill");
  const Point2 triangle[] = {Point2(300, 300), Point2(320, 300), Point2(300, 320)};
  ASSERT_EQ(back.DrawPolygon(triangle, 3, 1, red, red), 0);
  ExpectRgb(PixelAt(305, 305), 255, 0, 0, "polygon");
  // Shapes far larger than the screen are clipped to it.
  const Rect huge(-100000, -100000, 100000, 100000);
  EXPECT_EQ(back.DrawRectangle(&huge, 1, red, red), 0);
  // The far corner (799, 599) is covered, so clipping kept the fill rather than dropping the whole
  // shape.
  ExpectRgb(PixelAt(799, 599), 255, 0, 0, "huge");

  const Point2 one[] = {Point2(1, 1)};
  // A polyline needs two points or more and a non-null array, and a polygon three or more;
  // anything less returns 1.
  EXPECT_EQ(back.DrawPolyline(one, 1, 1, black), 1);
  EXPECT_EQ(back.DrawPolyline(nullptr, 2, 1, black), 1);
  EXPECT_EQ(back.DrawPolygon(triangle, 2, 1, black, black), 1);
  EXPECT_EQ(device->EndFrame(), 0);
}

// Names the instances by back buffer so a failure shows which format it came from.
INSTANTIATE_TEST_SUITE_P(BackBuffers, D3DDraws, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) {
                           return test.param ? "FullScreenR5G6B5" : "WindowedX8R8G8B8";
                         });

TEST_F(D3DDevice, KeyedSurfaceBlitsPackTheKeyForTheComparison) {
  Open(Qel::kPixelFormatX8R8G8B8);
  Clear(Color(0, 0, 255, 255));
  ASSERT_EQ(device->BeginFrame(), 0);
  const std::vector<uint32_t> pixels = {0xFFFF00FFu, 0xFF00FF00u};
  auto image = Make(pixels, 2, 1, 3);
  // A key packed for the surface's own 32-bit format, as a text box sets it, still keys the magenta.
  Color key;
  // The key is packed for X8R8G8B8 before being set, so the blit must still compare it against the
  // magenta source pixel.
  Color(255, 0, 255, 255).ConvertTo(key, Qel::kPixelFormatX8R8G8B8);
  image->SetColorKey(key);
  ASSERT_EQ(image->BlitTo(&BackBuffer(), Point2(0, 0)), 0);
  ExpectRgb(PixelAt(0, 0), 0, 0, 255, "keyed");
  ExpectRgb(PixelAt(1, 0), 0, 255, 0, "drawn");
  // Unkeyed and opaque, the same surface is copied straight and shows both.
  image->SetColorKey(Color::TransparentBlack(Qel::kPixelFormatA8R8G8B8));
  // An opaque X8R8G8B8 image surface (kind 3) is the destination of the copy, and is then drawn at
  // row 1.
  std::unique_ptr<Qel::DrawingSurface> opaque(device->CreateSurface(2, 1, Qel::kPixelFormatX8R8G8B8, 3));
  ASSERT_EQ(image->CopyTo(opaque.get(), Point2(0, 0)), 0);
  ASSERT_EQ(opaque->BlitTo(&BackBuffer(), Point2(0, 1)), 0);
  ExpectRgb(PixelAt(0, 1), 255, 0, 255, "copied");
  EXPECT_EQ(device->EndFrame(), 0);
}

TEST(D3DLockFlags, ReadAloneLocksReadOnly) {
  // Only the flag value 1 alone maps to a read-only lock; 0, 2 and 3 all give no lock flags.
  EXPECT_EQ(Qel::D3DLockFlags(1), d3d::D3DLOCK_READONLY);
  for (const uint32_t flags : {0u, 2u, 3u}) EXPECT_EQ(Qel::D3DLockFlags(flags), 0u) << flags;
}

// A 2 x 1 bitmap of 24 bits, bottom-up: red, then magenta, which the key leaves out.
std::vector<uint8_t> TwoPixelBitmap() {
  std::vector<uint8_t> file = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                               2,   0,   0,  0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 8, 0,
                               0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
  for (const uint8_t byte : {0, 0, 255, 255, 0, 255, 0, 0}) file.push_back(byte);
  return file;
}

TEST_F(D3DDevice, ImageDataBecomesAnImageSurfaceInItsOwnFormat) {
  Qel::ClearLastDisplayError();
  D3DDisplayDevice closed;
  const std::vector<uint8_t> file = TwoPixelBitmap();
  // A closed device makes no surface from image data and records 102.
  EXPECT_EQ(closed.CreateSurfaceFromImageData(file.data(), static_cast<uint32_t>(file.size()), 0, nullptr),
            nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 102);
  Open(Qel::kPixelFormatX8R8G8B8);
  const Color magenta(255, 0, 255, 255);
  std::unique_ptr<Qel::DrawingSurface> image(
      device->CreateSurfaceFromImageData(file.data(), static_cast<uint32_t>(file.size()), 0, &magenta));
  // Image data asked for with kind 0 still becomes a D3DSurface, in the size the file gives.
  ASSERT_NE(dynamic_cast<Qel::D3DSurface*>(image.get()), nullptr);
  EXPECT_EQ(image->GetWidth(), 2);
  EXPECT_EQ(image->GetHeight(), 1);
  Clear(Color(0, 0, 255, 255));
  ASSERT_EQ(device->BeginFrame(), 0);
  ASSERT_EQ(image->BlitTo(device->GetBackBuffer(), Point2(0, 0)), 0);
  ExpectRgb(PixelAt(0, 0), 255, 0, 0, "red");
  // The magenta pixel is keyed out, so the blue clear colour shows through.
  ExpectRgb(PixelAt(1, 0), 0, 0, 255, "keyed");
  EXPECT_EQ(device->EndFrame(), 0);
  const uint8_t junk[] = {'P', 'N', 'G', 0};
  Qel::ClearLastDisplayError();
  // Data that does not decode as an image fails with last error 1, as a file that cannot be opened
  // does.
  EXPECT_EQ(device->CreateSurfaceFromImageData(junk, sizeof(junk), 0, nullptr), nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 1);
  EXPECT_EQ(device->CreateSurfaceFromImageFile("no such file.bmp", 0, nullptr), nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 1);
}

// The 16-bit back buffer's pixels, row by row.
std::vector<uint16_t> Pixels16(Qel::DrawingSurface& back, const Rect& area) {
  std::vector<uint16_t> out;
  int pitch = 0;
  const uint8_t* bits = back.Lock(pitch, Qel::DrawingSurface::kLockRead);
  EXPECT_NE(bits, nullptr);
  if (!bits) return out;
  for (int y = area.Top(); y < area.Bottom(); ++y) {
    // The rows are read as 16-bit units, so this only suits a 16-bit back buffer; they are pitch
    // bytes apart.
    const auto* row = reinterpret_cast<const uint16_t*>(bits + static_cast<ptrdiff_t>(y) * pitch);
    // Takes columns Left to Right - 1 of each row, appended row by row.
    out.insert(out.end(), row + area.Left(), row + area.Right());
  }
  back.Unlock();
  return out;
}

// Opaque and keyed images come out the same through both devices; only alpha blends differ, since SDL
// 1.2 blends its own way.
TEST_F(D3DDevice, OpaqueAndKeyedDrawsMatchTheSDLDevice) {
  Qel::SDLSurface::RegisterSurfaceOps();
  Qel::SDLDisplayDevice sdl;
  // The SDL device is opened with software surfaces and a 16-bit format so its back buffer can be
  // compared with Direct3D's full-screen R5G6B5.
  const int mode = Qel::SDLDisplayDevice::kSurfaceModeSoftware;
  ASSERT_EQ(sdl.Open(800, 600, Qel::kPixelFormatR5G6B5, false, &mode), 0);
  ASSERT_EQ(sdl.GetPixelFormat(), Qel::kPixelFormatR5G6B5);
  Open(Qel::kPixelFormatR5G6B5, true);

  std::vector<uint32_t> pixels(40 * 30);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Every seventh pixel is the magenta key; the rest are opaque colours scrambled by a
    // multiplication so neighbouring pixels differ.
    pixels[i] = i % 7 == 0 ? 0xFFFF00FFu : 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu);
  }
  const Color magenta(255, 0, 255, 255);
  const Rect area(0, 0, 200, 100);
  std::vector<std::vector<uint16_t>> pictures;
  // Pictures come out in the order SDL kind 0, SDL kind 3, Direct3D kind 0, Direct3D kind 3, the
  // indices compared below.
  for (Qel::DisplayDevice* display :
       {static_cast<Qel::DisplayDevice*>(&sdl), static_cast<Qel::DisplayDevice*>(device.get())}) {
    for (const int kind : {0, 3}) {
      // Each pass clears the whole back buffer first, so a picture depends only on that pass's
      // draws.
      ASSERT_EQ(display->FillRect(nullptr, Color(0, 128, 255, 255)), 0);
      ASSERT_EQ(display->BeginFrame(), 0);
      std::unique_ptr<Qel::DrawingSurface> opaque(display->CreateSurfaceFromPixels(
          pixels.data(), 40, 30, 160, Qel::kPixelFormatA8R8G8B8, kind, nullptr));
      std::unique_ptr<Qel::DrawingSurface> keyed(display->CreateSurfaceFromPixels(
          pixels.data(), 40, 30, 160, Qel::kPixelFormatA8R8G8B8, kind, &magenta));
      ASSERT_NE(opaque, nullptr);
      ASSERT_NE(keyed, nullptr);
      ASSERT_EQ(opaque->BlitTo(display->GetBackBuffer(), Point2(3, 4)), 0);
      ASSERT_EQ(keyed->BlitTo(display->GetBackBuffer(), Point2(60, 50)), 0);
      // The frame is ended before the back buffer is read.
      ASSERT_EQ(display->EndFrame(), 0);
      pictures.push_back(Pixels16(*display->GetBackBuffer(), area));
    }
  }
  ASSERT_EQ(pictures.size(), 4u);
  // All three later pictures are compared with the first SDL picture, so the four must be
  // identical.
  EXPECT_EQ(pictures[0], pictures[1]) << "both SDL kinds";
  EXPECT_TRUE(pictures[2] == pictures[0]) << "Direct3D textures as SDL";
  EXPECT_TRUE(pictures[3] == pictures[0]) << "Direct3D image surfaces as SDL";
  Qel::SDLSurface::UnregisterSurfaceOps();
}

}  // namespace
