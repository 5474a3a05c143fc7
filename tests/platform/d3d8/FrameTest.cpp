// Frames drawn again: the device holds a frame's draws and carries out only those that differ from the
// last frame's. Each sequence of frames is drawn on two devices, one of which is made to draw every
// frame whole, and their back buffers must agree after every frame; the screen shows only what changed.
#include <SDL.h>

#include <memory>
#include <string>

#include "D3D8Fixture.h"

namespace d3d8test {
namespace {

constexpr UINT kWidth = 40, kHeight = 24;

struct Step {
  enum Kind {
    kClear,      // the whole back buffer, in value
    kClearRect,  // the rectangle x, y, x + 6, y + 5, in value
    kDraw,       // texture at x, y
    kRefill,     // texture's pixels anew from value
    kOpaque,     // texture's pixels anew from value, every alpha full
    kKeyed,      // texture's pixels loaded with a keyed colour, so that some are marked transparent
    kReplace,    // texture released and made anew from value
    kScribble,   // the back buffer written through a lock
    kRead,       // the back buffer read by a load, or by a copy when x is 1
  } kind;
  int texture = 0;
  int x = 0;
  int y = 0;
  uint32_t value = 0;
};

Step Clear(uint32_t color) {
  return {Step::kClear, 0, 0, 0, color};
}
Step ClearRect(int x, int y, uint32_t color) {
  return {Step::kClearRect, 0, x, y, color};
}
Step Draw(int texture, int x, int y) {
  return {Step::kDraw, texture, x, y, 0};
}
Step Refill(int texture, uint32_t seed) {
  return {Step::kRefill, texture, 0, 0, seed};
}
Step Opaque(int texture, uint32_t seed) {
  return {Step::kOpaque, texture, 0, 0, seed};
}
Step Keyed(int texture) {
  return {Step::kKeyed, texture};
}
Step Replace(int texture, uint32_t seed) {
  return {Step::kReplace, texture, 0, 0, seed};
}
Step Scribble() {
  return {Step::kScribble};
}
Step Read(bool byCopy) {
  return {Step::kRead, 0, byCopy ? 1 : 0};
}

using Frame = std::vector<Step>;

// One device with four textures: without alpha, partly transparent, of another format, and with every
// alpha full (until refilled).
class Rig {
public:
  explicit Rig(D3DFORMAT backFormat) {
    m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters = TestPresentation(kWidth, kHeight, backFormat, true);
    EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                  &parameters, &m_device),
              D3D_OK);
    m_device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &m_backBuffer);
    D3DXCreateSprite(m_device, &m_sprite);
    for (int i = 0; i < 4; ++i) Make(i, 10 + static_cast<uint32_t>(i));
  }
  ~Rig() {
    for (IDirect3DTexture8* texture : m_textures) texture->Release();
    m_sprite->Release();
    m_backBuffer->Release();
    m_device->Release();
    m_d3d->Release();
  }

  void Run(const Step& step) {
    switch (step.kind) {
      case Step::kClear:
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, step.value, 1, 0), D3D_OK);
        break;
      case Step::kClearRect: {
        const D3DRECT rect{step.x, step.y, step.x + 6, step.y + 5};
        ASSERT_EQ(m_device->Clear(1, &rect, D3DCLEAR_TARGET, step.value, 1, 0), D3D_OK);
        break;
      }
      case Step::kDraw: {
        const D3DXVECTOR2 at{static_cast<float>(step.x), static_cast<float>(step.y)};
        ASSERT_EQ(m_sprite->Draw(m_textures[step.texture], nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF),
                  D3D_OK);
        break;
      }
      case Step::kRefill:
        Fill(step.texture, step.value);
        break;
      case Step::kOpaque:
        FillOpaque(step.texture, step.value);
        break;
      case Step::kKeyed:
        LoadKeyed(step.texture);
        break;
      case Step::kReplace:
        m_textures[step.texture]->Release();
        Make(step.texture, step.value);
        break;
      case Step::kScribble:
        FillNoise(m_backBuffer, 5);
        break;
      case Step::kRead:
        m_read = Pixels(step.x != 0);
        break;
    }
  }

  void Present() { ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK); }

  // A 32-pixel cursor whose one opaque white pixel is its hotspot, shown.
  void ShowCursor() {
    IDirect3DSurface8* cursor = nullptr;
    ASSERT_EQ(m_device->CreateImageSurface(32, 32, D3DFMT_A8R8G8B8, &cursor), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(cursor->LockRect(&locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 32; ++y)
      std::memset(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, 0, 32 * 4);
    const uint32_t white = 0xFFFFFFFF;
    std::memcpy(locked.pBits, &white, 4);
    cursor->UnlockRect();
    ASSERT_EQ(m_device->SetCursorProperties(0, 0, cursor), D3D_OK);
    cursor->Release();
    m_device->ShowCursor(TRUE);
  }

  // The back buffer read as a copy does, which leaves the frame comparable.
  std::vector<uint32_t> Pixels(bool byCopyRects = false) {
    D3DSURFACE_DESC desc;
    m_backBuffer->GetDesc(&desc);
    IDirect3DSurface8* copy = nullptr;
    EXPECT_EQ(m_device->CreateImageSurface(kWidth, kHeight, desc.Format, &copy), D3D_OK);
    if (byCopyRects) {
      EXPECT_EQ(m_device->CopyRects(m_backBuffer, nullptr, 0, copy, nullptr), D3D_OK);
    } else {
      EXPECT_EQ(D3DXLoadSurfaceFromSurface(copy, nullptr, nullptr, m_backBuffer, nullptr, nullptr,
                                           D3DX_FILTER_NONE, 0),
                D3D_OK);
    }
    std::vector<uint32_t> pixels = ReadPixels(copy);
    copy->Release();
    return pixels;
  }

  // A lock of the back buffer, which gives up the comparison of the frame it comes in.
  void ForfeitFrame() {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(m_backBuffer->LockRect(&locked, nullptr, 0), D3D_OK);
    m_backBuffer->UnlockRect();
  }

  const std::vector<uint32_t>& LastRead() const { return m_read; }

private:
  static constexpr D3DFORMAT kFormats[4] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4,
                                            D3DFMT_A8R8G8B8};
  static constexpr UINT kSide[2] = {13, 9};

  void Make(int i, uint32_t seed) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_device, kSide[0], kSide[1], 1, 0, kFormats[i], D3DPOOL_MANAGED, &texture),
              D3D_OK);
    m_textures[i] = texture;
    if (i == 3) {
      FillOpaque(i, seed);
    } else {
      Fill(i, seed);
    }
  }

  void FillOpaque(int i, uint32_t seed) {
    Fill(i, seed);
    IDirect3DSurface8* level = nullptr;
    m_textures[i]->GetSurfaceLevel(0, &level);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < kSide[1]; ++y) {
      auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
      for (UINT x = 0; x < kSide[0]; ++x) row[x * 4 + 3] = 0xFF;
    }
    level->UnlockRect();
    level->Release();
  }

  // Noise with every fifth pixel magenta, the key.
  void LoadKeyed(int i) {
    std::vector<uint32_t> pixels(kSide[0] * kSide[1]);
    Noise noise{99};
    for (size_t p = 0; p < pixels.size(); ++p)
      pixels[p] = p % 5 == 1 ? 0xFFFF00FF : noise.Next() | 0xFF000000;
    IDirect3DSurface8* level = nullptr;
    m_textures[i]->GetSurfaceLevel(0, &level);
    const RECT all{0, 0, static_cast<LONG>(kSide[0]), static_cast<LONG>(kSide[1])};
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(level, nullptr, nullptr, pixels.data(), D3DFMT_A8R8G8B8, kSide[0] * 4,
                                        nullptr, &all, D3DX_FILTER_NONE, 0xFFFF00FF),
              D3D_OK);
    level->Release();
  }

  void Fill(int i, uint32_t seed) {
    IDirect3DSurface8* level = nullptr;
    m_textures[i]->GetSurfaceLevel(0, &level);
    FillNoise(level, seed);
    level->Release();
  }

  IDirect3D8* m_d3d = nullptr;
  IDirect3DDevice8* m_device = nullptr;
  IDirect3DSurface8* m_backBuffer = nullptr;
  ID3DXSprite* m_sprite = nullptr;
  IDirect3DTexture8* m_textures[4] = {};
  std::vector<uint32_t> m_read;
};

struct Sequence {
  const char* name;
  std::vector<Frame> frames;
};

// Each sequence's frames after a first whole one: unchanged, changed in places, or changed in ways that
// only the pixels' own history tells.
std::vector<Sequence> Sequences() {
  const Frame still{Clear(0xFF203040), Draw(0, 2, 3), Draw(1, 10, 5), Draw(2, 30, 15)};
  std::vector<Sequence> all;
  all.push_back({"the same frame again", {still, still, still}});
  Sequence moving{"one draw moves", {}};
  for (int i = 0; i < 4; ++i)
    moving.frames.push_back({Clear(0xFF203040), Draw(0, 2, 3), Draw(1, 10 + i, 5), Draw(2, 30, 15)});
  all.push_back(moving);
  all.push_back({"two draws far apart move",
                 {still, {Clear(0xFF203040), Draw(0, 1, 3), Draw(1, 10, 5), Draw(2, 31, 16)}, still}});
  all.push_back({"draws come and go",
                 {still,
                  {Clear(0xFF203040), Draw(0, 2, 3), Draw(2, 30, 15)},
                  {Clear(0xFF203040), Draw(0, 2, 3), Draw(1, 10, 5), Draw(1, 12, 6), Draw(2, 30, 15)},
                  still}});
  all.push_back({"a draw leaves the back buffer",
                 {still, {Clear(0xFF203040), Draw(0, 2, 3), Draw(1, 38, 22), Draw(2, 30, 15)}, still}});
  all.push_back(
      {"another clear colour", {still, {Clear(0xFF102030), Draw(0, 2, 3), Draw(1, 10, 5), Draw(2, 30, 15)}}});
  Frame refilled = still;
  refilled.push_back(Refill(1, 77));
  all.push_back({"a texture refilled after its frame's draws", {still, refilled, still, still}});
  all.push_back({"a texture refilled between its draws",
                 {{Clear(0xFF203040), Draw(1, 0, 0), Refill(1, 31), Draw(1, 20, 10)},
                  {Clear(0xFF203040), Draw(1, 0, 0), Refill(1, 32), Draw(1, 20, 10)},
                  {Clear(0xFF203040), Draw(1, 0, 0), Refill(1, 32), Draw(1, 20, 10)}}});
  all.push_back({"a texture released after its draw",
                 {{Clear(0xFF203040), Draw(1, 4, 4), Replace(1, 40), Draw(0, 20, 10)},
                  {Clear(0xFF203040), Draw(1, 4, 4), Replace(1, 41), Draw(0, 20, 10)},
                  {Clear(0xFF203040), Draw(1, 4, 4), Replace(1, 41), Draw(0, 20, 10)}}});
  // Without a clear first, each frame blends onto the last one.
  all.push_back(
      {"no clear first",
       {{Draw(1, 4, 4), Draw(2, 8, 6)}, {Draw(1, 4, 4), Draw(2, 8, 6)}, {Draw(1, 4, 4), Draw(2, 8, 6)}}});
  all.push_back(
      {"the back buffer written between frames", {still, {Scribble()}, still, {Scribble()}, still}});
  all.push_back(
      {"the back buffer written within a frame",
       {still, {Clear(0xFF203040), Draw(0, 2, 3), Scribble(), Draw(1, 10, 5), Draw(2, 30, 15)}, still}});
  all.push_back(
      {"a rectangle cleared",
       {still, {Clear(0xFF203040), Draw(0, 2, 3), ClearRect(8, 4, 0xFFFF0000), Draw(1, 10, 5)}, still}});
  for (const bool byCopy : {false, true}) {
    all.push_back(
        {byCopy ? "the back buffer copied within a frame" : "the back buffer loaded from within a frame",
         {still, {Clear(0xFF203040), Draw(0, 2, 3), Read(byCopy), Draw(1, 10, 5), Draw(2, 30, 15)}, still}});
  }
  // Opaque draws that tile the back buffer, over and under a transparent one, but for one tile: the
  // clear shows only there, and through draws that are not opaque, or no longer.
  const auto tiled = [](int texture, int shift, uint32_t color) {
    Frame frame{Clear(color), Draw(1, 5, 4)};
    for (int y = -9; y < static_cast<int>(kHeight); y += 9) {
      for (int x = -13; x < static_cast<int>(kWidth); x += 13) {
        if (x == 13 && y == 9) continue;
        frame.push_back(Draw(texture, x + shift, y + shift));
      }
    }
    frame.push_back(Draw(1, 20, 12));
    return frame;
  };
  for (const int texture : {0, 3}) {
    all.push_back({texture == 0 ? "tiles without alpha scroll" : "tiles of full alpha scroll",
                   {tiled(texture, 0, 0xFF203040), tiled(texture, 1, 0xFF203040),
                    tiled(texture, 2, 0xFF102030), tiled(texture, 2, 0xFF102030)}});
  }
  all.push_back({"opaque tiles turn transparent and back",
                 {tiled(3, 0, 0xFF203040),
                  tiled(3, 1, 0xFF203040),
                  {Refill(3, 5)},
                  tiled(3, 2, 0xFF203040),
                  {Opaque(3, 6)},
                  tiled(3, 3, 0xFF203040),
                  tiled(3, 4, 0xFF203040)}});
  all.push_back({"tiles keyed",
                 {tiled(0, 0, 0xFF203040), {Keyed(0)}, tiled(0, 1, 0xFF203040), tiled(0, 2, 0xFF203040)}});
  // More draws than a frame's record keeps: the rest are drawn as they come.
  Frame crowded{Clear(0xFF203040)};
  for (int i = 0; i < 5000; ++i) crowded.push_back(Draw(i % 3, i % 37 - 6, i % 23 - 4));
  all.push_back({"a crowded frame", {still, crowded, crowded, still}});
  return all;
}

class FrameTest : public testing::TestWithParam<D3DFORMAT> {
protected:
  void SetUp() override { ResetAdapterProfile(); }
  void TearDown() override { ResetAdapterProfile(); }
};

TEST_P(FrameTest, FramesDrawnAgainLeaveWhatFramesDrawnWholeLeave) {
  for (const Sequence& sequence : Sequences()) {
    SCOPED_TRACE(sequence.name);
    Rig compared(GetParam()), whole(GetParam());
    for (size_t f = 0; f < sequence.frames.size(); ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f);
      whole.ForfeitFrame();
      for (const Step& step : sequence.frames[f]) {
        ASSERT_NO_FATAL_FAILURE(compared.Run(step));
        ASSERT_NO_FATAL_FAILURE(whole.Run(step));
      }
      compared.Present();
      whole.Present();
      ASSERT_EQ(compared.Pixels(), whole.Pixels());
      ASSERT_EQ(compared.LastRead(), whole.LastRead());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BackBufferFormats, FrameTest, testing::Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5));

// What the screen shows is rewritten only where the frame changed.
TEST(FrameScreenTest, OnlyTheChangedPartReachesTheScreen) {
  ResetAdapterProfile();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  SDL_Surface* screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
  ASSERT_NE(screen, nullptr);
  {
    Rig rig(D3DFMT_X8R8G8B8);
    auto pixel = [&](int x, int y) {
      return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch + x * 4) &
             0xFFFFFFu;
    };
    auto mark = [&] {
      for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x)
          *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch + x * 4) =
              0x123456;
      }
    };
    const auto frame = [&](int x) {
      for (const Step& step : Frame{Clear(0xFF203040), Draw(0, x, 3)}) rig.Run(step);
      rig.Present();
    };
    frame(2);
    EXPECT_EQ(pixel(30, 20), 0x203040u);
    mark();
    frame(2);
    EXPECT_EQ(pixel(5, 5), 0x123456u) << "an unchanged frame was shown again";
    frame(4);
    EXPECT_NE(pixel(3, 5), 0x123456u) << "where the draw was";
    EXPECT_NE(pixel(16, 5), 0x123456u) << "where it is";
    EXPECT_EQ(pixel(30, 20), 0x123456u) << "far from both";

    // A cursor that moves over an unchanged frame: where it was and where it is are shown anew.
    rig.ShowCursor();
    SDL_WarpMouse(5, 5);
    SDL_PumpEvents();
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    if (mx != 5 || my != 5) GTEST_SKIP() << "this video driver does not move the pointer";
    frame(4);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
    mark();
    SDL_WarpMouse(20, 10);
    SDL_PumpEvents();
    frame(4);
    EXPECT_NE(pixel(5, 5), 0xFFFFFFu) << "the cursor where it was";
    EXPECT_EQ(pixel(6, 15), 0x203040u) << "where the cursor was";
    EXPECT_EQ(pixel(20, 10), 0xFFFFFFu) << "where it is";
    EXPECT_EQ(pixel(2, 2), 0x123456u) << "far from both";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace d3d8test
