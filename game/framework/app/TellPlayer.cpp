// A line for the player on stderr, whether or not the trace is on.
#include "framework/app/TellPlayer.h"

#include <cstdio>

void TellPlayer(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}
