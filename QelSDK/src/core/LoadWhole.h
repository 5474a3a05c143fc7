// Reading a whole stream into a new memory block, as databases load their resources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IMemoryBlock.h"
#include "core/Stream.h"

namespace Qel {

// Reads a freshly opened stream, all of its bytes, when the size it declares is at most limit;
// nothing is allocated for a larger one. Answers an empty text on success, else why out stays null:
// the size is unknown or above the limit, memory runs out (no exception leaves) or the read falls
// short. The text names no file: the caller knows which one it read.
std::string LoadWhole(Stream& stream, uint32_t limit, std::shared_ptr<IMemoryBlock>& out);

}  // namespace Qel
