// What a write to a pipe or socket whose reader has gone does to the program: it fails, never ends it.
#pragma once

namespace plat::win {

// Ignores SIGPIPE for the whole process, so that a write to a reader that has gone fails with EPIPE
// as it does on Windows, where no signal exists for it: the X library's writes to a server killed
// under the program then end in the display's own end (HoldXDisplay's line and status, or the X
// library's handler), and a line to a stderr whose reader has gone is lost without taking the program
// with it. Each program calls it first thing, before any thread or connection exists: the game and
// the settings tool link this kernel stand-in and nothing else of each other's, and no stand-in call
// comes first in both. Signal dispositions are the process's, so a handler of its own (none is
// wanted) would be the only other way. Neither program starts another, which would inherit it.
void IgnoreBrokenPipes();

}  // namespace plat::win
