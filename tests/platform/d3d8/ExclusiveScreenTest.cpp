// A full-screen device and the screen: the video mode it asks of SDL, the adapter's mode while it
// holds the screen, and the screen given back when it goes or when the desktop takes the screen.
#include <SDL.h>

#include "D3D8Fixture.h"

namespace d3d8test {
namespace {

// The game's window as the window stand-in makes it: SDL's video mode of 800 x 600 on the desktop.
class ExclusiveScreen : public D3D8Test {
protected:
  void SetUp() override {
    D3D8Test::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    m_window = SDL_SetVideoMode(800, 600, 0, SDL_SWSURFACE);
    ASSERT_NE(m_window, nullptr);
    m_windowDepth = m_window->format->BitsPerPixel;
  }
  void TearDown() override {
    D3D8Test::TearDown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  HRESULT Create(bool windowed, IDirect3DDevice8** device, D3DFORMAT format = D3DFMT_R5G6B5) {
    D3DPRESENT_PARAMETERS parameters = TestPresentation(800, 600, format, windowed);
    return m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, FocusWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               &parameters, device);
  }
  // The device's focus window: the stand-in only asks whether there is one.
  plat::win::HWND FocusWindow() { return reinterpret_cast<plat::win::HWND>(&m_windowToken); }

  D3DDISPLAYMODE AdapterMode() {
    D3DDISPLAYMODE mode{};
    EXPECT_EQ(m_d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
    return mode;
  }
  // SDL shows the window's own mode again: on the desktop, its size and depth.
  void ExpectWindowMode() {
    const SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->flags & SDL_FULLSCREEN);
    EXPECT_EQ(screen->w, 800);
    EXPECT_EQ(screen->h, 600);
    EXPECT_EQ(screen->format->BitsPerPixel, m_windowDepth);
  }

  SDL_Surface* m_window = nullptr;
  int m_windowDepth = 0;
  int m_windowToken = 0;
};

// Full screen asks SDL for a full-screen mode of the back buffer's size and depth and reports it as
// the adapter's mode (the renderer line names it); windowed leaves the window's mode as it is. The
// device's release gives the window's mode back.
TEST_F(ExclusiveScreen, AFullScreenDeviceTakesTheScreenInItsModeAndGivesItBackOnRelease) {
  struct Case {
    bool windowed;
    D3DFORMAT format;
    int depth;  // of SDL's full-screen mode; 0: the window's mode is kept
  };
  const Case cases[] = {{false, D3DFMT_R5G6B5, 16}, {false, D3DFMT_X8R8G8B8, 32}, {true, D3DFMT_R5G6B5, 0}};
  m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(m_d3d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.windowed ? "windowed " : "full screen ") << c.format);
    SDL_Surface* before = SDL_GetVideoSurface();
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(Create(c.windowed, &device, c.format), D3D_OK);
    const SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    const D3DDISPLAYMODE mode = AdapterMode();
    if (c.windowed) {
      EXPECT_EQ(screen, before);
      EXPECT_FALSE(screen->flags & SDL_FULLSCREEN);
      EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);  // the desktop's
    } else {
      EXPECT_TRUE(screen->flags & SDL_FULLSCREEN);
      EXPECT_EQ(screen->w, 800);
      EXPECT_EQ(screen->h, 600);
      EXPECT_EQ(screen->format->BitsPerPixel, c.depth);
      if (c.format == D3DFMT_R5G6B5) {
        EXPECT_EQ(screen->format->Rmask, 0xF800u);
        EXPECT_EQ(screen->format->Gmask, 0x07E0u);
        EXPECT_EQ(screen->format->Bmask, 0x001Fu);
      }
      EXPECT_EQ(mode.Width, 800u);
      EXPECT_EQ(mode.Height, 600u);
      EXPECT_EQ(mode.Format, c.format);
      EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
      EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    EXPECT_EQ(device->Release(), 0u);
    ExpectWindowMode();
    EXPECT_EQ(AdapterMode().Format, D3DFMT_X8R8G8B8);
  }
}

// When the desktop takes the screen (the window's queue does so as the focus goes) the device is lost:
// nothing is presented and the adapter is back in the desktop's mode. The reset takes the screen again.
TEST_F(ExclusiveScreen, ALostScreenIsTakenAgainByTheReset) {
  m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(m_d3d, nullptr);
  ASSERT_EQ(Create(false, &m_device), D3D_OK);
  ASSERT_NE(SDL_SetVideoMode(800, 600, 0, SDL_SWSURFACE), nullptr);  // the desktop's turn
  const unsigned presents = GetAdapterCounters().presents;
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);  // the focus is back
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(GetAdapterCounters().presents, presents);
  EXPECT_EQ(AdapterMode().Format, D3DFMT_X8R8G8B8);

  D3DPRESENT_PARAMETERS parameters = TestPresentation(800, 600, D3DFMT_R5G6B5, false);
  ASSERT_EQ(m_device->Reset(&parameters), D3D_OK);
  EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
  EXPECT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, 16);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(AdapterMode().Format, D3DFMT_R5G6B5);
  EXPECT_EQ(m_device->Release(), 0u);
  m_device = nullptr;
  ExpectWindowMode();
}

// The screen has one holder: a second full-screen device is not made, and the screen stays as it was.
TEST_F(ExclusiveScreen, OnlyOneDeviceHoldsTheScreenAndOneNotMadeLeavesItAsItWas) {
  m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(m_d3d, nullptr);
  IDirect3DDevice8* second = nullptr;
  // A device that cannot be made asks SDL for nothing.
  D3DPRESENT_PARAMETERS huge = TestPresentation(0x80000000u, 600, D3DFMT_R5G6B5, false);
  EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, FocusWindow(), 0, &huge, &second),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(SDL_GetVideoSurface(), m_window);

  ASSERT_EQ(Create(false, &m_device), D3D_OK);
  const SDL_Surface* held = SDL_GetVideoSurface();
  EXPECT_EQ(Create(false, &second), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(second, nullptr);
  ASSERT_EQ(Create(true, &second), D3D_OK);  // a windowed one beside it takes nothing
  EXPECT_EQ(second->Release(), 0u);
  EXPECT_EQ(SDL_GetVideoSurface(), held);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
}

}  // namespace
}  // namespace d3d8test
