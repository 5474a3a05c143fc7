// The name of the n-th of a numbered family of objects, sprites or files.
#pragma once

#include <cstdint>
#include <string>

// format holds one integer conversion ("clam%d", "level%02d_"); a name longer than any object name
// may be is cut to 63 characters rather than overrun.
std::string NumberedName(const char* format, int32_t number);
