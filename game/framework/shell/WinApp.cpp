// The application shell: the window, the display choice, the message loop and the translation of
// keyboard and mouse messages into input events.
#include "framework/shell/WinApp.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "core/Box3.h"
#include "core/Color.h"
#include "core/Trace.h"
#include "framework/app/GameEvents.h"
#include "framework/app/InputEventInfo.h"
#include "framework/app/KeyTranslation.h"
#include "framework/app/StringTableReader.h"
#include "graphics/display/D3DDisplayDevice.h"
#include "graphics/display/D3DFormats.h"
#include "graphics/display/D3DSurface.h"
#include "graphics/display/D3DTexture.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/display/SDLSurface.h"
#include "graphics/surfaces/CompressedSurface.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "graphics/surfaces/MultiSurface.h"
#include "graphics/text/KeyboardCodePage.h"
#include "graphics/text/StaticText.h"
#include "graphics/text/Utf8.h"
#include "platform/bink/Bink.h"
#include "platform/d3d8/D3D8.h"
#include "platform/dsound/IDirectSound8.h"
#include "platform/win/kernel/CodePage.h"
#include "platform/win/user/Cursor.h"
#include "platform/win/user/DisplaySettings.h"
#include "platform/win/user/MessageBox.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/SystemParameters.h"
#include "sound/WinSoundManager.h"

using namespace plat::win;

namespace {

// The one application object: GetWinApp and GetApp both return it, and GameWindowProc forwards
// every message of the game's window class to it, so all state below lives in this single
// instance.
WinApp gApp;

// Registered by CreateGameWindow on each Direct3D attempt; a second registration under the same
// name fails, and the result is ignored there.
constexpr const char* kWindowClassName = "Pilo Tesk Window";

// The debug lines: a block across the screen above the caption bar.
constexpr int32_t kDebugTextWidth = 800;
// With a width of kDebugTextWidth, the block drawn by ShowDebugText at the left edge,
// kDebugTextTop pixels down.
constexpr int32_t kDebugTextHeight = 100;
constexpr int32_t kDebugTextTop = 500;

// Pairs a pixel format with the name that GetRendererText shows; CreateSDLDisplay compares the
// display's format against each entry.
struct NamedFormat {
  const Qel::PixelFormat* format;
  const char* name;
};

// Compared in this order: the first match names the display's format.
constexpr NamedFormat kSDLFormatNames[] = {
    {&Qel::kPixelFormatX1R5G5B5, "X1R5G5B5"}, {&Qel::kPixelFormatA1R5G5B5, "A1R5G5B5"},
    {&Qel::kPixelFormatR5G6B5, "R5G6B5"},     {&Qel::kPixelFormatA4R4G4B4, "A4R4G4B4"},
    {&Qel::kPixelFormatR8G8B8, "R8G8B8"},     {&Qel::kPixelFormatX8R8G8B8, "X8R8G8B8"},
    {&Qel::kPixelFormatA8R8G8B8, "A8R8G8B8"},
};

// The names of Direct3D formats 20 to 31, in code order.
constexpr const char* kD3DFormatNames[] = {"R8G8B8",   "A8R8G8B8", "X8R8G8B8", "R5G6B5",
                                           "X1R5G5B5", "A1R5G5B5", "A4R4G4B4", "R3G3B2",
                                           "A8",       "A8R3G3B2", "X4R4G4B4", "A2B10G10R10"};
constexpr uint32_t kFirstNamedD3DFormat = 20;

// Maps a Direct3D format code to its name, or "Unknown" outside the table. The lower bound is
// tested first, so the unsigned subtraction never wraps: code 23 gives index 3, "R5G6B5"; code 19
// fails the first test; code 32 gives index 12, past the 12 names, so "Unknown".
const char* D3DFormatName(uint32_t code) {
  if (code < kFirstNamedD3DFormat || code - kFirstNamedD3DFormat >= std::size(kD3DFormatNames))
    return "Unknown";
  return kD3DFormatNames[code - kFirstNamedD3DFormat];
}

// Key messages carry a repeat flag while a key is held; WindowProc drops those for key-down and
// character messages, so a held key posts one event.
bool IsRepeat(LPARAM lParam) {
  return (lParam & KF_REPEAT_BIT) != 0;
}

}  // namespace

WinApp& GetWinApp() {
  return gApp;
}

MainApp& GetApp() {
  return gApp;
}

// Set as the window procedure in CreateGameWindow; the system calls it outside any object, so it
// reaches the application through the global.
LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return gApp.WindowProc(window, message, wParam, lParam);
}

WinApp::WinApp() = default;
WinApp::~WinApp() = default;

// MainApp::Init opens the display through CreateDisplay and reads the settings, so the debug text,
// which needs both, can only be built afterwards. The screen saver is saved and switched off
// whether or not start-up succeeded, and m_screenSaverSaved lets RestoreSystemSettings put it back
// exactly once.
bool WinApp::Init(HINSTANCE instance, HINSTANCE /*previousInstance*/, const char* /*commandLine*/,
                  int /*showCommand*/) {
  m_instance = instance;
  const bool started = MainApp::Init();
  // Only a display that start-up completed can draw the debug lines.
  if (started && m_display && (GetOptions().ShowFrameRate() || GetOptions().ShowDebugInfo())) {
    // The text draws through the display, so Shutdown releases it before the display goes.
    m_debugText = std::make_unique<Qel::StaticText>(m_display.get(), kDebugTextWidth, kDebugTextHeight,
                                                    "courier", 10, 0, std::u16string());
    m_debugText->SetColor(Qel::Color(0, 255, 255, 255));
  }
  if (started) {
    // The game draws its own cursor.
    ShowSystemCursor(false);
    // SDL stops queuing mouse-motion events, so HandleSDLEvent sees only focus, keys, buttons and
    // quit.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  }
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &m_savedScreenSaverActive, 0);
  m_screenSaverSaved = true;
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE);
  return started;
}

// One pass takes a single thing, in priority order: a window message, then an SDL event (only
// without Direct3D), then a frame while running and active, and otherwise a blocking wait for the
// next window message. PeekMessageA only looks; GetMessageA then removes the message and returns
// zero for WM_QUIT, which ends the loop.
void WinApp::Run() {
  MSG msg;
  SDL_Event event;
  // Set before the first pass, so TimeToNextFrame has a pace to measure against from the start.
  StartFramePacing();
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&msg, nullptr, 0, 0)) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else if (!m_direct3D && SDL_PollEvent(&event)) {
      // On the Direct3D path the window's queue turns SDL's events into messages.
      HandleSDLEvent(event);
    } else if (IsRunning() && IsActive()) {
      // A frame that is not due yet is waited for, asleep; a message or event meanwhile ends the wait,
      // and is taken at the next pass before the frame.
      if (const uint32_t wait = GetFramePacer().TimeToNextFrame()) {
        // With no handles, this call only sleeps: at most wait milliseconds, or until any input
        // reaches the thread's queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
      } else {
        Frame();
      }
    } else {
      WaitMessage();
    }
    // A quit request from anywhere becomes WM_QUIT, which the next GetMessageA returns as zero to
    // end the loop; until then it is posted again on each pass.
    if (IsQuitRequested()) PostQuitMessage(0);
  }
}

// Order matters: the debug text before the display, the display (inside MainApp::Shutdown) before
// the Direct3D object it was opened with, and the system settings last.
void WinApp::Shutdown() {
  // Its surface belongs to the display, which goes with the application core.
  m_debugText.reset();
  MainApp::Shutdown();
  if (m_direct3D) m_direct3D->Release();
  m_direct3D = nullptr;
  // The movie library gives back the sound device it was handed at start-up.
  plat::bink::BinkSetSoundSystem(plat::bink::BinkOpenDirectSound, 0);
  RestoreSystemSettings();
}

// Brings the object back to the state before Init so another start can run: shuts down if running,
// destroys the window quietly and restores what Init changed.
void WinApp::ResetForTesting() {
  if (IsRunning()) Shutdown();
  if (m_window && IsWindow(m_window)) {
    // Not the end of the game: no quit message is left for the next start.
    m_discardingWindow = true;
    DestroyWindow(m_window);
  }
  // A start-up that failed took the screen saver too.
  RestoreSystemSettings();
  m_window = nullptr;
  m_instance = nullptr;
  m_discardingWindow = false;
  // The value assumed before Init reads the real one; it is only used when m_screenSaverSaved is
  // set.
  m_savedScreenSaverActive = TRUE;
  m_debugText.reset();
  m_displayFault.clear();
  MainApp::ResetForTesting();
}

// The flag keeps a second call from writing the saved value again. Changing display settings with
// no mode returns the screen to its registry mode, undoing any full-screen change; it runs on
// every call.
void WinApp::RestoreSystemSettings() {
  if (m_screenSaverSaved) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, static_cast<UINT>(m_savedScreenSaverActive), nullptr,
                          SPIF_SENDCHANGE);
    m_screenSaverSaved = false;
  }
  ChangeDisplaySettingsA(nullptr, 0);
}

// A CPU or memory figure of zero skips its test. For example, with Direct3D, cpu 450 and memory 0
// is low; cpu 0 and memory 256 is not.
bool WinApp::IsLowSpec() const {
  // Without Direct3D only an alpha-capable display is good enough.
  if (!m_direct3D && !IsAlphaCapable()) return true;
  const int32_t cpu = GetOptions().GetCpuMhz();
  const int32_t memory = GetOptions().GetMemoryMb();
  if (cpu != 0 && cpu < 530) return true;
  if (memory != 0 && memory < 128) return true;
  return false;
}

// The graphics level chooses the order of attempts; || stops at the first display that opens.
// Level 0 tries SDL without alpha only; 1 tries SDL with software alpha, then without; 2 tries
// Direct3D, then both SDL modes; any other value tries Direct3D, then SDL without alpha.
bool WinApp::CreateDisplay() {
  bool created = false;
  switch (GetOptions().GetGraphicsLevel()) {
    case 0:
      created = CreateSDLDisplay(false);
      break;
    case 1:
      created = CreateSDLDisplay(true) || CreateSDLDisplay(false);
      break;
    case 2:
      created = CreateDirect3DDisplay() || CreateSDLDisplay(true) || CreateSDLDisplay(false);
      break;
    default:
      created = CreateDirect3DDisplay() || CreateSDLDisplay(false);
      break;
  }
  return created;
}

// Every refusal throws its text, which is traced, and falls through to the shared clean-up below.
// Full screen asks for R5G6B5; a window takes the desktop's current format, and that format must
// accept A4R4G4B4 textures.
bool WinApp::CreateDirect3DDisplay() {
  namespace d3d = plat::d3d8;
  try {
    m_direct3D = d3d::Direct3DCreate8(d3d::D3D_SDK_VERSION);
    if (!m_direct3D) throw "D3D8 unavailable.";

    const bool windowed = GetOptions().IsWindowed();
    d3d::D3DFORMAT displayFormat = Qel::D3DFormatFromPixelFormat(Qel::kPixelFormatR5G6B5);
    if (windowed) {
      d3d::D3DDISPLAYMODE mode;
      // A mode that cannot be read leaves the format unknown, which the format check refuses.
      displayFormat = d3d::SUCCEEDED(m_direct3D->GetAdapterDisplayMode(d3d::D3DADAPTER_DEFAULT, &mode))
                          ? mode.Format
                          : d3d::D3DFMT_UNKNOWN;
    }
    if (d3d::FAILED(m_direct3D->CheckDeviceFormat(
            d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, displayFormat, 0, d3d::D3DRTYPE_TEXTURE,
            Qel::D3DFormatFromPixelFormat(Qel::kPixelFormatA4R4G4B4)))) {
      throw "Device does not support texture format.";
    }
    d3d::D3DCAPS8 caps;
    // Capabilities that cannot be read are none at all: the first check then refuses the adapter.
    if (d3d::FAILED(m_direct3D->GetDeviceCaps(d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, &caps))) {
      // Zeroed capabilities fail every test that needs a bit, and the device type of 0 fails the
      // first.
      caps = d3d::D3DCAPS8{};
      caps.DeviceType = 0;
    }
    if (caps.DeviceType != d3d::D3DDEVTYPE_HAL) throw "DX Error: Not a hardware device";
    if (!(caps.Caps2 & d3d::D3DCAPS2_FULLSCREENGAMMA)) throw "DX Error: Full screen gamma not supported";
    if (caps.Caps2 & d3d::D3DCAPS2_NO2DDURING3DSCENE) throw "DX Error: No 2D during 3D scene";
    if (!(caps.TextureCaps & d3d::D3DPTEXTURECAPS_ALPHA)) throw "DX Error: Textures don't support alpha";
    if (caps.TextureCaps & d3d::D3DPTEXTURECAPS_SQUAREONLY) throw "DX Error: Textures must be square";
    // Textures must be at least as wide and high as the screen.
    if (caps.MaxTextureWidth < kScreenWidth) throw "DX Error: Textures have maximum width";
    if (caps.MaxTextureHeight < kScreenHeight) throw "DX Error: Textures have maximum height";

    // The window is created only once the adapter passed every check, so an early refusal has no
    // window to remove.
    if (!CreateGameWindow()) throw "Could not create window.";

    Qel::D3DDeviceParameters parameters;
    parameters.direct3D = m_direct3D;
    parameters.focusWindow = m_window;
    parameters.deviceWindow = m_window;
    // Kept local until Open succeeds: on a throw the unique_ptr frees it and m_display stays null,
    // which triggers the clean-up.
    auto device = std::make_unique<Qel::D3DDisplayDevice>();
    if (device->Open(kScreenWidth, kScreenHeight, Qel::PixelFormatFromD3DFormat(displayFormat), !windowed,
                     &parameters) != 0) {
      throw "DX Error: Could not create device.";
    }
    m_display = std::move(device);

    Qel::SetMaxSurfaceSize(128, 128);
    d3d::D3DDISPLAYMODE mode;
    // Read after the device is open, so it is the mode now in force; a failed read gives format 0,
    // which D3DFormatName calls "Unknown".
    if (d3d::FAILED(m_direct3D->GetAdapterDisplayMode(d3d::D3DADAPTER_DEFAULT, &mode))) mode.Format = 0;
    m_displayPixelFormat = Qel::PixelFormatFromD3DFormat(mode.Format);
    m_rendererFormatName = D3DFormatName(mode.Format);
  } catch (const char* message) {
    Qel::Trace("\t%s\n", message);
  } catch (...) {
    Qel::Trace("\tUnknown error.\n");
  }
  // Reached after success and failure alike; only a missing display undoes the window and the
  // Direct3D object. DestroyWindow sends WM_DESTROY at once, so the flag is up while WindowProc
  // handles it and no quit is posted.
  if (!m_display) {
    if (m_window) {
      // The window of a failed attempt goes without ending the game: the next attempt follows.
      m_discardingWindow = true;
      DestroyWindow(m_window);
      m_discardingWindow = false;
      m_window = nullptr;
    }
    if (m_direct3D) m_direct3D->Release();
    m_direct3D = nullptr;
  }
  return m_display != nullptr;
}

// Windowed, a normal frame; full screen, a topmost popup that keeps a caption and system menu.
// AdjustWindowRectEx grows the rectangle so the client area, not the outer frame, is the screen
// size.
bool WinApp::CreateGameWindow() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.hInstance = m_instance;
  windowClass.hIcon = LoadIconA(m_instance, MAKEINTRESOURCEA(kProgramIconId));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClassName;
  RegisterClassA(&windowClass);  // already registered by an earlier attempt is fine

  RECT rect{0, 0, kScreenWidth, kScreenHeight};
  const bool windowed = GetOptions().IsWindowed();
  const DWORD style =
      windowed ? WS_OVERLAPPEDWINDOW | WS_VISIBLE : WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = windowed ? 0 : WS_EX_TOPMOST;
  if (AdjustWindowRectEx(&rect, style, FALSE, exStyle) != 1) return false;
  m_window =
      CreateWindowExA(exStyle, kWindowClassName, GetWindowCaption(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, m_instance, nullptr);
  return m_window != nullptr;
}

// Each failure stores SDL's error text and a success clears it, so after a chain of failed
// attempts m_displayFault holds the last one's reason.
bool WinApp::CreateSDLDisplay(bool alpha) {
  // Video starts here rather than inside the device, so that only a real display is taken.
  if (!StartSDLVideo()) {
    m_displayFault = SDL_GetError();
    Qel::Trace("ERROR: SDL display could not be opened: %s\n", m_displayFault.c_str());
    return false;
  }
  auto device = std::make_unique<Qel::SDLDisplayDevice>();
  const int surfaceMode =
      alpha ? Qel::SDLDisplayDevice::kSurfaceModeSoftwareAlpha : Qel::SDLDisplayDevice::kSurfaceModeHardware;
  const int result = device->Open(kScreenWidth, kScreenHeight, Qel::PixelFormat(16),
                                  !GetOptions().IsWindowed(), &surfaceMode);
  if (result != 0) {
    m_displayFault = SDL_GetError();
    Qel::Trace("ERROR: SDL display could not be opened: %s\n", m_displayFault.c_str());
    return false;
  }
  m_display = std::move(device);
  m_displayFault.clear();

  m_window = GetSDLWindow();
  // The caption stays in the code page for the game; SDL takes UTF-8.
  const std::string caption = CodePageToUtf8(CP_ACP, GetWindowCaption());
  SDL_WM_SetCaption(caption.c_str(), caption.c_str());
  if (HICON icon = LoadIconA(m_instance, MAKEINTRESOURCEA(kProgramIconId))) {
    // The system menu style is added so the window shows the icon sent below.
    SetWindowLongA(m_window, GWL_STYLE, GetWindowLongA(m_window, GWL_STYLE) | static_cast<LONG>(WS_SYSMENU));
    SendMessageA(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }

  // The real format SDL opened with, which may differ from the 16 bits asked for; when no table
  // entry equals it, the name stays "Unknown".
  const SDL_PixelFormat* video = SDL_GetVideoInfo()->vfmt;
  m_displayPixelFormat =
      Qel::PixelFormat(video->BitsPerPixel, video->Rmask, video->Gmask, video->Bmask, video->Amask);
  m_rendererFormatName = "Unknown";
  for (const NamedFormat& named : kSDLFormatNames) {
    if (*named.format == m_displayPixelFormat) {
      m_rendererFormatName = named.name;
      break;
    }
  }
  return true;
}

// All kinds are registered on either path, and UnregisterSurfaceKinds removes the same five; it
// never fails.
bool WinApp::RegisterSurfaceKinds() {
  Qel::D3DSurface::RegisterSurfaceOps();
  Qel::D3DTexture::RegisterSurfaceOps();
  Qel::SDLSurface::RegisterSurfaceOps();
  Qel::MultiSurface::RegisterSurfaceOps();
  Qel::CompressedSurface::RegisterSurfaceOps();
  return true;
}

void WinApp::UnregisterSurfaceKinds() {
  Qel::D3DSurface::UnregisterSurfaceOps();
  Qel::D3DTexture::UnregisterSurfaceOps();
  Qel::SDLSurface::UnregisterSurfaceOps();
  Qel::MultiSurface::UnregisterSurfaceOps();
  Qel::CompressedSurface::UnregisterSurfaceOps();
}

void WinApp::ShowSystemCursor(bool show) {
  // Both are set, as either Windows or SDL may own the cursor of the window in use.
  ShowCursor(show ? TRUE : FALSE);
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// StringTableReader hands each line to StoreStringTableLine in file order; a non-empty failure
// text means the file was refused.
void WinApp::LoadStringTable(Qel::Stream& stream) {
  // The keyboard layout follows the language of the game's data, and the texts its code page.
  SelectKeyboardLayoutForLanguage(GetOptions().GetLanguage());
  const std::string failure = StringTableReader::Read(
      stream, Qel::GetKeyboardCodePage(), [this](const char* text) { StoreStringTableLine(text); });
  if (!failure.empty()) Qel::Trace("WARN: PiloStr.txt refused: %s; the texts stay empty.\n", failure.c_str());
}

bool WinApp::InitSound() {
  // Sound needs the window from CreateDisplay, so a failed display also means no sound.
  if (!m_window) return false;
  // The initialiser reports a failed device as 1, so start-up goes on without sound.
  Qel::WinSoundManager* sound = Qel::WinSoundManager::Instance();
  if (sound->Initialize(m_window) < 0) return false;
  // Movies play their sound through the same device.
  if (plat::dsound::IDirectSound8* device = sound->GetDirectSound())
    plat::bink::BinkSetSoundSystem(plat::bink::BinkOpenDirectSound, reinterpret_cast<uintptr_t>(device));
  return true;
}

// Appends rather than replaces: DrawDebugInfo builds its text on top of this line, and OpenDisplay
// traces it.
void WinApp::GetRendererText(std::string& text) const {
  if (m_direct3D) {
    text += "Renderer: DirectX 8 - ";
  } else {
    text += IsAlphaCapable() ? "Renderer: SDL 1.2.4 [alpha] - " : "Renderer: SDL 1.2.4 [no alpha] - ";
  }
  text += GetRendererFormatName();
  text += "\n";
}

// Called from DrawDebugInfo between BeginFrame and EndFrame; the 8-bit text is widened for
// StaticText and drawn onto the back buffer at the left edge, kDebugTextTop down.
void WinApp::ShowDebugText(const std::string& text) {
  if (!m_debugText || !m_display) return;
  Qel::DrawingSurface* backBuffer = m_display->GetBackBuffer();
  if (!backBuffer) return;
  m_debugText->SetText(Qel::Widen8BitText(text));
  Qel::Box3 source;
  m_debugText->ComputeLocalBounds(source);
  m_debugText->Render(*backBuffer, source, Qel::Point2(0, kDebugTextTop));
}

bool WinApp::ShowOwnedMessageBox(const char* caption, const char* text) {
  if (!m_window || !IsWindow(m_window)) return false;
  // The game's loop waits for the answer, and with it the refilling of streamed sounds: played on,
  // they would repeat what their buffers last held. The output stands, and every voice with it.
  const bool soundPlaying = SDL_GetAudioStatus() == SDL_AUDIO_PLAYING;
  // Only audio that was playing is paused, so only that is resumed afterwards.
  if (soundPlaying) SDL_PauseAudio(1);
  MessageBoxA(m_window, text, caption, MB_OK);
  if (soundPlaying) SDL_PauseAudio(0);
  return true;
}

// A handled key returns zero and skips the default procedure; focus changes, character messages
// and clicks still reach DefWindowProcA after being posted.
LRESULT WinApp::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // Set while a window is discarded between display attempts or in a reset, so only a real
      // close ends the game.
      if (!m_discardingWindow) PostQuitMessage(0);
      return 0;
    case WM_ACTIVATEAPP:
      OnActivate(LOWORD(wParam) != 0);
      break;
    case WM_KEYDOWN:
      if (!IsRepeat(lParam)) {
        // Zero means the key has no game code; such keys get default handling.
        if (const uint16_t code = TranslateVirtualKey(0, static_cast<unsigned>(wParam))) {
          PostKeyDownEvent(code);
          return 0;
        }
      }
      break;
    case WM_KEYUP:
      if (const uint16_t code = TranslateVirtualKey(0, static_cast<unsigned>(wParam))) {
        PostKeyUpEvent(code);
        return 0;
      }
      break;
    case WM_CHAR:
      if (!IsRepeat(lParam)) {
        if (const uint16_t code = TranslateVirtualKey(static_cast<unsigned>(wParam), 0)) PostCharEvent(code);
      }
      break;
    case WM_SYSCOMMAND:
      // The Alt key does not open a system menu.
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      PostMouseEvent(message, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void WinApp::HandleSDLEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_ACTIVEEVENT:
      // Only input focus counts; mouse-over or minimise changes without it are ignored. A gain of
      // 1 means the focus arrived.
      if (event.active.state & SDL_APPINPUTFOCUS) OnActivate(event.active.gain == 1);
      break;
    case SDL_KEYDOWN: {
      // Alt+F4 requests the quit itself and is not translated into a key event.
      if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & (KMOD_LALT | KMOD_RALT))) {
        RequestQuit();
        break;
      }
      bool special = false;
      // Special keys post key-down events, all others character events; on release only special
      // keys post key-up, so characters have no release event.
      if (const uint16_t code = TranslateSDLKey(event.key.keysym.sym, special)) {
        special ? PostKeyDownEvent(code) : PostCharEvent(code);
      }
      break;
    }
    case SDL_KEYUP: {
      bool special = false;
      const uint16_t code = TranslateSDLKey(event.key.keysym.sym, special);
      if (code && special) PostKeyUpEvent(code);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Only the left and right buttons are posted; any other button is dropped.
      if (event.button.button == SDL_BUTTON_LEFT) {
        PostMouseEvent(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, event.button.x, event.button.y);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        PostMouseEvent(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, event.button.x, event.button.y);
      }
      break;
    }
    case SDL_QUIT:
      // The window's close box ends the game.
      RequestQuit();
      break;
    default:
      break;
  }
}

// Looks the message up in the table; a message without an entry posts nothing. Button 1 is the
// left button and 2 the right, with the coordinates as given.
void WinApp::PostMouseEvent(UINT message, int x, int y) {
  struct ButtonEvent {
    UINT message;
    int id;
    uint16_t button;
  };
  static constexpr ButtonEvent kButtonEvents[] = {
      {WM_LBUTTONDOWN, EventId::MouseDown, 1},
      {WM_LBUTTONUP, EventId::MouseUp, 1},
      {WM_LBUTTONDBLCLK, EventId::MouseDoubleClick, 1},
      {WM_RBUTTONDOWN, EventId::MouseDown, 2},
      {WM_RBUTTONUP, EventId::MouseUp, 2},
      {WM_RBUTTONDBLCLK, EventId::MouseDoubleClick, 2},
  };
  for (const ButtonEvent& entry : kButtonEvents) {
    if (entry.message != message) continue;
    InputEventInfo info;
    info.position = Qel::Point2(x, y);
    info.button = entry.button;
    PostInputEvent(entry.id, info);
    return;
  }
}
