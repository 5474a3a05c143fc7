// The SDL display device under SDL's headless driver: opening, the screen, fills, gamma, surface creation and
// the widening of its 16-bit screen onto a 32-bit display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "SDLTestSupport.h"
#include "graphics/display/GammaRamp.h"
#include "graphics/display/LastDisplayError.h"
#include "graphics/display/SDLConversions.h"
#include "graphics/surfaces/ConvertPixels.h"

namespace {

using Qel::SDLDisplayDevice;
using sdltest::PixelAt;
using sdltest::SdlOf;
using sdltest::SurfacePtr;

// Tests of this fixture use its device and its Open helper, which takes the surface mode and opens
// at 800x600 with 16 bits.
class SDLDisplayDeviceTest : public sdltest::SDLDeviceTest {};

// A device never opened reports zero size, no pixel format, no capabilities and no back buffer;
// each call that returns an int gives 1, and both surface creators return null and leave 102 as
// the last display error.
TEST_F(SDLDisplayDeviceTest, ClosedDeviceRefusesEverything) {
  EXPECT_EQ(device->GetWidth(), 0);
  EXPECT_EQ(device->GetHeight(), 0);
  EXPECT_EQ(device->GetPixelFormat(), Qel::kPixelFormatNone);
  EXPECT_EQ(device->GetCapabilities(), 0u);
  EXPECT_EQ(device->GetBackBuffer(), nullptr);
  EXPECT_EQ(device->FillRect(nullptr, Qel::Color(0, 0, 0, 255)), 1);
  EXPECT_EQ(device->Present(), 1);
  EXPECT_EQ(device->SetGamma(1, 1, 1), 1);

  // The error is cleared before each creator, once through ClearLastDisplayError and once through
  // SetLastDisplayError(0), so each check sees only what the call that follows set.
  Qel::ClearLastDisplayError();
  EXPECT_EQ(device->CreateSurface(4, 4, Qel::kPixelFormatR5G6B5, 0), nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 102);
  const uint16_t pixels[4] = {};
  Qel::SetLastDisplayError(0);
  EXPECT_EQ(device->CreateSurfaceFromPixels(pixels, 2, 2, 4, Qel::kPixelFormatR5G6B5, 0, nullptr), nullptr);
  EXPECT_EQ(Qel::GetLastDisplayError(), 102);
}

// Each case opens its own fresh device: no mode pointer and modes 0 to 2 open, while modes 3 and
// -1 are refused with 1. Only mode 2 reports capability 1, and no mode reports a hardware cursor.
TEST_F(SDLDisplayDeviceTest, SurfaceModesAndCapabilities) {
  struct Case {
    const int* mode;
    int result;
    uint32_t capabilities;
  };
  const int modes[] = {0, 1, 2, 3, -1};
  for (const Case& c : {Case{nullptr, 0, 0}, Case{&modes[0], 0, 0}, Case{&modes[1], 0, 0},
                        Case{&modes[2], 0, 1}, Case{&modes[3], 1, 0}, Case{&modes[4], 1, 0}}) {
    SDLDisplayDevice fresh;
    EXPECT_EQ(fresh.Open(800, 600, Qel::PixelFormat(16), false, c.mode), c.result);
    EXPECT_EQ(fresh.GetCapabilities(), c.capabilities);
    EXPECT_FALSE(fresh.HasCapabilities(SDLDisplayDevice::kCapsHardwareCursor));
    if (c.result == 0) {
      EXPECT_EQ(fresh.GetWidth(), 800);
      EXPECT_EQ(fresh.GetHeight(), 600);
      EXPECT_EQ(fresh.GetPixelFormat().GetBitsPerPixel(), 16);
      EXPECT_EQ(fresh.GetPixelFormat(), fresh.GetBackBuffer()->GetPixelFormat());
      // A second Open on a device already open returns 1.
      EXPECT_EQ(fresh.Open(800, 600, Qel::PixelFormat(16), false, c.mode), 1) << "opens once";
    } else {
      EXPECT_EQ(fresh.GetBackBuffer(), nullptr) << "a refused mode leaves the device closed";
    }
  }
}

TEST_F(SDLDisplayDeviceTest, FillsTheScreenOrPartOfIt) {
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeSoftware), 0);
  SDL_Surface* screen = SdlOf(device->GetBackBuffer());
  EXPECT_EQ(device->FillRect(nullptr, Qel::Color(255, 0, 0, 0)), 0) << "alpha is not used";
  // Rect takes left, top, right and bottom, with right and bottom exclusive: (10, 20, 30, 25)
  // fills x 10 to 29 and y 20 to 24, so (30, 24) and (29, 25) below stay red.
  const Qel::Rect area(10, 20, 30, 25);
  EXPECT_EQ(device->FillRect(&area, Qel::Color(0, 0, 255, 255)), 0);

  // The expected values come from SDL_MapRGB in the screen's own format, so the checks hold
  // whatever layout the driver gave the screen.
  const uint32_t red = SDL_MapRGB(screen->format, 255, 0, 0);
  const uint32_t blue = SDL_MapRGB(screen->format, 0, 0, 255);
  EXPECT_EQ(PixelAt(screen, 0, 0), red);
  EXPECT_EQ(PixelAt(screen, 799, 599), red);
  EXPECT_EQ(PixelAt(screen, 10, 20), blue);
  EXPECT_EQ(PixelAt(screen, 29, 24), blue);
  EXPECT_EQ(PixelAt(screen, 30, 24), red);
  EXPECT_EQ(PixelAt(screen, 29, 25), red);
  // On an open device the frame calls and Present each return 0.
  EXPECT_EQ(device->BeginFrame(), 0);
  EXPECT_EQ(device->EndFrame(), 0);
  EXPECT_EQ(device->Present(), 0);
}

TEST_F(SDLDisplayDeviceTest, SurfaceKindsAndSizes) {
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeHardware), 0);
  for (int kind : {0, 3, 4}) {
    SurfacePtr surface(device->CreateSurface(30, 20, Qel::kPixelFormatA8R8G8B8, kind));
    ASSERT_NE(surface, nullptr) << kind;
    EXPECT_EQ(surface->GetWidth(), 30);
    EXPECT_EQ(surface->GetHeight(), 20);
    EXPECT_EQ(surface->GetPixelFormat(), Qel::kPixelFormatA8R8G8B8);
  }
  // The overload without a format makes a surface in the device's own pixel format.
  SurfacePtr own(device->CreateSurface(5, 5, 0));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetPixelFormat(), device->GetPixelFormat());

  // Kinds 1, 2, 5 and -1 are refused with error 1, which differs from the -1 left for bad sizes
  // and formats below.
  for (int kind : {1, 2, 5, -1}) {
    Qel::ClearLastDisplayError();
    EXPECT_EQ(device->CreateSurface(30, 20, kind), nullptr) << kind;
    EXPECT_EQ(Qel::GetLastDisplayError(), 1) << kind;
  }
  // Sizes SDL 1.2 cannot hold (its pitch has 16 bits) and depths it cannot pack are refused, not mangled.
  struct Case {
    int width;
    int height;
    Qel::PixelFormat format;
  };
  // With a 16-bit pitch the limit is 65535 bytes per row: 40000 pixels of 2 bytes need 80000, and
  // 16384 pixels of 4 bytes need 65536, one too many. 16383 of 4 bytes need 65532, so the surface
  // that follows is made.
  for (const Case& c : {Case{-1, 10, Qel::kPixelFormatR5G6B5}, Case{10, -1, Qel::kPixelFormatR5G6B5},
                        Case{40000, 1, Qel::kPixelFormatR5G6B5}, Case{16384, 1, Qel::kPixelFormatA8R8G8B8},
                        Case{4, 4, Qel::kPixelFormatNone}, Case{4, 4, Qel::kPixelFormatIndexed4}}) {
    Qel::ClearLastDisplayError();
    EXPECT_EQ(device->CreateSurface(c.width, c.height, c.format, 0), nullptr) << c.width << " x " << c.height;
    EXPECT_EQ(Qel::GetLastDisplayError(), -1);
  }
  SurfacePtr widest(device->CreateSurface(16383, 1, Qel::kPixelFormatA8R8G8B8, 0));
  EXPECT_NE(widest, nullptr);
}

TEST_F(SDLDisplayDeviceTest, SurfaceFromPixelsCopiesThemAndTakesTheKey) {
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeSoftware), 0);
  // Rows of 3 pixels with a pitch of 8 bytes: the padding must not reach the copy.
  uint16_t pixels[2][4] = {{0x1111, 0xF81F, 0x3333, 0xDEAD}, {0x4444, 0x5555, 0xF81F, 0xBEEF}};
  const Qel::Color magenta(255, 0, 255, 255);
  SurfacePtr surface(device->CreateSurfaceFromPixels(pixels, 3, 2, 8, Qel::kPixelFormatR5G6B5, 0, &magenta));
  ASSERT_NE(surface, nullptr);
  // Pixel (0, 0) still reads 0x1111 after this write, so the surface holds its own copy.
  pixels[0][0] = 0;  // the caller's memory is not kept
  SDL_Surface* sdl = SdlOf(surface.get());
  EXPECT_EQ(PixelAt(sdl, 0, 0), 0x1111u);
  EXPECT_EQ(PixelAt(sdl, 2, 1), 0xF81Fu);
  EXPECT_TRUE(surface->HasColorKey());
  EXPECT_EQ(surface->GetColorKey().Red(), 255);
  EXPECT_EQ(surface->GetColorKey().Green(), 0);
  // Magenta in R5G6B5 has red 31, green 0 and blue 31, which gives the key 0xF800 | 0x001F =
  // 0xF81F.
  EXPECT_EQ(sdl->format->colorkey, 0xF81Fu);

  // A transparent black key and a null key both leave the surface without a colour key.
  const Qel::Color none = Qel::Color::TransparentBlack(Qel::kPixelFormatR5G6B5);
  SurfacePtr unkeyed(device->CreateSurfaceFromPixels(pixels, 3, 2, 8, Qel::kPixelFormatR5G6B5, 4, &none));
  ASSERT_NE(unkeyed, nullptr);
  EXPECT_FALSE(unkeyed->HasColorKey());
  SurfacePtr noKeyGiven(
      device->CreateSurfaceFromPixels(pixels, 3, 2, 8, Qel::kPixelFormatR5G6B5, 3, nullptr));
  ASSERT_NE(noKeyGiven, nullptr);
  EXPECT_FALSE(noKeyGiven->HasColorKey());
}

// A refused kind used to be noticed only after a surface over the pixels was made, which then leaked; the
// leak checker at the end of this process tells.
TEST_F(SDLDisplayDeviceTest, SurfaceFromPixelsRefusesBadInputWithoutLeaking) {
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeSoftware), 0);
  const uint16_t pixels[4] = {};
  // A refused kind gives error 1 here as well, before any surface is made.
  for (int kind : {1, 2, 5}) {
    Qel::ClearLastDisplayError();
    EXPECT_EQ(device->CreateSurfaceFromPixels(pixels, 2, 2, 4, Qel::kPixelFormatR5G6B5, kind, nullptr),
              nullptr);
    EXPECT_EQ(Qel::GetLastDisplayError(), 1);
  }
  struct Case {
    const void* pixels;
    int width;
    int height;
    int pitch;
  };
  // In order: null pixels, a pitch of 3 below the 4 bytes that 2 pixels need, a negative pitch, a
  // pitch past 16 bits and a negative width. Each returns null with error -1.
  for (const Case& c : {Case{nullptr, 2, 2, 4}, Case{pixels, 2, 2, 3}, Case{pixels, 2, 2, -4},
                        Case{pixels, 2, 2, 70000}, Case{pixels, -2, 2, 4}}) {
    Qel::ClearLastDisplayError();
    EXPECT_EQ(device->CreateSurfaceFromPixels(c.pixels, c.width, c.height, c.pitch, Qel::kPixelFormatR5G6B5,
                                              0, nullptr),
              nullptr);
    EXPECT_EQ(Qel::GetLastDisplayError(), -1);
  }
}

TEST_F(SDLDisplayDeviceTest, ImageFilesAreNotDecodedOnThisPath) {
  // On this device both image decoders return null, the cursor calls succeed without effect, and
  // the mouse always reads (0, 0).
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeSoftware), 0);
  const uint8_t bytes[4] = {'B', 'M', 0, 0};
  EXPECT_EQ(device->CreateSurfaceFromImageFile("any.bmp", 0, nullptr), nullptr);
  EXPECT_EQ(device->CreateSurfaceFromImageData(bytes, sizeof bytes, 0, nullptr), nullptr);
  EXPECT_EQ(device->SetCursorImage(nullptr, Qel::Point2(0, 0)), 0);
  EXPECT_EQ(device->ShowCursor(), 0);
  EXPECT_EQ(device->HideCursor(), 0);
  EXPECT_EQ(device->GetMousePosition(), Qel::Point2(0, 0));
}

// The dummy driver has no gamma and no window information, so both ways fail; a real X server takes
// SDL's own gamma.
TEST_F(SDLDisplayDeviceTest, GammaThroughSDL) {
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeSoftware), 0);
  const int expected = sdltest::UnderX11() ? 0 : 1;
  EXPECT_EQ(device->SetGamma(1, 1, 1), expected);
  EXPECT_EQ(device->SetGammaAndHold(0.5f, 0.5f, 0.5f), expected);
  // While a hold is in place, SetGamma returns 1 under either driver; ReleaseGamma then gives what
  // the first call gave.
  EXPECT_EQ(device->SetGamma(1, 1, 1), 1);
  EXPECT_EQ(device->ReleaseGamma(1, 1, 1), expected);
}

// SDL owns the video surface and frees it itself; a device that outlives SDL's video must not touch it.
TEST_F(SDLDisplayDeviceTest, ScreenWrapperLeavesTheVideoSurfaceToSDL) {
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeHardware), 0);
  // Video is shut down before the device is destroyed, so the device's destructor runs after SDL
  // has freed its screen.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  device.reset();

  device = std::make_unique<SDLDisplayDevice>();
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeHardware), 0) << "a new device opens again";
  device.reset();
  EXPECT_NE(SDL_GetVideoSurface(), nullptr) << "destroying the device leaves SDL's screen in place";
}

// On a 32-bit display the game still draws into 16 bits, and the present widens what changed into SDL's
// own surface: all of it at first, then only the rows or the box that changed.
TEST_F(SDLDisplayDeviceTest, A16BitScreenOnA32BitDisplayIsWidenedWhereItChanged) {
  // This must come before Open, so that the device opens a 16-bit back buffer separate from SDL's
  // 32-bit display surface.
  device->WidenForTesting();
  ASSERT_EQ(Open(SDLDisplayDevice::kSurfaceModeSoftware), 0);
  SDL_Surface* screen = SdlOf(device->GetBackBuffer());
  SDL_Surface* display = SDL_GetVideoSurface();
  ASSERT_NE(screen, display);
  EXPECT_EQ(device->GetPixelFormat(), Qel::kPixelFormatR5G6B5);
  EXPECT_EQ(Qel::PixelFormatFromSDL(*display->format), Qel::kPixelFormatX8R8G8B8);

  ASSERT_EQ(device->FillRect(nullptr, Qel::Color(255, 0, 0, 255)), 0);
  ASSERT_EQ(device->Present(), 0);
  // Full red is 31 in 5 bits and widens to 31 << 3 = 0xF8, with the low bits left zero.
  EXPECT_EQ(PixelAt(display, 0, 0), 0xF80000u);
  EXPECT_EQ(PixelAt(display, 799, 599), 0xF80000u);

  // A part filled alone is not compared: its rows are shown, and nothing else is written.
  const Qel::Rect area(10, 20, 30, 25);
  ASSERT_EQ(device->FillRect(&area, Qel::Color(0, 0, 255, 255)), 0);
  SDL_LockSurface(display);
  // A value is planted in row 100, which the fill does not touch. It survives the present only if
  // that row is not widened again.
  static_cast<uint32_t*>(display->pixels)[100 * display->pitch / 4 + 7] = 0x123456;
  SDL_UnlockSurface(display);
  ASSERT_EQ(device->Present(), 0);
  ASSERT_EQ(device->GetShownForTesting().size(), 1u);
  // Only the rows 20 to 24 of the fill are recorded, so one box of height 5 is shown. Pixel (30,
  // 24) lies in those rows but outside the fill and stays red.
  EXPECT_EQ(device->GetShownForTesting()[0].y, 20);
  EXPECT_EQ(device->GetShownForTesting()[0].h, 5);
  EXPECT_EQ(PixelAt(display, 10, 20), 0x0000F8u);
  EXPECT_EQ(PixelAt(display, 30, 24), 0xF80000u);
  EXPECT_EQ(PixelAt(display, 7, 100), 0x123456u) << "a row that did not change was widened again";
}

// Every R5G6B5 value, widened over rows of an odd width with room to spare on both sides, gives exactly
// the pixels of SDL's own blit of it onto its 32-bit screen format.
TEST(SDLWidening, EveryValueWidensAsSDLsBlitDoes) {
  constexpr int kWidth = 251;
  // 251 times 262 is 65762, which covers all 65536 values; past 0xFFFF, the cast wraps the values
  // back to 0.
  constexpr int kHeight = (0x10000 + kWidth - 1) / kWidth;
  SDL_Surface* source =
      SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth + 3, kHeight, 16, 0xF800, 0x07E0, 0x001F, 0);
  SDL_Surface* ours = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth + 2, kHeight, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_Surface* sdl = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth + 2, kHeight, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_TRUE(source && ours && sdl);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(source->pixels) + y * source->pitch);
    for (int x = 0; x < kWidth + 3; ++x) row[x] = static_cast<uint16_t>(y * kWidth + x);
  }
  SDL_FillRect(ours, nullptr, 0xEEEEEE);
  SDL_FillRect(sdl, nullptr, 0xEEEEEE);
  SDL_Rect area{0, 0, kWidth, kHeight};
  SDL_Rect at{1, 0, 0, 0};
  ASSERT_EQ(SDL_BlitSurface(source, &area, sdl, &at), 0);
  // The 4 bytes added to the target pointer match the blit's destination x of 1.
  Qel::WidenR5G6B5AsSDL(kWidth, kHeight, source->pixels, source->pitch,
                        static_cast<uint8_t*>(ours->pixels) + 4, ours->pitch);
  EXPECT_TRUE(sdltest::Snapshot(ours) == sdltest::Snapshot(sdl));
  SDL_FreeSurface(source);
  SDL_FreeSurface(ours);
  SDL_FreeSurface(sdl);
}

// At gain 1, entry i is i * 257. Gain 0.5 turns 255 into 32767.5, which rounds to 32768, and 1
// into 128.5, which rounds to 129. Gain 2 turns 127 into 65278, and 128 would give 65792, so it
// clamps to 65535. Negative, zero and NaN gains give 0, and an infinite gain gives 65535.
TEST(GammaRamp, EntriesScaleRoundAndStayWithinSixteenBits) {
  struct Case {
    float gain;
    int index;
    uint16_t expected;
  };
  for (const Case& c :
       {Case{1.0f, 0, 0}, Case{1.0f, 1, 257}, Case{1.0f, 255, 65535}, Case{0.5f, 255, 32768},
        Case{0.5f, 1, 129}, Case{2.0f, 127, 65278}, Case{2.0f, 128, 65535}, Case{2.0f, 255, 65535},
        Case{-1.0f, 255, 0}, Case{0.0f, 255, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 200, 0},
        Case{std::numeric_limits<float>::infinity(), 1, 65535}}) {
    uint16_t ramp[Qel::kGammaRampSize];
    Qel::BuildGammaRamp(c.gain, ramp);
    EXPECT_EQ(ramp[c.index], c.expected) << "gain " << c.gain << " entry " << c.index;
  }
}

}  // namespace
