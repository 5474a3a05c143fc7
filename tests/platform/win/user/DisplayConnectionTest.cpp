// The end of the program when the connection to its display breaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win/user/DisplayConnection.h"

using namespace plat::win;

namespace {

void SayAnExitHandlerRan() {
  std::fputs("an exit handler ran\n", stderr);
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
