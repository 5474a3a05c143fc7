// The message queue: posted and quit messages, waiting (timed too), and SDL input delivered as window
// messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Module.h"
#include "platform/win/kernel/Timer.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "support/SdlEvents.h"

using namespace plat::win;

namespace {

// One record per call to the window procedure, kept in arrival order so tests can compare the
// whole sequence and read each message's parameters by index.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> gSeen;
// Set by a test that wants Alt's system-menu request answered in the procedure; it stays set for
// later tests in the process.
bool gSwallowKeyMenu = false;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  gSeen.push_back({message, wParam, lParam});
  // Returning 0 answers the SC_KEYMENU request here, so DefWindowProcA never sees it; every other
  // message, SC_CLOSE included, goes on to the default handling.
  if (message == WM_SYSCOMMAND && wParam == SC_KEYMENU && gSwallowKeyMenu) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowQueue : public testing::Test {
protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    // The icon comes from the program's own module, under the same id that the SDL-window test
    // later loads and hands over with WM_SETICON.
    windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgramIconId));
    // A class lives as long as the process, so it is registered once, under a name of its own: the
    // other suites' "Test Window" has another procedure.
    windowClass.lpszClassName = "Queue Window";
    // A function-local static runs RegisterClassA only on the first SetUp; later fixtures reuse
    // the stored atom, and the assertion still checks that first result each time.
    static const ATOM registered = RegisterClassA(&windowClass);
    ASSERT_NE(registered, 0);
    RECT rect{0, 0, 800, 600};
    // Grows the 800x600 rectangle by the frame of this style, so that the client area, which
    // becomes the SDL video surface, is 800 wide, as the key test checks.
    ASSERT_TRUE(AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW | WS_VISIBLE, FALSE, 0));
    m_window = CreateWindowExA(0, "queue window", "Caption", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                               CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_window, nullptr);
    // Cleared after creation, so messages sent while the window was being made never appear in a
    // test's expected sequence.
    gSeen.clear();
  }

  void TearDown() override {
    if (IsWindow(m_window)) DestroyWindow(m_window);
  }

  // The game's loop: dispatch while messages wait; false once WM_QUIT came.
  static bool DispatchAll() {
    // Peeking without removal first keeps the loop from blocking on an empty queue; GetMessageA
    // then takes the message, returning false and removing it only for WM_QUIT.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&msg, nullptr, 0, 0)) return false;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return true;
  }

  static std::vector<UINT> Messages() {
    std::vector<UINT> messages;
    for (const Seen& seen : gSeen) messages.push_back(seen.message);
    return messages;
  }

  HWND m_window = nullptr;
};

}  // namespace

TEST_F(WindowQueue, KeysArriveAsKeyDownCharKeyUpWithRepeatsMarked) {
  EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_a, 'a'));
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_a, 'a'));  // auto-repeat
  test::PushEvent(test::KeyEvent(SDL_KEYUP, SDLK_a, 0));
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_F1, 0));
  test::PushEvent(test::KeyEvent(SDL_KEYUP, SDLK_F1, 0));
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_DELETE, 127));
  EXPECT_TRUE(DispatchAll());

  // The repeated press gives a second key-down and character, the key-up gives no character, and
  // Delete, although SDL reports character 127, gives only its key-down.
  const std::vector<UINT> expected = {WM_KEYDOWN, WM_CHAR,    WM_KEYDOWN, WM_CHAR,
                                      WM_KEYUP,   WM_KEYDOWN, WM_KEYUP,   WM_KEYDOWN};
  ASSERT_EQ(Messages(), expected);
  // The key-down carries the virtual key, the uppercase letter, while WM_CHAR carries the typed
  // lowercase character.
  EXPECT_EQ(gSeen[0].wParam, WPARAM('A'));
  EXPECT_EQ(gSeen[1].wParam, WPARAM('a'));
  EXPECT_FALSE(gSeen[0].lParam & KF_REPEAT_BIT);
  EXPECT_TRUE(gSeen[2].lParam & KF_REPEAT_BIT);
  EXPECT_TRUE(gSeen[3].lParam & KF_REPEAT_BIT);  // a character carries its key's state
  // A key-up always has the previous-state bit set, since the key was down before it.
  EXPECT_TRUE(gSeen[4].lParam & KF_REPEAT_BIT);
  EXPECT_EQ(gSeen[5].wParam, VK_F1);
  EXPECT_EQ(gSeen[7].wParam, VK_DELETE);  // and no character for Delete
}

TEST_F(WindowQueue, CharactersAreInTheLayoutsCodePage) {
  // The character of the second press comes out as the code-page byte 0x80, not as its Unicode
  // value 0x20AC.
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_e, 0x00E9));
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_5, 0x20AC));
  DispatchAll();
  ASSERT_EQ(gSeen.size(), 4u);
  EXPECT_EQ(gSeen[1].wParam, 0xE9u);
  EXPECT_EQ(gSeen[3].wParam, 0x80u);
}

TEST_F(WindowQueue, LeftAndRightButtonsOnlyAndNeverDoubleClicks) {
  test::PushEvent(test::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  test::PushEvent(test::ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
  test::PushEvent(test::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  test::PushEvent(test::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1));
  test::PushEvent(test::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 799, 599));
  test::PushEvent(test::ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 799, 599));
  DispatchAll();
  // In order: left down, left up, left down again (a plain press, never a double click although it
  // is at the same spot), then right down and right up; the middle button gives nothing.
  const std::vector<UINT> expected = {513, 514, 513, 516, 517};
  ASSERT_EQ(Messages(), expected);
  // The client coordinates are packed into lParam, with x in the low word and y in the high word.
  EXPECT_EQ(LOWORD(gSeen[0].lParam), 10);
  EXPECT_EQ(HIWORD(gSeen[0].lParam), 20);
  EXPECT_EQ(LOWORD(gSeen[4].lParam), 799);
  EXPECT_EQ(HIWORD(gSeen[4].lParam), 599);
}

TEST_F(WindowQueue, FocusChangesAreActivation) {
  SDL_Event event{};
  event.type = SDL_ACTIVEEVENT;
  event.active.type = SDL_ACTIVEEVENT;
  // Losing only the pointer's focus yields no message, so the expected sequence holds two
  // activations, not three.
  event.active.state = SDL_APPMOUSEFOCUS;  // the pointer leaving is not deactivation
  event.active.gain = 0;
  SDL_PushEvent(&event);
  event.active.state = SDL_APPINPUTFOCUS;
  SDL_PushEvent(&event);
  event.active.gain = 1;
  SDL_PushEvent(&event);
  DispatchAll();
  ASSERT_EQ(Messages(), std::vector<UINT>({WM_ACTIVATEAPP, WM_ACTIVATEAPP}));
  EXPECT_EQ(gSeen[0].wParam, WPARAM(FALSE));
  EXPECT_EQ(gSeen[1].wParam, WPARAM(TRUE));
}

// Losing the focus gives a full-screen mode set over the window (a full-screen device's) back to the
// desktop before the window hears of it; the window's own mode, and a focus that comes back, are left
// alone: taking the screen again is the device's reset.
TEST_F(WindowQueue, LosingTheFocusGivesAFullScreenModeBackToTheDesktop) {
  const SDL_Surface* window = SDL_GetVideoSurface();
  ASSERT_NE(window, nullptr);
  // Kept so that the desktop mode restored later can be checked against the window's depth rather
  // than the 16 bits asked for full screen.
  const int windowDepth = window->format->BitsPerPixel;
  test::PushEvent(test::FocusEvent(false));
  DispatchAll();
  EXPECT_EQ(SDL_GetVideoSurface(), window) << "a window that is not full screen keeps its mode";

  // A full-screen mode set over the existing window, as a full-screen device would set it.
  ASSERT_NE(SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE | SDL_FULLSCREEN), nullptr);
  test::PushEvent(test::FocusEvent(true));
  DispatchAll();
  EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) << "gaining the focus takes nothing";

  gSeen.clear();
  test::PushEvent(test::FocusEvent(false));
  DispatchAll();
  ASSERT_EQ(Messages(), std::vector<UINT>({WM_ACTIVATEAPP}));
  EXPECT_EQ(gSeen[0].wParam, WPARAM(FALSE));
  const SDL_Surface* desktop = SDL_GetVideoSurface();
  ASSERT_NE(desktop, nullptr);
  EXPECT_FALSE(desktop->flags & SDL_FULLSCREEN);
  EXPECT_EQ(desktop->w, 800);
  EXPECT_EQ(desktop->h, 600);
  // The mode given back keeps the window's size and depth, not the full-screen mode's 16 bits.
  EXPECT_EQ(desktop->format->BitsPerPixel, windowDepth);
}

TEST_F(WindowQueue, TheCloseBoxDestroysTheWindow) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  DispatchAll();
  // The close box arrives as WM_CLOSE, whose default handling destroys the window.
  ASSERT_EQ(Messages(), std::vector<UINT>({WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(m_window));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // the window's video mode ended with it
}

TEST_F(WindowQueue, AltF4ClosesAndAltAloneAsksForTheSystemMenu) {
  gSwallowKeyMenu = true;
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_LALT, 0, KMOD_LALT));
  test::PushEvent(test::KeyEvent(SDL_KEYUP, SDLK_LALT, 0));
  DispatchAll();
  // Alt pressed and released alone ends with a SC_KEYMENU request, which the procedure swallows,
  // so the window survives.
  ASSERT_EQ(Messages(), std::vector<UINT>({WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCOMMAND}));
  EXPECT_EQ(gSeen[2].wParam, SC_KEYMENU);
  EXPECT_TRUE(IsWindow(m_window));

  gSeen.clear();
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_LALT, 0, KMOD_LALT));
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_F4, 0, KMOD_LALT));
  DispatchAll();
  // With Alt held, F4 becomes SC_CLOSE, whose default handling sends WM_CLOSE and then destroys
  // the window.
  ASSERT_EQ(Messages(),
            std::vector<UINT>({WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(gSeen[2].wParam, SC_CLOSE);
  EXPECT_FALSE(IsWindow(m_window));
}

TEST_F(WindowQueue, PostedMessagesComeBeforeInputAndQuitComesLast) {
  test::PushEvent(test::KeyEvent(SDL_KEYDOWN, SDLK_UP, 0));
  // Posted before the message and pushed after the key event, the quit still comes out last, after
  // both.
  PostQuitMessage(3);
  ASSERT_TRUE(PostMessageA(m_window, WM_USER, 7, 8));
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_EQ(msg.wParam, 7u);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  // GetMessageA returns false for WM_QUIT yet fills msg, with the exit code in wParam.
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowQueue, OnlyOneWindowAtATimeAndOnlyItsOwnerDestroysIt) {
  // A second window is refused while one exists, even for an existing class; an unknown class is
  // refused too.
  EXPECT_EQ(
      CreateWindowExA(0, "Test Window", "Second", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(CreateWindowExA(0, "No Such Class", "x", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetSDLWindow(), m_window);
  EXPECT_TRUE(DestroyWindow(m_window));
  // A second destroy of the same handle fails, since the window is already gone.
  EXPECT_FALSE(DestroyWindow(m_window));
  EXPECT_EQ(GetSDLWindow(), nullptr);
}

namespace {
int gWaits = 0;
void PushEventOnWait() {
  ++gWaits;
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}
}  // namespace

// Here the only window is the one SDL_SetVideoMode made, not one of CreateWindowExA, so SDL input
// is not turned into window messages.
TEST(MessageQueue, WithoutTheWindowOnlyPostsAreQueuedAndWaitLeavesSDLEventsPending) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  ASSERT_NE(SDL_SetVideoMode(320, 200, 0, SDL_SWSURFACE), nullptr);
  const HWND window = GetSDLWindow();
  ASSERT_NE(window, nullptr);

  // The hook runs while WaitMessage waits; pushing an event from it ends the wait.
  SetWaitMessageHookForTesting(PushEventOnWait);
  EXPECT_TRUE(WaitMessage());
  EXPECT_EQ(gWaits, 1);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // SDL's events stay SDL's
  SDL_Event event;
  ASSERT_EQ(SDL_PollEvent(&event), 1);
  EXPECT_EQ(event.type, SDL_USEREVENT);

  // A message posted with no window is a thread message and is queued even without the game's
  // window.
  SetWaitMessageHookForTesting([] { PostMessageA(nullptr, WM_USER, 0, 0); });
  EXPECT_TRUE(WaitMessage());
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_EQ(DispatchMessageA(&msg), 0);  // a thread message has no procedure
  SetWaitMessageHookForTesting(nullptr);

  // The icon can be handed over to SDL's own window.
  SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_SYSMENU);
  // Reading back exactly WS_SYSMENU shows the style, empty before, kept the one bit that was set.
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), LONG(WS_SYSMENU));
  const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgramIconId));
  ASSERT_NE(icon, nullptr);
  // An icon asked of no module is not found.
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(101)), nullptr);
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  EXPECT_FALSE(DestroyWindow(window));  // SDL's window belongs to the SDL display
  SDL_Quit();
  EXPECT_EQ(GetSDLWindow(), nullptr);
}

// With no video there is no source of input, so WaitMessage returns at once instead of blocking
// for ever.
TEST(MessageQueue, WaitReturnsAtOnceWhenNothingCouldEverArrive) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_TRUE(WaitMessage());
}

namespace {

// Milliseconds a call takes on the wall clock.
template <typename Call>
uint32_t TimeOf(Call call) {
  const uint32_t start = GetTickCount();
  call();
  // Unsigned subtraction stays right across a wrap of the tick count: a start of 0xFFFFFFF0 and an
  // end of 0x10 give 0x20, 32 ms.
  return GetTickCount() - start;
}

bool UnderX11() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  return driver && std::strcmp(driver, "x11") == 0 && display && *display;
}

}  // namespace

TEST(MessageQueue, ATimedWaitEndsWithTheFirstMessageOrEventOrWhenItsTimeIsUp) {
  // Handles are not waited on.
  HANDLE handle = nullptr;
  SetLastError(0);
  // Any handle count above zero fails with ERROR_INVALID_PARAMETER, even for one handle.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, 10, QS_ALLINPUT), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

  // Without video nothing could arrive: the whole time is slept.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  DWORD result = 0;
  EXPECT_GE(TimeOf([&] { result = MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT); }), 30u);
  EXPECT_EQ(result, WAIT_TIMEOUT);

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  ASSERT_NE(SDL_SetVideoMode(320, 200, 0, SDL_SWSURFACE), nullptr);
  struct Case {
    const char* name;
    WaitHookFn arrives;  // what comes while it waits
    DWORD result;
  };
  const Case cases[] = {
      {"an SDL event",
       [] {
         SDL_Event event{};
         event.type = SDL_USEREVENT;
         SDL_PushEvent(&event);
       },
       WAIT_OBJECT_0},
      {"a posted message", [] { PostMessageA(nullptr, WM_USER, 0, 0); }, WAIT_OBJECT_0},
      {"nothing", [] {}, WAIT_TIMEOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWaitMessageHookForTesting(c.arrives);
    // Only the case that must time out waits 30 ms; the others get 20 s, so ending in under half
    // of that proves the arrival ended the wait.
    const DWORD wait = c.result == WAIT_TIMEOUT ? 30 : 20000;
    const uint32_t took =
        TimeOf([&] { result = MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT); });
    EXPECT_EQ(result, c.result);
    if (c.result == WAIT_TIMEOUT) {
      EXPECT_GE(took, wait);
    } else {
      EXPECT_LT(took, wait / 2);
    }
    // It takes nothing: what ended it is still there.
    MSG msg;
    SDL_Event event;
    // The message queue is checked first and SDL's queue only if it is empty; either holding
    // something shows the wait took nothing.
    const bool left = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) || SDL_PollEvent(&event) == 1;
    EXPECT_EQ(left, c.result == WAIT_OBJECT_0);
  }
  SetWaitMessageHookForTesting(nullptr);
  SDL_Quit();
}

TEST(MessageWaitOnScreen, InputFromTheDisplayEndsATimedWaitAtOnce) {
  if (!UnderX11()) GTEST_SKIP() << "needs an X display (the Xvfb run)";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  ASSERT_NE(SDL_SetVideoMode(320, 200, 0, SDL_SWSURFACE), nullptr);
  // The pointer away from the window, and whatever the window shows first taken before the wait.
  ASSERT_EQ(std::system("xdotool mousemove 700 700"), 0);
  SDL_Event event;
  // Drains for 300 ms whatever the new window reports first, so nothing is already pending when
  // the wait starts.
  for (const uint32_t start = GetTickCount(); GetTickCount() - start < 300;) {
    while (SDL_PollEvent(&event) == 1) {
    }
  }
  // Another client moves the pointer into the window once the wait sleeps on the connection.
  ASSERT_EQ(std::system("(sleep 0.3; xdotool mousemove 100 100) >/dev/null 2>&1 &"), 0);
  DWORD result = 0;
  const uint32_t took =
      TimeOf([&] { result = MsgWaitForMultipleObjects(0, nullptr, FALSE, 20000, QS_ALLINPUT); });
  EXPECT_EQ(result, WAIT_OBJECT_0);
  // At least 250 ms shows the wait really slept until the move instead of returning on old input.
  EXPECT_GE(took, 250u);
  EXPECT_LT(took, 10000u);
  ASSERT_EQ(SDL_PollEvent(&event), 1);
  // The pointer entering may arrive either as a motion or as a mouse-focus activation event.
  EXPECT_TRUE(event.type == SDL_MOUSEMOTION || event.type == SDL_ACTIVEEVENT) << int{event.type};
  SDL_Quit();
}
