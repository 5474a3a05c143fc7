// The program's connection to its display: a failed open kept for the run, and the end of the program
// when the connection breaks.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/kernel/BrokenPipe.h"
#include "platform/win/user/DisplayConnection.h"
#include "support/DisplaySocket.h"
#include "support/OwnXvfb.h"

// Last: its macros (None, Bool, Status) would change the words of the test framework's headers.
#include <X11/Xlib.h>

using namespace plat::win;

namespace {

void SayAnExitHandlerRan() {
  std::fputs("an exit handler ran\n", stderr);
}

// In the child: a connection of its own to the server, the server killed, its end seen on the
// connection; then a request is flushed, not read, so that the X library meets the loss writing.
void FlushToAKilledServer(const test::OwnXvfb& server) {
  setenv("DISPLAY", server.display.c_str(), 1);
  unsetenv("XAUTHORITY");
  if (HoldXDisplay() != DisplayOpenResult::kOpened) _exit(100);
  Display* display = OpenXDisplay();
  if (!display) _exit(101);
  kill(server.pid, SIGKILL);
  // Only the end is waited for, not whatever the server sent before it.
  pollfd entry{ConnectionNumber(display), POLLRDHUP, 0};
  while (!(entry.revents & (POLLRDHUP | POLLHUP))) poll(&entry, 1, -1);
  XNoOp(display);
  XFlush(display);
  XSync(display, False);
  std::fputs("the flush came back\n", stderr);
}

}  // namespace

// Xlib calls the handler from inside a frame; it ends the process there with its line and status, and
// without exit's work: an exit handler stands for the destructors of static objects, which would run
// under the frame and beside the sound thread.
TEST(DisplayLoss, EndsTheProgramWithItsLineAndStatusAndNoExitHandler) {
  static_assert(kDisplayLostStatus >= 1 && kDisplayLostStatus <= 127, "a status that no signal gives");
  // A forked child, not one started anew: a new process would make a case folder of its own, which
  // the handler's _exit, by design, never removes.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        std::atexit(SayAnExitHandlerRan);
        detail::EndOnLostDisplay(nullptr);
        std::fputs("the handler returned\n", stderr);
      },
      testing::ExitedWithCode(kDisplayLostStatus), "^ERROR: The display went away; the game ends.\n$");
}

// A server that goes while the X library writes to it must end the program as one that goes while it
// reads does: with the line and status, never by SIGPIPE; so must a line to a stderr whose reader has
// gone.
TEST(DisplayLoss, AWriteToAKilledServerEndsTheProgramWithItsStatusNotBySignal) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const bool readerGone : {false, true}) {
    SCOPED_TRACE(readerGone ? "stderr's reader gone" : "stderr read");
    const test::OwnXvfb server = test::StartOwnXvfb();
    ASSERT_GT(server.pid, 0) << "Xvfb did not start";
    ASSERT_FALSE(server.display.empty()) << "Xvfb gave no display number";
    EXPECT_EXIT(
        {
          plat::win::IgnoreBrokenPipes();
          if (readerGone) {
            int ends[2];
            if (pipe(ends) != 0) _exit(102);
            close(ends[0]);
            dup2(ends[1], STDERR_FILENO);
          }
          FlushToAKilledServer(server);
        },
        testing::ExitedWithCode(kDisplayLostStatus),
        readerGone ? "^$" : "ERROR: The display went away; the game ends.\n$");
    kill(server.pid, SIGKILL);
    waitpid(server.pid, nullptr, 0);
  }
}

// A display found silent or dropping by any open, or failing the program's own connection in any way,
// is not asked again this run: the fall-back to the next display and the last box would each wait out
// the retries again (10.5 s on a silent server) or ask a refusing server again. A refusal met by
// another opener (SDL's video start) is not kept: it may be that opener's own failure.
TEST(DisplayConnection, AFailureIsKeptOnlyWhenItIsTheDisplays) {
  unsetenv("XAUTHORITY");
  int starts = 0;
  const auto failingStart = [&] {
    ++starts;
    return false;
  };
  {
    SCOPED_TRACE("a refusing server");
    test::DisplaySocket server(test::FreeDisplayNumber());
    ASSERT_TRUE(server.Listening());
    server.RefuseEveryConnection();
    setenv("DISPLAY", (":" + std::to_string(server.Number())).c_str(), 1);
    EXPECT_EQ(OpenOnXDisplay(failingStart), DisplayOpenResult::kRefused);
    EXPECT_EQ(OpenOnXDisplay(failingStart), DisplayOpenResult::kRefused);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(HoldXDisplay(), DisplayOpenResult::kRefused);
    const int taken = server.Taken();
    EXPECT_EQ(taken, 7);  // the probe's two connections on each of the three tries, and the real open's
    DisplayOpenResult result = DisplayOpenResult::kOpened;
    EXPECT_EQ(OpenXDisplay(&result), nullptr);
    EXPECT_EQ(result, DisplayOpenResult::kRefused);
    EXPECT_EQ(HoldXDisplay(), DisplayOpenResult::kRefused);
    EXPECT_EQ(OpenOnXDisplay(failingStart), DisplayOpenResult::kRefused);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(server.Taken(), taken);
  }
  ReleaseXDisplayForTesting();
  {
    SCOPED_TRACE("a dropping server");
    test::DisplaySocket server(test::FreeDisplayNumber());
    ASSERT_TRUE(server.Listening());
    server.DropEveryConnection();
    setenv("DISPLAY", (":" + std::to_string(server.Number())).c_str(), 1);
    starts = 0;
    EXPECT_EQ(OpenOnXDisplay(failingStart), DisplayOpenResult::kDropped);
    const int taken = server.Taken();
    EXPECT_EQ(HoldXDisplay(), DisplayOpenResult::kDropped);
    DisplayOpenResult result = DisplayOpenResult::kOpened;
    EXPECT_EQ(OpenXDisplay(&result), nullptr);
    EXPECT_EQ(result, DisplayOpenResult::kDropped);
    EXPECT_EQ(OpenOnXDisplay(failingStart), DisplayOpenResult::kDropped);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(server.Taken(), taken);
    // Kept for the display it was met on: another is asked.
    setenv("DISPLAY", (":" + std::to_string(test::FreeDisplayNumber())).c_str(), 1);
    EXPECT_EQ(OpenOnXDisplay(failingStart), DisplayOpenResult::kNoServer);
    EXPECT_EQ(starts, 1);
  }
  ReleaseXDisplayForTesting();
}
