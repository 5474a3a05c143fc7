// Textures made together in one block of storage: laid out in the order made, each still locked,
// written, read and released on its own, and the block kept until the last of them goes.
#include <algorithm>
#include <utility>
#include <vector>

#include "D3D8Fixture.h"
#include "platform/d3d8/Device.h"
#include "platform/d3d8/Image.h"
#include "platform/d3d8/SharedTextureStorage.h"

namespace d3d8test {
namespace {

class SharedTextureStorageTest : public D3D8Test {
protected:
  void SetUp() override {
    D3D8Test::SetUp();
    Open(16, 8, D3DFMT_R5G6B5, false);
  }

  struct Made {
    IDirect3DTexture8* texture = nullptr;
    const uint8_t* bits = nullptr;
    size_t bytes = 0;  // what it takes of a shared block
  };

  Made Make(UINT width, UINT height, D3DFORMAT format) {
    Made made;
    made.texture = MakeTexture(width, height, format);
    if (!made.texture) return made;
    D3DSURFACE_DESC desc;
    EXPECT_EQ(made.texture->GetLevelDesc(0, &desc), D3D_OK);
    made.bytes = Device::SharedStorageBytes(desc.Width, desc.Height, desc.Format);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(made.texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    made.bits = static_cast<const uint8_t*>(locked.pBits);
    EXPECT_EQ(made.texture->UnlockRect(0), D3D_OK);
    return made;
  }
};

TEST_F(SharedTextureStorageTest, TexturesMadeTogetherLieInOneBlockAndLiveApart) {
  // The edge tiles of an image cut into 128 x 128, as asked; an adapter that wants powers of two
  // makes them larger, and the block must hold them as made.
  const std::vector<std::pair<UINT, UINT>> sizes = {{128, 128}, {37, 128}, {128, 50}, {37, 50}};
  struct Case {
    const char* name;
    DWORD textureCaps;
    D3DFORMAT format;
  };
  const Case cases[] = {{"any size, 32 bits", D3DPTEXTURECAPS_ALPHA, D3DFMT_A8R8G8B8},
                        {"powers of two, 32 bits", D3DPTEXTURECAPS_POW2, D3DFMT_A8R8G8B8},
                        {"any size, 24 bits with padded rows", D3DPTEXTURECAPS_ALPHA, D3DFMT_R8G8B8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetAdapterProfile().caps.TextureCaps = c.textureCaps;
    const size_t heldBefore = GetAdapterCounters().bytesHeld;
    BeginSharedTextureStorage(m_device, sizes, c.format);
    std::vector<Made> made;
    for (const auto& [width, height] : sizes) made.push_back(Make(width, height, c.format));
    made.push_back(Make(16, 16, c.format));  // beyond the sizes announced
    EndSharedTextureStorage(m_device);
    made.push_back(Make(128, 128, c.format));  // after the group
    for (const Made& m : made) ASSERT_NE(m.texture, nullptr);

    // One block, in the order made; the others have storage of their own.
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
      EXPECT_EQ(made[i + 1].bits, made[i].bits + made[i].bytes) << i;
    const uint8_t* blockEnd = made[sizes.size() - 1].bits + made[sizes.size() - 1].bytes;
    for (size_t i = sizes.size(); i < made.size(); ++i) {
      EXPECT_TRUE(made[i].bits + made[i].bytes <= made[0].bits || made[i].bits >= blockEnd) << i;
    }

    // Each reads its own zeros, whatever its neighbour in the block was written with.
    std::vector<std::vector<uint32_t>> written;
    for (size_t i = 0; i < made.size(); ++i) {
      IDirect3DSurface8* level = Level(made[i].texture);
      const std::vector<uint32_t> fresh = ReadPixels(level);
      EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](uint32_t v) { return v == 0; })) << i;
      FillNoise(level, static_cast<uint32_t>(i + 1));
      written.push_back(ReadPixels(level));
      level->Release();
    }

    // Released in an order of their own, the rest keep their pixels: the block goes with the last.
    std::vector<bool> alive(made.size(), true);
    for (const size_t gone : {1u, 4u, 0u, 5u, 3u, 2u}) {
      EXPECT_EQ(made[gone].texture->Release(), 0u);
      alive[gone] = false;
      for (size_t i = 0; i < made.size(); ++i) {
        if (!alive[i]) continue;
        IDirect3DSurface8* level = Level(made[i].texture);
        EXPECT_EQ(ReadPixels(level), written[i]) << "texture " << i << " after " << gone << " went";
        level->Release();
      }
    }
    EXPECT_EQ(GetAdapterCounters().bytesHeld, heldBefore);
  }
}

// The adapter's memory still counts each texture: one that would exceed it is refused inside a group
// as outside, and the next takes the part of the block it left.
TEST_F(SharedTextureStorageTest, TheAdaptersMemoryCountsEachTextureOfAGroup) {
  const size_t one = Image::StorageBytes(64, 64, D3DFMT_A8R8G8B8);
  GetAdapterProfile().memoryBytes = GetAdapterCounters().bytesHeld + one + one / 2;
  BeginSharedTextureStorage(m_device, {{64, 64}, {64, 64}, {32, 32}}, D3DFMT_A8R8G8B8);
  const Made first = Make(64, 64, D3DFMT_A8R8G8B8);
  IDirect3DTexture8* refused = nullptr;
  EXPECT_EQ(D3DXCreateTexture(m_device, 64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(refused, nullptr);
  const Made small = Make(32, 32, D3DFMT_A8R8G8B8);
  EndSharedTextureStorage(m_device);
  ASSERT_NE(first.texture, nullptr);
  ASSERT_NE(small.texture, nullptr);
  EXPECT_EQ(small.bits, first.bits + first.bytes);
  EXPECT_EQ(first.texture->Release(), 0u);
  IDirect3DSurface8* level = Level(small.texture);
  FillNoise(level, 7);
  level->Release();
  EXPECT_EQ(small.texture->Release(), 0u);
}

}  // namespace
}  // namespace d3d8test
