// The shell's Direct3D path: the start-up on the software adapter, each of its checks failed with the
// fall-back to SDL, frames through a lost and reset device, and the loop on the game window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>

#include "framework/nodes/NodeManager.h"
#include "framework/shell/WinApp.h"
#include "graphics/display/D3DBackBuffer.h"
#include "graphics/display/D3DSurface.h"
#include "graphics/display/D3DTexture.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "graphics/surfaces/SurfaceOps.h"
#include "platform/d3d8/AdapterProfile.h"
#include "platform/win/kernel/Module.h"
#include "platform/win/kernel/Timer.h"
#include "platform/win/user/MessageQueue.h"
#include "support/LoggingNode.h"
#include "support/SdlEvents.h"
#include "support/SdlScreen.h"
#include "support/TempDir.h"

namespace {

namespace d3d = plat::d3d8;

// The fake clock stays at 5000 here, so the frames in these tests all see the same time.
uint32_t gNow = 5000;
uint32_t FakeTime() {
  return gNow;
}

class Direct3DApp : public testing::Test {
protected:
  // The adapter profile goes back to the software device's defaults before every case, since a
  // failed check changes it and the app outlives each test.
  void SetUp() override {
    d3d::ResetAdapterProfile();
    plat::win::SetTimeSourceForTesting(FakeTime);
    NodeManager::Instance().SetNodeFactoryForTesting(test::LoggingNode::Create);
    // Settings always writes graphics 3 with cpu and mem at 0; the extra lines come after, so a
    // later windowed line can change the screen mode.
    Settings("windowed = 1\n");
  }
  // A case that failed a check leaves the adapter as it found it: the next case in the same process
  // expects the default renderer.
  void TearDown() override {
    d3d::ResetAdapterProfile();
    // The real time source goes back so later suites in the process do not run on the frozen
    // clock.
    plat::win::SetTimeSourceForTesting(nullptr);
  }

  static void Settings(const std::string& extra) {
    test::WriteFile("Pilo.ini", "[settings]\ngraphics = 3\ncpu = 0\nmem = 0\n" + extra);
  }
  bool Start() { return m_app.Init(plat::win::GetModuleHandleA(nullptr), nullptr, "", 10); }
  std::string Renderer() const {
    std::string text;
    // The renderer text is compared whole, trailing newline included.
    m_app.GetRendererText(text);
    return text;
  }
  // A quit posted to the queue would end the game at the loop's next pass.
  static bool QuitPending() {
    // PM_NOREMOVE only looks at the queue, so the check leaves a posted quit in place for the
    // loop.
    plat::win::MSG msg;
    return plat::win::PeekMessageA(&msg, nullptr, 0, 0, plat::win::PM_NOREMOVE) &&
           msg.message == plat::win::WM_QUIT;
  }

  // GetWinApp hands back one app shared by every test in the process, which is why state left by
  // one case would reach the next.
  WinApp& m_app = GetWinApp();
};

TEST_F(Direct3DApp, AWindowedStartUpOpensTheDesktopsFormatOnTheSoftwareDevice) {
  ASSERT_TRUE(Start());
  ASSERT_NE(m_app.GetDirect3D(), nullptr);
  EXPECT_NE(m_app.GetWindow(), nullptr);
  EXPECT_EQ(Renderer(), "Renderer: DirectX 8 - X8R8G8B8\n");
  EXPECT_EQ(m_app.GetDisplayPixelFormat(), Qel::kPixelFormatX8R8G8B8);
  EXPECT_EQ(m_app.GetDisplay()->GetPixelFormat(), Qel::kPixelFormatX8R8G8B8);
  EXPECT_TRUE(m_app.IsAlphaCapable());
  EXPECT_FALSE(m_app.IsLowSpec());
  int32_t width = 0;
  int32_t height = 0;
  Qel::GetMaxSurfaceSize(width, height);
  EXPECT_EQ(width, 128);
  EXPECT_EQ(height, 128);
  // Blit and copy operations are found by the typeid names of their surface types: start-up
  // registers the Direct3D pairs and shut-down removes them again.
  const char* texture = typeid(Qel::D3DTexture).name();
  EXPECT_NE(Qel::FindBlitOp(texture, typeid(Qel::D3DBackBuffer).name()), nullptr);
  EXPECT_NE(Qel::FindCopyOp(typeid(Qel::D3DSurface).name(), texture), nullptr);
  // The first frame builds the node that start-up only requested.
  m_app.Frame();
  EXPECT_NE(NodeManager::Instance().GetCurrentNode(), nullptr);
  m_app.Shutdown();
  EXPECT_EQ(m_app.GetDirect3D(), nullptr);
  EXPECT_EQ(Qel::FindBlitOp(texture, typeid(Qel::D3DBackBuffer).name()), nullptr);
}

// Each parameter is the graphics, cpu and mem lines written after "windowed = 1".
class GraphicsLevel : public Direct3DApp, public testing::WithParamInterface<const char*> {};

// Both levels that try Direct3D take it, since the software device passes every check; the speed
// settings still make it low-spec.
TEST_P(GraphicsLevel, TakesDirect3DFirst) {
  test::WriteFile("Pilo.ini", std::string("[settings]\nwindowed = 1\n") + GetParam());
  ASSERT_TRUE(Start());
  EXPECT_EQ(Renderer(), "Renderer: DirectX 8 - X8R8G8B8\n");
  EXPECT_TRUE(m_app.IsAlphaCapable());
  // Only the case with cpu = 500 expects the low-spec flag.
  EXPECT_EQ(m_app.IsLowSpec(), std::string(GetParam()).find("cpu = 500") != std::string::npos);
  m_app.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Settings, GraphicsLevel,
                         testing::Values("graphics = 2\ncpu = 0\nmem = 0\n",
                                         "graphics = 3\ncpu = 0\nmem = 0\n",
                                         "graphics = 3\ncpu = 500\nmem = 0\n"));

// What Direct3D does without "windowed": the screen in an 800 x 600 sixteen-bit mode, which the
// renderer line names; losing the focus gives the screen to the desktop and stops the frames, coming
// back resets the device into the full-screen mode, and the end of the game gives the screen back.
TEST_F(Direct3DApp, AFullScreenStartUpTakesTheScreenInSixteenBitsAndGivesItBackWhenItLosesIt) {
  Settings("windowed = 0\n");
  ASSERT_TRUE(Start());
  ASSERT_NE(m_app.GetDirect3D(), nullptr);
  EXPECT_EQ(m_app.GetDisplay()->GetPixelFormat(), Qel::kPixelFormatR5G6B5);
  EXPECT_EQ(Renderer(), "Renderer: DirectX 8 - R5G6B5\n");
  EXPECT_EQ(m_app.GetDisplayPixelFormat(), Qel::kPixelFormatR5G6B5);
  // The screen counts as full screen only in exactly 800 x 600 at 16 bits with the full-screen
  // flag set.
  const auto fullScreen = [] {
    test::ScreenMode mode;
    return test::CurrentScreenMode(mode) && mode == test::ScreenMode{800, 600, 16, true};
  };
  EXPECT_TRUE(fullScreen());
  m_app.Frame();
  // The counters are read after the first frame, so the later comparisons count only what the
  // return of the focus causes.
  const unsigned presents = d3d::GetAdapterCounters().presents;
  const unsigned resets = d3d::GetAdapterCounters().resets;

  // Draining the queue with PM_REMOVE hands the focus messages to the window procedure, which
  // changes IsActive.
  const auto dispatch = [] {
    plat::win::MSG msg;
    while (plat::win::PeekMessageA(&msg, nullptr, 0, 0, plat::win::PM_REMOVE))
      plat::win::DispatchMessageA(&msg);
  };
  test::PushEvent(test::FocusEvent(false));
  dispatch();
  EXPECT_FALSE(m_app.IsActive());
  test::ScreenMode desktop;
  EXPECT_TRUE(test::CurrentScreenMode(desktop) && !desktop.fullScreen);
  test::PushEvent(test::FocusEvent(true));
  dispatch();
  ASSERT_TRUE(m_app.IsActive());
  // The first frame after the focus comes back resets the device once and presents once.
  m_app.Frame();
  EXPECT_EQ(d3d::GetAdapterCounters().resets, resets + 1);
  EXPECT_EQ(d3d::GetAdapterCounters().presents, presents + 1);
  EXPECT_TRUE(fullScreen());

  m_app.Shutdown();
  test::ScreenMode last;
  // After shut-down there may be no screen mode to read at all; if there is one, it must not be
  // full screen.
  EXPECT_TRUE(!test::CurrentScreenMode(last) || !last.fullScreen);
}

TEST_F(Direct3DApp, ALostDeviceSkipsFramesAndAResetDrawsAgain) {
  ASSERT_TRUE(Start());
  m_app.Frame();
  const unsigned presents = d3d::GetAdapterCounters().presents;
  // While the device is lost, frames present nothing; once it is ready for a reset, one frame
  // resets it and presents again.
  d3d::MakeDeviceLost();
  m_app.Frame();
  m_app.Frame();
  EXPECT_EQ(d3d::GetAdapterCounters().presents, presents);
  d3d::MakeDeviceReadyForReset();
  const unsigned resets = d3d::GetAdapterCounters().resets;
  m_app.Frame();
  EXPECT_EQ(d3d::GetAdapterCounters().resets, resets + 1);
  EXPECT_EQ(d3d::GetAdapterCounters().presents, presents + 1);
  m_app.Shutdown();
}

TEST_F(Direct3DApp, TheLoopTakesSDLsInputThroughTheWindowAndItsCloseBoxEndsTheGame) {
  ASSERT_TRUE(Start());
  // The SDL quit event acts as the window's close box: Run returns once the window is gone.
  test::PushEvent(test::QuitEvent());
  m_app.Run();  // returns: the close box destroyed the window, which posts the quit
  EXPECT_FALSE(plat::win::IsWindow(m_app.GetWindow()));
  m_app.Shutdown();
}

// A check case: its name becomes the test's suffix, fail breaks one field of the adapter profile,
// and trace is the line start-up must write.
struct CheckCase {
  const char* name;
  std::function<void(d3d::AdapterProfile&)> fail;
  const char* trace;
};

class FailedCheck : public Direct3DApp, public testing::WithParamInterface<CheckCase> {};

TEST_P(FailedCheck, IsTracedAndTheGameRunsOnSDL) {
  // The trace goes to stderr only with PILO_TRACE set; the profile is broken before Start, which
  // reads it during start-up.
  setenv("PILO_TRACE", "1", 1);
  GetParam().fail(d3d::GetAdapterProfile());
  testing::internal::CaptureStderr();
  const bool started = Start();
  const std::string trace = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started);
  // The trace line is looked for with a leading tab and its newline, so a longer message does not
  // match.
  EXPECT_NE(trace.find(std::string("\t") + GetParam().trace + "\n"), std::string::npos) << trace;
  EXPECT_EQ(m_app.GetDirect3D(), nullptr);
  // rfind at position 0 tests that the renderer text begins with the SDL line; the pixel format
  // after it is not fixed.
  EXPECT_EQ(Renderer().rfind("Renderer: SDL 1.2.4 [no alpha] - ", 0), 0u) << Renderer();
  // Falling back to SDL makes the app low-spec even with cpu and mem at 0.
  EXPECT_TRUE(m_app.IsLowSpec());
  m_app.Frame();
  EXPECT_NE(NodeManager::Instance().GetCurrentNode(), nullptr);
  EXPECT_FALSE(QuitPending()) << "the failed attempt's window must not end the game";
  EXPECT_FALSE(m_app.IsQuitRequested());
  m_app.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, FailedCheck,
    testing::Values(
        CheckCase{"Unavailable", [](d3d::AdapterProfile& p) { p.unavailable = true; }, "D3D8 unavailable."},
        CheckCase{"TextureFormat",
                  [](d3d::AdapterProfile& p) { p.unsupportedFormats = {d3d::D3DFMT_A4R4G4B4}; },
                  "Device does not support texture format."},
        CheckCase{"NotHardware", [](d3d::AdapterProfile& p) { p.caps.DeviceType = d3d::D3DDEVTYPE_REF; },
                  "DX Error: Not a hardware device"},
        CheckCase{"NoGamma", [](d3d::AdapterProfile& p) { p.caps.Caps2 = 0; },
                  "DX Error: Full screen gamma not supported"},
        CheckCase{"No2D", [](d3d::AdapterProfile& p) { p.caps.Caps2 |= d3d::D3DCAPS2_NO2DDURING3DSCENE; },
                  "DX Error: No 2D during 3D scene"},
        CheckCase{"NoAlpha", [](d3d::AdapterProfile& p) { p.caps.TextureCaps = 0; },
                  "DX Error: Textures don't support alpha"},
        CheckCase{"SquareOnly",
                  [](d3d::AdapterProfile& p) { p.caps.TextureCaps |= d3d::D3DPTEXTURECAPS_SQUAREONLY; },
                  "DX Error: Textures must be square"},
        CheckCase{"NarrowTextures", [](d3d::AdapterProfile& p) { p.caps.MaxTextureWidth = 512; },
                  "DX Error: Textures have maximum width"},
        CheckCase{"ShortTextures", [](d3d::AdapterProfile& p) { p.caps.MaxTextureHeight = 512; },
                  "DX Error: Textures have maximum height"},
        // These fail after the window exists: it goes, and the game goes on without it.
        CheckCase{"NoDevice", [](d3d::AdapterProfile& p) { p.createDeviceResult = d3d::D3DERR_NOTAVAILABLE; },
                  "DX Error: Could not create device."},
        CheckCase{"NoBackBuffer", [](d3d::AdapterProfile& p) { p.createSpriteResult = d3d::E_OUTOFMEMORY; },
                  "DX Error: Could not create device."}),
    [](const testing::TestParamInfo<CheckCase>& test) { return std::string(test.param.name); });

}  // namespace
