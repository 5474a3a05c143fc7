// An Xvfb of a test's own, for cases that stop or kill the server under a program.
#include "support/OwnXvfb.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace test {

OwnXvfb StartOwnXvfb() {
  OwnXvfb server;
  int numbers[2];
  if (pipe(numbers) != 0) return server;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's write end becomes descriptor 3, the one that "-displayfd 3" names, so Xvfb writes
  // its display number there once it listens.
  posix_spawn_file_actions_adddup2(&actions, numbers[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "320x200x24", "-nolisten", "tcp", nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closed here so that the read below ends at end of file if Xvfb exits without writing, instead
  // of waiting for good.
  close(numbers[1]);
  std::string number;
  char c = 0;
  while (spawned == 0 && read(numbers[0], &c, 1) == 1 && c != '\n') number += c;
  close(numbers[0]);
  if (spawned != 0) return server;
  server.pid = pid;
  // A server that started but wrote no number keeps its pid, so the caller still kills it.
  if (number.empty()) return server;
  server.display = ":" + number;
  return server;
}

}  // namespace test
