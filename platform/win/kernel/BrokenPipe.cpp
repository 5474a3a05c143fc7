// What a write to a pipe or socket whose reader has gone does to the program: it fails, never ends it.
#include "platform/win/kernel/BrokenPipe.h"

#include <csignal>

namespace plat::win {

void IgnoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace plat::win
