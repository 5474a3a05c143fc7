// The SDL device draws and shows only what changed since the last frame, and what it shows is what a
// full redraw gives: moving, appearing and disappearing sprites, a cursor, a source written between
// frames, and writes to the screen that no frame record can compare; on a 32-bit display, the display
// holds the screen widened as SDL widens it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SDLTestSupport.h"
#include "graphics/surfaces/SurfaceLock.h"

namespace {

using sdltest::PixelAt;
using sdltest::SdlOf;
using sdltest::Snapshot;
using sdltest::SurfacePtr;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprite = 32;
constexpr int kCursorSide = 12;
// Far from every change the cases make: a pixel poked there survives a frame that draws only the change.
constexpr int kFarX = 790;
constexpr int kFarY = 590;
// The device's surface modes; the same again shown on a 32-bit display.
constexpr int kModes = 3;

std::vector<uint16_t> BackgroundPixels() {
  std::vector<uint16_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = static_cast<uint16_t>((x * 37) ^ (y * 11));
  }
  return pixels;
}

// A keyed ring (magenta outside) of 16-bit pixels.
std::vector<uint16_t> KeyedPixels(int side, uint16_t colour) {
  std::vector<uint16_t> pixels(static_cast<size_t>(side * side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = 2 * x - side, dy = 2 * y - side;
      pixels[y * side + x] = dx * dx + dy * dy > side * side ? 0xF81F : static_cast<uint16_t>(colour + x + y);
    }
  }
  return pixels;
}

// Alpha rising from left to right over a colour ramp.
std::vector<uint32_t> AlphaPixels() {
  std::vector<uint32_t> pixels(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x)
      pixels[y * kSprite + x] =
          static_cast<uint32_t>(x * 8) << 24 | static_cast<uint32_t>(y * 8) << 16 | 0x4080;
  }
  return pixels;
}

struct Draw {
  Qel::DrawingSurface* surface;
  Qel::Point2 position;
};

enum Which { kKeyed, kAlpha, kCursor };
struct Place {
  Which which;
  Qel::Point2 position;
};

class SDLShownAreaTest : public sdltest::SDLDeviceTest, public testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    if (GetParam() >= kModes) device->WidenForTesting();
    ASSERT_EQ(Open(GetParam() % kModes), 0);
    Qel::SDLSurface::RegisterSurfaceOps();
    screen = SdlOf(device->GetBackBuffer());
    const std::vector<uint16_t> backgroundPixels = BackgroundPixels();
    const std::vector<uint16_t> keyed = KeyedPixels(kSprite, 0x1234);
    const std::vector<uint16_t> cursorPixels = KeyedPixels(kCursorSide, 0x0700);
    const std::vector<uint32_t> alpha = AlphaPixels();
    const Qel::Color magenta(255, 0, 255, 255);
    background.reset(device->CreateSurfaceFromPixels(backgroundPixels.data(), kWidth, kHeight, kWidth * 2,
                                                     Qel::kPixelFormatR5G6B5, 0, nullptr));
    keyedSprite.reset(device->CreateSurfaceFromPixels(keyed.data(), kSprite, kSprite, kSprite * 2,
                                                      Qel::kPixelFormatR5G6B5, 0, &magenta));
    alphaSprite.reset(device->CreateSurfaceFromPixels(alpha.data(), kSprite, kSprite, kSprite * 4,
                                                      Qel::kPixelFormatA8R8G8B8, 0, nullptr));
    cursor.reset(device->CreateSurfaceFromPixels(cursorPixels.data(), kCursorSide, kCursorSide,
                                                 kCursorSide * 2, Qel::kPixelFormatR5G6B5, 0, &magenta));
    ASSERT_TRUE(background && keyedSprite && alphaSprite && cursor);
  }

  std::vector<Draw> Resolve(const std::vector<Place>& places) const {
    std::vector<Draw> draws;
    for (const Place& p : places) {
      const SurfacePtr& surface = p.which == kKeyed ? keyedSprite : p.which == kAlpha ? alphaSprite : cursor;
      draws.push_back({surface.get(), p.position});
    }
    return draws;
  }

  // As the game draws a frame: the whole screen filled, then the background, the sprites, the cursor.
  void DrawFrame(const std::vector<Draw>& draws) {
    ASSERT_EQ(device->FillRect(nullptr, Qel::Color(0, 0, 0, 255)), 0);
    ASSERT_EQ(device->BeginFrame(), 0);
    Qel::DrawingSurface* back = device->GetBackBuffer();
    ASSERT_EQ(background->BlitTo(back, Qel::Point2(0, 0)), 0);
    for (const Draw& draw : draws) ASSERT_EQ(draw.surface->BlitTo(back, draw.position), 0);
    ASSERT_EQ(device->EndFrame(), 0);
    ASSERT_EQ(device->Present(), 0);
  }

  // The same draws by bare SDL onto a fresh surface: the full redraw.
  std::vector<uint8_t> FullRedraw(const std::vector<Draw>& draws) {
    SDL_Surface* reference = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 16, screen->format->Rmask,
                                                  screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(reference, nullptr, 0);
    SDL_Rect origin{0, 0, 0, 0};
    SDL_BlitSurface(SdlOf(background.get()), nullptr, reference, &origin);
    for (const Draw& draw : draws) {
      SDL_Rect at{static_cast<Sint16>(draw.position.X()), static_cast<Sint16>(draw.position.Y()), 0, 0};
      SDL_BlitSurface(SdlOf(draw.surface), nullptr, reference, &at);
    }
    std::vector<uint8_t> pixels = Snapshot(reference);
    SDL_FreeSurface(reference);
    return pixels;
  }

  // The display holds the screen as SDL itself converts it, however little of it the presents handed on.
  void ExpectDisplayed() {
    SDL_Surface* display = SDL_GetVideoSurface();
    if (display == screen) return;
    SDL_Surface* converted = SDL_ConvertSurface(screen, display->format, SDL_SWSURFACE);
    ASSERT_NE(converted, nullptr);
    EXPECT_TRUE(Snapshot(display) == Snapshot(converted)) << "the display is not the screen widened";
    SDL_FreeSurface(converted);
  }

  void Poke(int x, int y, uint16_t value) {
    std::memcpy(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch + x * 2, &value, 2);
  }

  // One rectangle, or none for an empty box.
  static std::string Shown(const std::vector<SDL_Rect>& rects) {
    std::string text;
    for (const SDL_Rect& r : rects) {
      text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
              std::to_string(r.h) + ")";
    }
    return text;
  }

  SDL_Surface* screen = nullptr;
  SurfacePtr background, keyedSprite, alphaSprite, cursor;
};

TEST_P(SDLShownAreaTest, AChangeInACornerIsDrawnAndShownThereAlone) {
  // Every case starts from the same picture, drawn twice so that the second frame is compared.
  struct Case {
    const char* name;
    std::vector<Place> next;
    const char* shown;
  };
  const std::vector<Place> start{{kKeyed, {10, 20}}, {kAlpha, {40, 30}}, {kCursor, {100, 100}}};
  const Case cases[] = {
      {"still", start, ""},
      {"sprite moves", {{kKeyed, {13, 20}}, {kAlpha, {40, 30}}, {kCursor, {100, 100}}}, "(10,20 35x32)"},
      {"alpha sprite moves under another",
       {{kKeyed, {10, 20}}, {kAlpha, {30, 34}}, {kCursor, {100, 100}}},
       "(30,30 42x36)"},
      {"sprite appears",
       {{kKeyed, {10, 20}}, {kAlpha, {40, 30}}, {kKeyed, {60, 5}}, {kCursor, {100, 100}}},
       "(60,5 32x32)"},
      {"sprite disappears", {{kKeyed, {10, 20}}, {kCursor, {100, 100}}}, "(40,30 32x32)"},
      {"cursor moves", {{kKeyed, {10, 20}}, {kAlpha, {40, 30}}, {kCursor, {90, 104}}}, "(90,100 22x16)"},
      {"cursor leaves the screen",
       {{kKeyed, {10, 20}}, {kAlpha, {40, 30}}, {kCursor, {-20, -20}}},
       "(100,100 12x12)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Draw> first = Resolve(start);
    DrawFrame(first);
    DrawFrame(first);
    EXPECT_EQ(Shown(device->GetShownForTesting()), "") << "an unchanged frame shows nothing";
    Poke(kFarX, kFarY, 0xABCD);

    const std::vector<Draw> next = Resolve(c.next);
    DrawFrame(next);
    EXPECT_EQ(Shown(device->GetShownForTesting()), c.shown);
    EXPECT_EQ(PixelAt(screen, kFarX, kFarY), 0xABCDu) << "drawn again far from the change";
    Poke(kFarX, kFarY, static_cast<uint16_t>(PixelAt(SdlOf(background.get()), kFarX, kFarY)));
    EXPECT_TRUE(Snapshot(screen) == FullRedraw(next)) << "the screen is not what a full redraw gives";
    ExpectDisplayed();
  }
}

// A source whose pixels or key change between frames is drawn anew where it lies, also when it changes
// while the frame that draws it is held.
TEST_P(SDLShownAreaTest, ASourceWrittenBetweenOrDuringFramesIsDrawnAnew) {
  const std::vector<Draw> draws{{keyedSprite.get(), {200, 300}}, {cursor.get(), {5, 5}}};
  const auto paint = [&](uint16_t value) {
    Qel::SurfaceLock lock(keyedSprite.get(), Qel::DrawingSurface::kLockWrite);
    ASSERT_NE(lock.GetBits(), nullptr);
    for (int y = 8; y < 24; ++y) std::memcpy(lock.GetBits() + y * lock.GetPitch() + 16, &value, 2);
  };
  DrawFrame(draws);
  DrawFrame(draws);

  paint(0x07E0);
  DrawFrame(draws);
  EXPECT_EQ(Shown(device->GetShownForTesting()), "(200,300 32x32)");
  EXPECT_TRUE(Snapshot(screen) == FullRedraw(draws));
  ExpectDisplayed();

  // The sprite is written while a frame that drew it is held: the frame shows it as it was drawn.
  ASSERT_EQ(device->FillRect(nullptr, Qel::Color(0, 0, 0, 255)), 0);
  ASSERT_EQ(device->BeginFrame(), 0);
  ASSERT_EQ(background->BlitTo(device->GetBackBuffer(), Qel::Point2(0, 0)), 0);
  ASSERT_EQ(keyedSprite->BlitTo(device->GetBackBuffer(), Qel::Point2(200, 300)), 0);
  const std::vector<uint8_t> keyedDrawn = FullRedraw({{keyedSprite.get(), {200, 300}}});
  paint(0x001F);
  ASSERT_EQ(device->EndFrame(), 0);
  ASSERT_EQ(device->Present(), 0);
  EXPECT_TRUE(Snapshot(screen) == keyedDrawn) << "a held draw saw its source's later pixels";
  ExpectDisplayed();

  // A sprite freed and another made in its place is a new picture, wherever the allocator puts it.
  DrawFrame(draws);
  const std::vector<uint16_t> other = KeyedPixels(kSprite, 0x5555);
  keyedSprite.reset();
  keyedSprite.reset(device->CreateSurfaceFromPixels(other.data(), kSprite, kSprite, kSprite * 2,
                                                    Qel::kPixelFormatR5G6B5, 0, nullptr));
  ASSERT_NE(keyedSprite, nullptr);
  const std::vector<Draw> replaced{{keyedSprite.get(), {200, 300}}, {cursor.get(), {5, 5}}};
  DrawFrame(replaced);
  EXPECT_EQ(Shown(device->GetShownForTesting()), "(200,300 32x32)");
  EXPECT_TRUE(Snapshot(screen) == FullRedraw(replaced));
  ExpectDisplayed();
}

// What cannot be compared is drawn as it comes and shown by the rows that changed: a write through a
// lock of the screen, and a frame that does not begin by filling the whole screen.
TEST_P(SDLShownAreaTest, WritesNoRecordCanCompareAreShownByTheirRows) {
  const std::vector<Draw> draws{{alphaSprite.get(), {300, 200}}};
  DrawFrame(draws);
  DrawFrame(draws);

  ASSERT_EQ(device->FillRect(nullptr, Qel::Color(0, 0, 0, 255)), 0);
  ASSERT_EQ(background->BlitTo(device->GetBackBuffer(), Qel::Point2(0, 0)), 0);
  ASSERT_EQ(alphaSprite->BlitTo(device->GetBackBuffer(), Qel::Point2(300, 200)), 0);
  {
    const Qel::Rect row(0, 450, kWidth, 452);
    int pitch = 0;
    uint8_t* bits = device->GetBackBuffer()->Lock(&row, pitch, Qel::DrawingSurface::kLockWrite);
    ASSERT_NE(bits, nullptr);
    std::memset(bits, 0xFF, static_cast<size_t>(pitch) * 2);
    device->GetBackBuffer()->Unlock();
  }
  ASSERT_EQ(device->Present(), 0);
  EXPECT_EQ(Shown(device->GetShownForTesting()), "(0,0 800x600)") << "rows were not compared last frame";
  std::vector<uint8_t> expected = FullRedraw(draws);
  std::memset(expected.data() + 450 * kWidth * 2, 0xFF, kWidth * 2 * 2);
  EXPECT_TRUE(Snapshot(screen) == expected);
  ExpectDisplayed();

  // The frame after a forfeited one is drawn whole again and shown by the rows that changed, and the
  // next is compared.
  DrawFrame(draws);
  EXPECT_EQ(Shown(device->GetShownForTesting()), "(0,450 800x2)");
  EXPECT_TRUE(Snapshot(screen) == FullRedraw(draws));
  ExpectDisplayed();
  DrawFrame(draws);
  EXPECT_EQ(Shown(device->GetShownForTesting()), "");

  // Without the fill the frame builds on the last one: blends add up, so it is drawn as it comes.
  ASSERT_EQ(alphaSprite->BlitTo(device->GetBackBuffer(), Qel::Point2(300, 200)), 0);
  ASSERT_EQ(device->Present(), 0);
  SDL_Surface* twice = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 16, screen->format->Rmask,
                                            screen->format->Gmask, screen->format->Bmask, 0);
  const std::vector<uint8_t> once = FullRedraw(draws);
  SDL_LockSurface(twice);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(twice->pixels) + y * twice->pitch, once.data() + y * kWidth * 2,
                kWidth * 2);
  SDL_UnlockSurface(twice);
  SDL_Rect at{300, 200, 0, 0};
  SDL_BlitSurface(SdlOf(alphaSprite.get()), nullptr, twice, &at);
  EXPECT_TRUE(Snapshot(screen) == Snapshot(twice));
  ExpectDisplayed();
  SDL_FreeSurface(twice);
}

INSTANTIATE_TEST_SUITE_P(SurfaceModes, SDLShownAreaTest, testing::Range(0, 2 * kModes),
                         [](const testing::TestParamInfo<int>& test) {
                           const int mode = test.param % kModes;
                           return std::string(mode == 0   ? "Hardware"
                                              : mode == 1 ? "Software"
                                                          : "SoftwareAlpha") +
                                  (test.param >= kModes ? "On32BitDisplay" : "");
                         });

}  // namespace
