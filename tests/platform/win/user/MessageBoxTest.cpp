// The message box: the game's window goes before the last box shows and stays under its own box, and
// a signal closes it as OK does.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/win/kernel/Module.h"
#include "platform/win/user/MessageBox.h"
#include "platform/win/user/Window.h"

using namespace plat::win;

namespace {

bool UnderX11() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  return driver && std::strcmp(driver, "x11") == 0 && display && *display;
}

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainProc;
  windowClass.lpszClassName = "Test Window";
  RegisterClassA(&windowClass);  // a second window in the same test reuses the class
  return CreateWindowExA(0, "Test Window", "Game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                         CW_USEDEFAULT, 800, 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

using Handler = void (*)(int);

Handler HandlerOf(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

std::atomic<int> gSignalsSeen{0};
void CountSignal(int) {
  ++gSignalsSeen;
}

}  // namespace

// Headless (the dummy driver) the box only prints, but the game's window is gone all the same, and
// with it SDL's signal handlers, which would turn an interrupt into a quit event nobody reads.
TEST(MessageBox, TheGameWindowGoesBeforeTheBoxShows) {
  for (const bool throughWindow : {true, false}) {
    SCOPED_TRACE(throughWindow ? "the window of CreateWindowExA" : "the SDL display's video mode");
    // What the process had before SDL: the default, unless it was started with the signal ignored
    // (as a shell's background job is, for an interrupt).
    const Handler interrupt = HandlerOf(SIGINT);
    const Handler terminate = HandlerOf(SIGTERM);
    HWND window = nullptr;
    if (throughWindow) {
      window = MakeWindow();
      ASSERT_NE(window, nullptr);
    } else {
      ASSERT_TRUE(StartSDLVideo());
      ASSERT_NE(SDL_SetVideoMode(64, 48, 16, 0), nullptr);
    }
    ASSERT_NE(GetSDLWindow(), nullptr);
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);

    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Something broke.", "Error", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Something broke.\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(GetSDLWindow(), nullptr);
    if (window) {
      EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_EQ(HandlerOf(SIGINT), interrupt);
    EXPECT_EQ(HandlerOf(SIGTERM), terminate);
  }
}

// A box that may show but finds no server on the display prints its text and returns, without a wait
// on a server that is not there; the toolkit would otherwise end the process on the spot.
TEST(MessageBox, WithNoServerOnTheDisplayTheBoxOnlyPrints) {
  unsetenv("PILO_NO_DIALOGS");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  for (const char* display : {":59000", ":59000.0", "bogus"}) {
    SCOPED_TRACE(display);
    setenv("DISPLAY", display, 1);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MessageBoxA(nullptr, "No display could be created.", "Error", MB_OK), IDOK);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: No display could be created.\n");
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
  }
}

namespace {

// The screen and the window as the box found them when it was about to show.
struct SeenByBox {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  bool windowThere = false;
  int width = 0;
  bool fullScreen = false;
};
SeenByBox gSeen;

void Look(HWND owner, const char* text, const char* caption) {
  const SDL_Surface* screen = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoSurface() : nullptr;
  gSeen = SeenByBox{owner,
                    text,
                    caption,
                    IsWindow(owner) != FALSE,
                    screen ? screen->w : 0,
                    screen && (screen->flags & SDL_FULLSCREEN) != 0};
}

}  // namespace

// A box the game's window owns is one that play goes on after: the window and SDL's video stay, and
// a full-screen mode set over the window goes back to the window's own mode before the box shows, as
// when the window loses the focus, so that the box is not hidden under it.
TEST(MessageBox, AnOwnedBoxKeepsTheWindowAndShowsOverAFullScreenModeGivenBack) {
  SetMessageBoxHookForTesting(Look);
  for (const bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen ? "a full-screen mode over the window" : "the window's own mode");
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    if (fullScreen) {
      ASSERT_NE(SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE | SDL_FULLSCREEN), nullptr);
    }
    const Handler terminate = HandlerOf(SIGTERM);

    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(window, "The game could not be saved.", "ERROR", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: The game could not be saved.\n");
    EXPECT_EQ(gSeen.owner, window);
    EXPECT_EQ(gSeen.text, "The game could not be saved.");
    EXPECT_EQ(gSeen.caption, "ERROR");
    EXPECT_TRUE(gSeen.windowThere);
    EXPECT_EQ(gSeen.width, 800);
    EXPECT_FALSE(gSeen.fullScreen);

    EXPECT_TRUE(IsWindow(window));
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(HandlerOf(SIGTERM), terminate);
    DestroyWindow(window);
  }
}

namespace {
void Interrupt(HWND, const char*, const char*) {
  raise(SIGTERM);
}
}  // namespace

// A signal that answers the box: after the game's own box it reaches the program's handling of it as
// it would have without the box (SDL's asks the game to quit), while after the last box, which the
// program ends after anyway, it only closes the box.
TEST(MessageBox, ASignalThatAnswersAnOwnedBoxReachesTheProgramAfterIt) {
  struct sigaction counting {};
  counting.sa_handler = CountSignal;
  sigemptyset(&counting.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGTERM, &counting, &previous), 0);
  SetMessageBoxHookForTesting(Interrupt);
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "owned by the window" : "without an owner");
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    gSignalsSeen = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(owned ? window : nullptr, "Interrupted.", "ERROR", MB_OK), IDOK);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSignalsSeen, owned ? 1 : 0);
    EXPECT_EQ(HandlerOf(SIGTERM), CountSignal);
    if (IsWindow(window)) DestroyWindow(window);
  }
  sigaction(SIGTERM, &previous, nullptr);
}

// On a real display the box waits for OK; an interrupt or terminate signal closes it as OK does,
// and the program's own handling of the signal is back afterwards.
TEST(MessageBoxOnScreen, AnInterruptOrTerminateSignalClosesTheBox) {
  if (!UnderX11()) GTEST_SKIP() << "needs an X display (the Xvfb run)";
  unsetenv("PILO_NO_DIALOGS");
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    // The program's handler takes the signals that come before the box is up.
    struct sigaction counting {};
    counting.sa_handler = CountSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(signal, &counting, &previous), 0);

    std::atomic<bool> closed{false};
    std::thread sender([&closed, signal] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!closed) {
        if (std::chrono::steady_clock::now() > deadline) {
          std::fprintf(stderr, "the box did not close on %s\n", strsignal(signal));
          _exit(1);
        }
        kill(getpid(), signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
    testing::internal::CaptureStderr();
    const int result = MessageBoxA(nullptr, "Close me with a signal.", "Error", MB_OK);
    closed = true;
    sender.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Close me with a signal.\n");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(HandlerOf(signal), CountSignal);
    sigaction(signal, &previous, nullptr);
  }
}

// The SDL display's own full-screen mode holds the keyboard and the pointer on X, which would keep
// them from the box: it turns into a window while the game's box is up, and back into the full screen
// on the same surface once the box is answered.
TEST(MessageBoxOnScreen, TheSDLDisplaysFullScreenIsAWindowWhileItsBoxIsUp) {
  if (!UnderX11()) GTEST_SKIP() << "needs an X display (the Xvfb run)";
  setenv("PILO_NO_DIALOGS", "1", 1);  // the box is looked at by the hook, not waited for
  ASSERT_TRUE(StartSDLVideo());
  SDL_Surface* screen = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE | SDL_FULLSCREEN);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->flags & SDL_FULLSCREEN, 0u);
  SetMessageBoxHookForTesting(Look);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(GetSDLWindow(), "The game could not be saved.", "ERROR", MB_OK), IDOK);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(gSeen.windowThere);
  EXPECT_EQ(gSeen.width, 640);
  EXPECT_FALSE(gSeen.fullScreen);
  EXPECT_EQ(SDL_GetVideoSurface(), screen);
  EXPECT_NE(screen->flags & SDL_FULLSCREEN, 0u);
}

TEST(MessageBox, ItsLabelShowsTheTextAsWritten) {
  // The label is UTF-8 for FLTK, which would read a lone "@" as a symbol's name.
  EXPECT_EQ(plat::win::detail::MessageBoxLabel("Caf\xE9 @ 10\x80"), "Caf\xC3\xA9 @@ 10\xE2\x82\xAC");
  EXPECT_EQ(plat::win::detail::MessageBoxLabel("@@"), "@@@@");
  EXPECT_EQ(plat::win::detail::MessageBoxLabel(""), "");
}
