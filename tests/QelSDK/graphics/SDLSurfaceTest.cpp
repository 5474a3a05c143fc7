// SDL surfaces: formats, colour keys, locking, filled rectangles, the blit entry and the SDL conversions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "SDLTestSupport.h"
#include "graphics/display/SDLConversions.h"
#include "graphics/surfaces/SurfaceOps.h"

namespace {

using sdltest::PixelAt;
using sdltest::SdlOf;
using sdltest::SurfacePtr;

// Every test in this fixture starts with the device open in plain software mode.
class SDLSurfaceTest : public sdltest::SDLDeviceTest {
protected:
  void SetUp() override { ASSERT_EQ(Open(Qel::SDLDisplayDevice::kSurfaceModeSoftware), 0); }
};

TEST_F(SDLSurfaceTest, ColourKeyIsNoneUntilSetEvenInFormatsWithoutAlpha) {
  for (const Qel::PixelFormat& format :
       {Qel::kPixelFormatR5G6B5, Qel::kPixelFormatX8R8G8B8, Qel::kPixelFormatA8R8G8B8}) {
    SurfacePtr surface(device->CreateSurface(8, 8, format, 0));
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->HasColorKey()) << "zero would unpack to opaque black";
    // With no key set, the key reads back with alpha 0. A key that has been set reads back with
    // alpha 255, as checked below, so the two cases stay apart.
    EXPECT_EQ(surface->GetColorKey().Alpha(), 0);

    // Black with full alpha is accepted as a key, so HasColorKey cannot work by testing for a zero
    // pixel value.
    EXPECT_EQ(surface->SetColorKey(Qel::Color(0, 0, 0, 255)), 0);
    EXPECT_TRUE(surface->HasColorKey()) << "black set on purpose is a key";
    EXPECT_EQ(surface->SetColorKey(Qel::Color(255, 0, 255, 255)), 0);
    const Qel::Color key = surface->GetColorKey();
    EXPECT_EQ(key.Red(), 255);
    EXPECT_EQ(key.Green(), 0);
    EXPECT_EQ(key.Blue(), 255);
    EXPECT_EQ(key.Alpha(), 255);
  }
}

TEST_F(SDLSurfaceTest, EmptyWrapperRefusesEverything) {
  // The wrapper holds no SDL surface. The expectations below pin down what each call returns then:
  // size 0, no format, -1 from SetColorKey, null from Lock, 102 from DrawRectangle and 1 from
  // DrawLine.
  Qel::SDLSurface empty(nullptr);
  int pitch = 0;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), 0);
  EXPECT_EQ(empty.GetPixelFormat(), Qel::kPixelFormatNone);
  EXPECT_EQ(empty.SetColorKey(Qel::Color(1, 2, 3, 4)), -1);
  EXPECT_FALSE(empty.HasColorKey());
  EXPECT_EQ(empty.Lock(pitch, Qel::DrawingSurface::kLockWrite), nullptr);
  const Qel::Color black(0, 0, 0, 255);
  EXPECT_EQ(empty.DrawRectangle(nullptr, 1, black, black), 102);
  EXPECT_EQ(empty.DrawLine(Qel::Point2(0, 0), Qel::Point2(1, 1), 1, black), 1);

  // Blits only reach the SDL-to-SDL operation once it is registered. With the empty wrapper as
  // either source or destination, BlitTo answers -1.
  Qel::SDLSurface::RegisterSurfaceOps();
  EXPECT_EQ(empty.BlitTo(device->GetBackBuffer(), Qel::Point2(0, 0)), -1);
  EXPECT_EQ(device->GetBackBuffer()->BlitTo(&empty, Qel::Point2(0, 0)), -1);
  const char* name = typeid(Qel::SDLSurface).name();
  // Called directly with the empty wrapper as its second argument and null everywhere else, the
  // registered operation answers 1 rather than the -1 that BlitTo gives.
  EXPECT_EQ(Qel::FindBlitOp(name, name)(nullptr, &empty, nullptr, nullptr), 1);
}

TEST_F(SDLSurfaceTest, LockedAreaStartsAtItsCorner) {
  Qel::DrawingSurface* screen = device->GetBackBuffer();
  int pitch = 0;
  uint8_t* whole = screen->Lock(pitch, Qel::DrawingSurface::kLockWrite);
  ASSERT_NE(whole, nullptr);
  // 800 pixels of 2 bytes each give a pitch of 1600.
  EXPECT_EQ(pitch, 1600);
  ASSERT_EQ(screen->Unlock(), 0);

  const Qel::Rect area(10, 2, 20, 12);
  // The area's corner is at column 10, row 2, so the pointer is offset by 2 * 1600 + 10 * 2 = 3220
  // bytes.
  EXPECT_EQ(screen->Lock(&area, pitch, Qel::DrawingSurface::kLockWrite), whole + 3220);
  screen->Unlock();
  const Qel::Rect corner(800, 600, 800, 600);
  // An empty area at the far corner is still accepted. Its pointer comes from the same sum, 600 *
  // 1600 + 800 * 2, which is just past the last pixel.
  EXPECT_EQ(screen->Lock(&corner, pitch, Qel::DrawingSurface::kLockWrite), whole + 600 * 1600 + 1600);
  screen->Unlock();

  // An area reaching outside the image would point outside its pixels.
  for (const Qel::Rect& outside : {Qel::Rect(-1, 0, 5, 5), Qel::Rect(0, -1, 5, 5), Qel::Rect(0, 0, 801, 5),
                                   Qel::Rect(0, 0, 5, 601), Qel::Rect(5, 5, 4, 6), Qel::Rect(5, 5, 6, 4)}) {
    // The areas above are, in order: left below 0, top below 0, right past 800, bottom past 600,
    // right before left, and bottom before top. Each one must fail without leaving the surface
    // locked.
    EXPECT_EQ(screen->Lock(&outside, pitch, Qel::DrawingSurface::kLockWrite), nullptr);
    EXPECT_FALSE(screen->IsLocked());
  }
}

TEST_F(SDLSurfaceTest, DrawRectangleFillsWithTheFillColour) {
  SurfacePtr surface(device->CreateSurface(16, 16, Qel::kPixelFormatR5G6B5, 0));
  ASSERT_NE(surface, nullptr);
  SDL_Surface* sdl = SdlOf(surface.get());
  const Qel::Color outline(0, 255, 0, 255);
  // With no area given, the whole 16 by 16 surface is filled white, and the outline colour is not
  // used.
  EXPECT_EQ(surface->DrawRectangle(nullptr, 3, outline, Qel::Color(255, 255, 255, 255)), 0);
  const Qel::Rect area(4, 4, 8, 6);
  EXPECT_EQ(surface->DrawRectangle(&area, 3, outline, Qel::Color(0, 0, 255, 255)), 0);
  EXPECT_EQ(PixelAt(sdl, 0, 0), 0xFFFFu);
  EXPECT_EQ(PixelAt(sdl, 4, 4), 0x001Fu);
  // The area runs from (4, 4) up to but not including (8, 6), so (7, 5) is blue and (8, 5) is not.
  EXPECT_EQ(PixelAt(sdl, 7, 5), 0x001Fu);
  EXPECT_EQ(PixelAt(sdl, 8, 5), 0xFFFFu);
  EXPECT_EQ(PixelAt(sdl, 3, 3), 0xFFFFu) << "no outline is drawn";
}

// Fills the image with bytes of a fixed pseudo-random sequence, through a write lock.
void FillNoise(Qel::DrawingSurface& surface, uint32_t seed) {
  // Uses a linear congruential step and keeps bits 16 to 23 of each state as the next byte. Only
  // the pixel bytes of each row are written, never the padding up to the pitch. Two surfaces
  // filled from the same seed start out byte-identical.
  int pitch = 0;
  uint8_t* bits = surface.Lock(pitch, Qel::DrawingSurface::kLockWrite);
  // An ASSERT inside this void helper returns only from the helper, so the calling test keeps
  // running.
  ASSERT_NE(bits, nullptr);
  const int rowBytes = surface.GetWidth() * surface.GetPixelFormat().GetBytesPerPixel();
  for (int y = 0; y < surface.GetHeight(); ++y) {
    for (int x = 0; x < rowBytes; ++x) {
      seed = seed * 1103515245u + 12345u;
      bits[y * pitch + x] = static_cast<uint8_t>(seed >> 16);
    }
  }
  surface.Unlock();
}

// A sprite-like image of 128 x 64: noise colours over keyed margins, a few keyed pixels within, and in 32
// bits every alpha from 0 to 255, each over a stretch of 32 pixels; the key's colour also comes with other
// alphas. Its runs are long enough for SDL's run-length blit to pay, unless scattered: then a fifth of the
// pixels, all over, have the key's colour.
SurfacePtr MakeSprite(Qel::DisplayDevice& device, const Qel::PixelFormat& format, bool keyed,
                      bool scattered) {
  constexpr int kWidth = 128;
  constexpr int kHeight = 64;
  SurfacePtr sprite(device.CreateSurface(kWidth, kHeight, format, 0));
  if (!sprite) return nullptr;
  // Noise goes in first; the loop below overwrites only the key pixels and, in 32 bits, the alpha
  // byte.
  FillNoise(*sprite, 99);
  SDL_Surface* sdl = SdlOf(sprite.get());
  SDL_LockSurface(sdl);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* pixel = static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch + x * sdl->format->BytesPerPixel;
      // Without scattering, the key covers 6-pixel margins on both sides, plus one pixel on every
      // row where y % 8 is 3, at x = 40 + y. With scattering, (x * 7 + y * 3) % 5 == 0 hits one
      // pixel in five.
      const bool key =
          scattered ? (x * 7 + y * 3) % 5 == 0 : x < 6 || x >= kWidth - 6 || (y % 8 == 3 && x == 40 + y);
      if (sdl->format->BytesPerPixel == 2) {
        if (key) *reinterpret_cast<uint16_t*>(pixel) = 0xF81F;
      } else {
        uint32_t& value = *reinterpret_cast<uint32_t*>(pixel);
        // The alpha is the pixel index divided by 32: 128 * 64 = 8192 pixels make 256 stretches,
        // one for each alpha value. For example, (31, 0) gets alpha 0, (32, 0) gets 1, and row 1
        // starts at index 128, so alpha 4.
        value = uint32_t(((y * kWidth + x) / 32) & 255) << 24 | (key ? 0xFF00FFu : value & 0xFFFFFFu);
        // In keyed sprites, key pixels at even x become opaque, so the key colour appears both
        // opaque and with its stretch's alpha.
        if (keyed && key && x % 2 == 0) value |= 0xFF000000u;
      }
    }
  }
  SDL_UnlockSurface(sdl);
  // The key is set after the pixels are written through SDL's own lock.
  if (keyed) sprite->SetColorKey(Qel::Color(255, 0, 255, 255));
  return sprite;
}

// SDL's run-length blits are used only where they draw exactly what its plain blits of the original
// surface draw: whole and cut-out sources, over every edge, onto destinations of one format or taking
// turns between two (a twin is encoded for one destination format only).
TEST(SDLSurfaceRuns, BlitsDrawWhatThePlainBlitOfTheOriginalDraws) {
  const Qel::PixelFormat rgb565 = Qel::kPixelFormatR5G6B5;
  const Qel::PixelFormat xrgb = Qel::kPixelFormatX8R8G8B8;
  const Qel::PixelFormat argb = Qel::kPixelFormatA8R8G8B8;
  struct Case {
    const char* name;
    int mode;
    Qel::PixelFormat source;
    bool keyed;
    bool scattered;
    std::vector<Qel::PixelFormat> destinations;
    bool twin;  // whether a twin serves the first destination format
  };
  const int alpha = Qel::SDLDisplayDevice::kSurfaceModeSoftwareAlpha;
  const int plain = Qel::SDLDisplayDevice::kSurfaceModeSoftware;
  const Case cases[] = {
      {"keyed 16-bit onto 16-bit", plain, rgb565, true, false, {rgb565}, true},
      {"keyed 16-bit onto 16 and 32 bits", alpha, rgb565, true, false, {rgb565, xrgb}, true},
      {"keyed 16-bit onto 32-bit", plain, rgb565, true, false, {xrgb, argb}, true},
      {"scattered keyed 16-bit onto 16-bit", plain, rgb565, true, true, {rgb565}, false},
      {"per-pixel alpha onto 16-bit", alpha, argb, false, false, {rgb565}, true},
      {"per-pixel alpha with a key, its keyed pixels of every other alpha, onto 16-bit",
       alpha,
       argb,
       true,
       false,
       {rgb565},
       false},
      {"per-pixel alpha onto 16 and 32 bits", alpha, argb, false, false, {rgb565, xrgb, argb}, true},
      {"per-pixel alpha onto 32 bits", alpha, argb, false, false, {xrgb}, false},
      {"keyed 32-bit without blending onto 32-bit", plain, argb, true, false, {argb}, true},
      {"keyed 32-bit without blending onto 16-bit", plain, argb, true, false, {rgb565}, true},
      {"scattered keyed 32-bit onto 16-bit, converted only", plain, argb, true, true, {rgb565}, true},
      {"unkeyed 16-bit onto 16-bit", plain, rgb565, false, false, {rgb565}, false},
      {"unkeyed 32-bit without blending onto 16 and 32 bits",
       plain,
       argb,
       false,
       false,
       {rgb565, argb},
       true},
      {"unkeyed 16-bit onto 32 bits", alpha, rgb565, false, false, {xrgb, argb}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_unique<Qel::SDLDisplayDevice>();
    int mode = c.mode;
    // Each case opens its own device in its own mode, and SDL is shut down at the end of the case,
    // so no state carries from one case to the next.
    ASSERT_EQ(device->Open(800, 600, Qel::PixelFormat(16), false, &mode), 0);
    Qel::SDLSurface::RegisterSurfaceOps();
    SurfacePtr sprite = MakeSprite(*device, c.source, c.keyed, c.scattered);
    ASSERT_NE(sprite, nullptr);
    std::vector<SurfacePtr> ours;
    std::vector<SurfacePtr> plainSdl;
    for (const Qel::PixelFormat& format : c.destinations) {
      ours.emplace_back(device->CreateSurface(100, 80, format, 0));
      // Each destination has a twin of the same format filled from the same seed. One receives our
      // blits, the other SDL's plain blits, so they must end up byte-identical.
      plainSdl.emplace_back(device->CreateSurface(100, 80, format, 0));
      ASSERT_NE(ours.back(), nullptr);
      ASSERT_NE(plainSdl.back(), nullptr);
      FillNoise(*ours.back(), 7);
      FillNoise(*plainSdl.back(), 7);
    }
    uint32_t seed = 5;
    // A second congruential sequence, taking bits from 8 upward, modulo the given range.
    auto next = [&seed](int range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < 40; ++i) {
      // The destinations take turns, so a twin encoded for one format is tested while blits to
      // another format come in between.
      const size_t d = static_cast<size_t>(i) % c.destinations.size();
      // x runs from -110 to 89 and y from -50 to 69, so the 128 by 64 sprite crosses every edge of
      // the 100 by 80 destinations.
      const Qel::Point2 at(next(200) - 110, next(120) - 50);
      const int left = next(40);
      const int top = next(40);
      // The cut is at least one pixel on each axis and stays inside the sprite. For example, left
      // 0 gives a right edge of 1 + next(128), which is at most 128.
      const Qel::Rect cut(left, top, left + 1 + next(128 - left), top + 1 + next(64 - top));
      // Every third blit uses the whole sprite instead of the cut.
      const Qel::Rect* area = i % 3 == 0 ? nullptr : &cut;
      ASSERT_EQ(sprite->BlitTo(ours[d].get(), area, at), 0);
      SDL_Rect sdlArea{static_cast<Sint16>(cut.Left()), static_cast<Sint16>(cut.Top()),
                       static_cast<Uint16>(cut.Width()), static_cast<Uint16>(cut.Height())};
      SDL_Rect sdlAt{static_cast<Sint16>(at.X()), static_cast<Sint16>(at.Y()), 0, 0};
      ASSERT_EQ(
          SDL_BlitSurface(SdlOf(sprite.get()), area ? &sdlArea : nullptr, SdlOf(plainSdl[d].get()), &sdlAt),
          0);
    }
    for (size_t d = 0; d < c.destinations.size(); ++d) {
      EXPECT_EQ(sdltest::Snapshot(SdlOf(ours[d].get())), sdltest::Snapshot(SdlOf(plainSdl[d].get())))
          << "destination " << d;
    }
    auto* sdlSprite = static_cast<Qel::SDLSurface*>(sprite.get());
    // The first destination decides which SDL surface the sprite blits from. Any surface other
    // than the sprite's own is a twin.
    SDL_Surface* used = sdlSprite->BlitSourceFor(*SdlOf(ours[0].get()));
    EXPECT_EQ(used != sdlSprite->GetSDLSurface(), c.twin);
    if (c.twin) {
      // A twin is expected to carry run-length encoding when the sprite is keyed, or when it has
      // per-pixel alpha in alpha mode, but not when its key pixels are scattered.
      const bool encodable = c.keyed || (c.source == argb && c.mode == alpha);
      EXPECT_EQ((used->flags & SDL_RLEACCEL) != 0, encodable && !c.scattered)
          << "encoded where its runs are long";
    }
    // The sprite and destinations are released, and the operations unregistered, before the device
    // and SDL are shut down.
    sprite.reset();
    ours.clear();
    plainSdl.clear();
    Qel::SDLSurface::UnregisterSurfaceOps();
    device.reset();
    SDL_Quit();
  }
}

// SDL's per-pixel alpha blit ignores a colour key: the pixels of the key's colour are blended like the
// rest. Such an image blits from an encoded twin that draws them too, and not from SDL's own conversion
// of it, which would clear them.
TEST_F(SDLSurfaceTest, AKeyedImageWithAlphaBlendsAsOneWithoutAKey) {
  // The fixture's software-mode device is dropped and SDL shut down, so that the device can be
  // opened again with alpha blending.
  device.reset();
  SDL_Quit();
  device = std::make_unique<Qel::SDLDisplayDevice>();
  ASSERT_EQ(Open(Qel::SDLDisplayDevice::kSurfaceModeSoftwareAlpha), 0);
  Qel::SDLSurface::RegisterSurfaceOps();
  constexpr int kWidth = 320;
  constexpr int kHeight = 16;
  SurfacePtr sprite(device->CreateSurface(kWidth, kHeight, Qel::kPixelFormatA8R8G8B8, 0));
  ASSERT_NE(sprite, nullptr);
  FillNoise(*sprite, 3);
  SDL_Surface* sdl = SdlOf(sprite.get());
  SDL_LockSurface(sdl);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch);
    // Opaque key colour, then clear, half-clear and opaque noise, each in one run a row.
    for (int x = 0; x < kWidth; ++x) {
      // For example, x = 50 is opaque magenta, x = 100 is noise at alpha 0, x = 150 is noise at
      // alpha 0x80, and x = 250 is opaque noise.
      const uint32_t alpha = x < 80 ? 0xFF : x < 120 ? 0 : x < 200 ? 0x80 : 0xFF;
      row[x] = alpha << 24 | (x < 80 ? 0xFF00FFu : row[x] & 0xFFFFFFu);
    }
  }
  SDL_UnlockSurface(sdl);
  ASSERT_EQ(sprite->SetColorKey(Qel::Color(255, 0, 255, 255)), 0);
  SurfacePtr ours(device->CreateSurface(400, 40, Qel::kPixelFormatR5G6B5, 0));
  SurfacePtr plain(device->CreateSurface(400, 40, Qel::kPixelFormatR5G6B5, 0));
  ASSERT_TRUE(ours && plain);
  FillNoise(*ours, 7);
  FillNoise(*plain, 7);
  // The second and third positions push the sprite off the left and top edges.
  for (const Qel::Point2& at : {Qel::Point2(5, 6), Qel::Point2(-10, 30), Qel::Point2(150, -3)}) {
    ASSERT_EQ(sprite->BlitTo(ours.get(), at), 0);
    SDL_Rect sdlAt{static_cast<Sint16>(at.X()), static_cast<Sint16>(at.Y()), 0, 0};
    ASSERT_EQ(SDL_BlitSurface(sdl, nullptr, SdlOf(plain.get()), &sdlAt), 0);
  }
  EXPECT_TRUE(sdltest::Snapshot(SdlOf(ours.get())) == sdltest::Snapshot(SdlOf(plain.get())));
  // The blit at (5, 6) puts sprite pixel (55, 4) at (60, 10). That pixel lies in the opaque
  // magenta run, so despite the key it lands as 565 magenta.
  EXPECT_EQ(PixelAt(SdlOf(ours.get()), 60, 10), 0xF81Fu) << "the key's colour is drawn";
  SDL_Surface* used = static_cast<Qel::SDLSurface*>(sprite.get())->BlitSourceFor(*SdlOf(ours.get()));
  // The sprite blits from a twin that is run-length encoded, not from its own surface.
  EXPECT_NE(used, sdl);
  EXPECT_TRUE(used->flags & SDL_RLEACCEL);
  sprite.reset();
  Qel::SDLSurface::UnregisterSurfaceOps();
}

// A surface changed after it was first blitted shows its new pixels from then on, and is blitted plain
// for good: it is one that changes. A read leaves the encoding, a new key makes a new one.
TEST_F(SDLSurfaceTest, SurfaceChangedAfterItsFirstBlitShowsItsNewPixels) {
  Qel::SDLSurface::RegisterSurfaceOps();
  const uint16_t red = 0xF800;
  const uint16_t green = 0x07E0;
  const uint16_t blue = 0x001F;
  const Qel::Color greenColour(0, 255, 0, 255);
  const Qel::Rect corner(0, 0, 1, 1);
  SurfacePtr greenDot(device->CreateSurface(1, 1, Qel::kPixelFormatR5G6B5, 0));
  ASSERT_NE(greenDot, nullptr);
  // A 1 by 1 green surface, used by the blitted-onto case as its source.
  greenDot->DrawRectangle(nullptr, 0, greenColour, greenColour);
  struct Case {
    const char* name;
    std::function<void(Qel::DrawingSurface&)> change;
    uint16_t cornerAfter;  // the pixel at (0, 0) as blitted afterwards
    uint16_t keyedAfter;   // the pixel at (1, 1), which holds the key colour
    bool encodedAfter;
  };
  const Case cases[] = {
      {"written through a lock",
       [&](Qel::DrawingSurface& s) {
         int pitch = 0;
         uint8_t* bits = s.Lock(pitch, Qel::DrawingSurface::kLockWrite);
         ASSERT_NE(bits, nullptr);
         *reinterpret_cast<uint16_t*>(bits) = green;
         s.Unlock();
       },
       green, blue, false},
      {"filled", [&](Qel::DrawingSurface& s) { s.DrawRectangle(&corner, 0, greenColour, greenColour); },
       green, blue, false},
      {"blitted onto", [&](Qel::DrawingSurface& s) { ASSERT_EQ(greenDot->BlitTo(&s, Qel::Point2(0, 0)), 0); },
       green, blue, false},
      {"read through a lock",
       [&](Qel::DrawingSurface& s) {
         int pitch = 0;
         ASSERT_NE(s.Lock(pitch, Qel::DrawingSurface::kLockRead), nullptr);
         s.Unlock();
       },
       red, blue, true},
      {"keyed on red", [&](Qel::DrawingSurface& s) { s.SetColorKey(Qel::Color(255, 0, 0, 255)); }, blue,
       0xF81F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wide enough for its runs to be worth encoding.
    SurfacePtr sprite(device->CreateSurface(128, 4, Qel::kPixelFormatR5G6B5, 0));
    ASSERT_NE(sprite, nullptr);
    // The sprite is red everywhere except a magenta pixel at (1, 1), which the key makes
    // transparent.
    sprite->DrawRectangle(nullptr, 0, Qel::Color(255, 0, 0, 255), Qel::Color(255, 0, 0, 255));
    const Qel::Rect keyed(1, 1, 2, 2);
    sprite->DrawRectangle(&keyed, 0, Qel::Color(255, 0, 255, 255), Qel::Color(255, 0, 255, 255));
    sprite->SetColorKey(Qel::Color(255, 0, 255, 255));
    auto* sdlSprite = static_cast<Qel::SDLSurface*>(sprite.get());
    SurfacePtr target(device->CreateSurface(4, 4, Qel::kPixelFormatR5G6B5, 0));
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(sprite->BlitTo(target.get(), Qel::Point2(0, 0)), 0);
    // The first blit leaves an encoded twin in use.
    ASSERT_NE(sdlSprite->BlitSourceFor(*SdlOf(target.get())), SdlOf(sprite.get())) << "encoded at first";

    c.change(*sprite);
    // The target is refilled with blue, so a transparent pixel shows as blue.
    target->DrawRectangle(nullptr, 0, Qel::Color(0, 0, 255, 255), Qel::Color(0, 0, 255, 255));
    ASSERT_EQ(sprite->BlitTo(target.get(), Qel::Point2(0, 0)), 0);
    EXPECT_EQ(PixelAt(SdlOf(target.get()), 0, 0), c.cornerAfter);
    EXPECT_EQ(PixelAt(SdlOf(target.get()), 1, 1), c.keyedAfter);
    // Pixel (2, 2) was never changed by the cases that turn (0, 0) green, so it stays red. When
    // the key becomes red, every red pixel turns transparent and blue shows through.
    EXPECT_EQ(PixelAt(SdlOf(target.get()), 2, 2), c.cornerAfter == green ? red : c.cornerAfter);
    // Reading through a lock keeps the encoding, and a new key gets a new one. Writing, filling
    // and blitting onto the sprite make it blit plain from then on.
    EXPECT_EQ(sdlSprite->BlitSourceFor(*SdlOf(target.get())) != SdlOf(sprite.get()), c.encodedAfter);
  }
}

TEST(SDLConversions, RectanglesSaturateAtSixteenBits) {
  struct Case {
    Qel::Rect rect;
    int x, y, w, h;
  };
  for (const Case& c :
       {Case{Qel::Rect(1, 2, 11, 22), 1, 2, 10, 20}, Case{Qel::Rect(-5, -6, 5, 6), -5, -6, 10, 12},
        Case{Qel::Rect(10, 10, 5, 5), 10, 10, 0, 0},
        Case{Qel::Rect(70000, -70000, 70010, -69990), 32767, -32768, 10, 10},
        Case{Qel::Rect(0, 0, 100000, 1), 0, 0, 65535, 1}}) {
    // Rectangles are given as left, top, right and bottom, and come out as x, y, width and height.
    // For example, 70000 saturates to 32767, -70000 to -32768, a width of 100000 to 65535, and an
    // inverted rectangle to size 0.
    const SDL_Rect out = Qel::ToSdlRect(c.rect);
    EXPECT_EQ(out.x, c.x);
    EXPECT_EQ(out.y, c.y);
    EXPECT_EQ(out.w, c.w);
    EXPECT_EQ(out.h, c.h);
  }
}

TEST(SDLConversions, PixelFormatTakesDepthAndMasks) {
  SDL_Surface* surface = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  ASSERT_NE(surface, nullptr);
  // A 32-bit surface with masks for alpha, red, green and blue in that byte order maps to
  // A8R8G8B8.
  EXPECT_EQ(Qel::PixelFormatFromSDL(*surface->format), Qel::kPixelFormatA8R8G8B8);
  SDL_FreeSurface(surface);
}

}  // namespace
