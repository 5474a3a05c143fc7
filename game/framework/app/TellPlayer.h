// A line for the player on stderr, whether or not the trace is on.
#pragma once

#include <string>

// For what the player must not miss though the game goes on (a save not kept, a game without its
// voice), as the missing sound device is told. The line is written whole, with its own line end.
void TellPlayer(const std::string& line);
