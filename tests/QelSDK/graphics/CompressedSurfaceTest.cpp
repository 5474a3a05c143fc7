// Compressed surfaces: what answers without inflating, what inflates and how often, and what the
// inner surface becomes.
#include <cstdint>
#include <memory>
#include <vector>

#include "ImageTestSupport.h"
#include "graphics/surfaces/CompressedSurface.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "graphics/surfaces/MultiSurface.h"
#include "support/ImageRecords.h"

namespace memtest {
namespace {

// Fixture that builds compressed images on the devices its ImageTest base supplies (blending and
// display). Each Compressed call replaces pixels with the new image's gradient, so a test compares
// against the surface it built last.
class CompressedSurfaceTest : public ImageTest {
protected:
  // An A8R8G8B8 image with rows of pitch bytes, kept compressed.
  std::unique_ptr<Qel::CompressedSurface> Compressed(Qel::DisplayDevice& device, int width, int height,
                                                     int pitch, const Qel::Color& key = Qel::Color()) {
    // Kept in the member so a test can check inflated pixels against the originals, indexed y *
    // width + x with no pitch padding.
    pixels = Gradient(width, height);
    // Rows are laid out pitch bytes apart before compressing, so a pitch wider than width * 4 puts
    // padding into the stream: 5 pixels in rows of 24 bytes leave 4 padding bytes per row.
    const std::vector<uint8_t> zlib = test::Compress(test::PackPixels32(pixels, width, height, pitch));
    // The surface takes the compressed bytes by unique_ptr, so they are copied into an owned array
    // of exactly that size.
    auto bytes = std::make_unique<uint8_t[]>(zlib.size());
    std::copy(zlib.begin(), zlib.end(), bytes.get());
    // The kind passed here is the kind the device is later asked for when the surface inflates.
    return std::make_unique<Qel::CompressedSurface>(
        &device, std::move(bytes), static_cast<uint32_t>(zlib.size()), width, height, pitch,
        Qel::kPixelFormatA8R8G8B8, Qel::DisplayDevice::kSurfaceDefault, key);
  }

  std::vector<uint32_t> pixels;
};

TEST_F(CompressedSurfaceTest, SizesFormatAndKeyAnswerWithoutInflating) {
  const auto surface = Compressed(blending, 7, 3, 40);
  EXPECT_EQ(surface->GetWidth(), 7);
  EXPECT_EQ(surface->GetHeight(), 3);
  // Storage sizes stay 0 until inflation; after it they report the inner surface's, as the next
  // test shows with 5 x 4.
  EXPECT_EQ(surface->GetStorageWidth(), 0);
  EXPECT_EQ(surface->GetStorageHeight(), 0);
  EXPECT_EQ(surface->GetPixelFormat(), Qel::kPixelFormatA8R8G8B8);
  EXPECT_FALSE(surface->HasColorKey());
  const Qel::Color key(1, 2, 3, 255);
  EXPECT_EQ(surface->SetColorKey(key), 0);
  EXPECT_FALSE(surface->GetColorKey() != key);
  // Unlocking a surface that was never locked must not inflate it either.
  surface->UnlockBits();
  EXPECT_FALSE(surface->IsUncompressed());
  // An empty request list shows that none of the calls above made a device surface.
  EXPECT_TRUE(blending.requests.empty());

  // The key set while compressed is the inner surface's.
  ASSERT_NE(surface->EnsureUncompressed(), nullptr);
  EXPECT_FALSE(surface->EnsureUncompressed()->GetColorKey() != key);
  // The first device request is the inflation, made with the kind passed at construction.
  EXPECT_EQ(blending.requests[0].kind, Qel::DisplayDevice::kSurfaceDefault);
}

TEST_F(CompressedSurfaceTest, AnyPixelAccessInflatesOnceAndReachesTheInnerSurface) {
  const auto surface = Compressed(blending, 5, 4, 24);
  int pitch = 0;
  uint8_t* bits = surface->Lock(pitch, Qel::DrawingSurface::kLockRead);
  ASSERT_NE(bits, nullptr);
  // The pitch is the inner surface's 5 * 4 = 20, not the 24 of the compressed rows.
  EXPECT_EQ(pitch, 20);
  // Row 3, column 4 is byte 20 * 3 + 4 * 4 = 76, the low byte of pixels[19], so the row padding
  // was dropped on inflation.
  EXPECT_EQ(bits[20 * 3 + 4 * 4], static_cast<uint8_t>(pixels[3 * 5 + 4]));
  EXPECT_EQ(surface->Unlock(), 0);
  // Requests so far come from the single inflation; the calls after this must add none.
  const size_t asked = blending.requests.size();
  EXPECT_FALSE(surface->EnsureUncompressed()->IsLocked());
  EXPECT_EQ(surface->GetStorageWidth(), 5);
  EXPECT_EQ(surface->GetStorageHeight(), 4);

  // A null rectangle fills the whole inner surface, so (2, 2) takes the fill colour, packed as
  // 0xFF0000FF.
  EXPECT_EQ(surface->DrawRectangle(nullptr, 1, Qel::Color(), Qel::Color(0, 0, 0xFF, 0xFF)), 0);
  EXPECT_EQ(dynamic_cast<MemorySurface*>(surface->EnsureUncompressed())->PixelAt(2, 2), 0xFF0000FFu);
  EXPECT_EQ(surface->DrawLine(Qel::Point2(), Qel::Point2(1, 1), 1, Qel::Color()), 1);
  EXPECT_EQ(blending.requests.size(), asked);
}

TEST_F(CompressedSurfaceTest, BlittingOntoACompressedSurfaceInflatesIt) {
  const auto surface = Compressed(blending, 4, 4, 16);
  MemorySurface source(2, 2, Qel::kPixelFormatA8R8G8B8);
  source.SetPixel(1, 1, 0xFF123456);
  // Copies look no base of the source up against the destination's own class, so the copy entry onto
  // a compressed surface is never reached; blits are.
  EXPECT_EQ(source.CopyTo(surface.get(), Qel::Point2(0, 0)), 1);
  EXPECT_FALSE(surface->IsUncompressed());
  // The blit inflates the destination first; the source's (1, 1) then lands at (2 + 1, 2 + 1).
  EXPECT_EQ(source.BlitTo(surface.get(), Qel::Point2(2, 2)), 0);
  auto* inner = dynamic_cast<MemorySurface*>(surface->EnsureUncompressed());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->PixelAt(3, 3), 0xFF123456u);
  // Pixels outside the blitted area keep the inflated gradient.
  EXPECT_EQ(inner->PixelAt(0, 0), pixels[0]);
}

TEST_F(CompressedSurfaceTest, ADeviceThatMakesNoSurfaceLeavesTheSurfaceEmptyForGood) {
  blending.refuseAll = true;
  const auto surface = Compressed(blending, 4, 4, 16);
  // Once the device refuses, the surface still counts as uncompressed and keeps an empty inner
  // state.
  EXPECT_EQ(surface->CopyTo(blending.BackBuffer(), Qel::Point2(0, 0)), 1);
  EXPECT_TRUE(surface->IsUncompressed());
  const size_t asked = blending.requests.size();
  // A second draw asks the device for nothing further.
  EXPECT_EQ(surface->CopyTo(blending.BackBuffer(), Qel::Point2(0, 0)), 1);
  EXPECT_EQ(blending.requests.size(), asked);
  // Size and format now answer from the empty inner state, not from the 4 x 4 compressed image.
  EXPECT_EQ(surface->GetWidth(), 0);
  EXPECT_EQ(surface->GetPixelFormat(), Qel::kPixelFormatNone);
}

TEST_F(CompressedSurfaceTest, BeyondTheLargestSurfaceTheInnerSurfaceIsTiledBy128) {
  // The limit is process-wide state, so any surface this test inflates is tiled at 128.
  Qel::SetMaxSurfaceSize(128, 128);
  const auto surface = Compressed(display, 129, 129, 129 * 4);
  auto* tiled = dynamic_cast<Qel::MultiSurface*>(surface->EnsureUncompressed());
  ASSERT_NE(tiled, nullptr);
  // 129 = 128 + 1 in each direction gives 2 x 2 tiles, the last of them 1 x 1.
  EXPECT_EQ(tiled->GetTileCount(), 4u);
  EXPECT_EQ(tiled->GetTile(3)->GetWidth(), 1);
  // Converted to the 16-bit display first: the tiles' rows are 2 x 129 bytes apart.
  EXPECT_EQ(display.requests[0].pitch, 258);
  EXPECT_EQ(tiled->GetPixelFormat(), Qel::kPixelFormatR5G6B5);
  // The storage width is the whole image's, not a tile's.
  EXPECT_EQ(surface->GetStorageWidth(), 129);
  int pitch = 5;
  // A tiled inner surface has no single block of pixels to lock.
  EXPECT_EQ(surface->Lock(pitch, Qel::DrawingSurface::kLockRead), nullptr);
}

}  // namespace
}  // namespace memtest
