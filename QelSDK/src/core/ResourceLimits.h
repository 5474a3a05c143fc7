// The largest resource of each kind that is read whole: far above any real one, and checked against
// the size a file or an archive member declares before anything is allocated or inflated.
#pragma once

#include <cstdint>

#include "core/ResourceAddress.h"

namespace Qel {

// Object files, text data, caption files and the string table run to a few kilobytes; a text far
// larger is damage or mischief, and its readers cost time in proportion to its lines.
inline constexpr uint32_t kMaxTextResourceSize = 8u << 20;
// Any other resource loaded whole into memory.
inline constexpr uint32_t kMaxWholeResourceSize = 128u << 20;

inline constexpr uint32_t MaxWholeResourceSize(uint32_t type) {
  return type == kTypeText ? kMaxTextResourceSize : kMaxWholeResourceSize;
}

}  // namespace Qel
