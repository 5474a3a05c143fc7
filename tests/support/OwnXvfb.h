// An Xvfb of a test's own, for cases that stop or kill the server under a program.
#pragma once

#include <sys/types.h>

#include <string>

namespace test {

// The server's process and its display name (":<number>").
struct OwnXvfb {
  pid_t pid = -1;
  std::string display;
};

// Starts an Xvfb on the first free display number, on local sockets only and asking no authorisation,
// and returns once it takes connections (it writes its number then); -1 in pid when it did not start,
// an empty display when it gave no number. The caller kills and waits for it.
OwnXvfb StartOwnXvfb();

}  // namespace test
