// Reading a whole stream into a new memory block, as databases load their resources.
#include "core/LoadWhole.h"

#include <new>
#include <utility>

#include "core/MemoryBlock.h"

namespace Qel {

std::string LoadWhole(Stream& stream, uint32_t limit, std::shared_ptr<IMemoryBlock>& out) {
  out.reset();
  // Memory that runs out anywhere in the load, in the stream's own buffers too, is a failed load
  // like any other: a huge resource must not end the program.
  try {
    const uint32_t size = stream.GetSize();
    if (size == kInvalidStreamValue) return "its size is unknown";
    if (size > limit) {
      return "it is larger than the limit for its kind (" + std::to_string(size) + " bytes; the limit is " +
             std::to_string(limit) + ")";
    }
    auto block = MemoryBlock::MakeAllocated(size);
    if (!block) return "no memory for its " + std::to_string(size) + " bytes";
    uint32_t got = size;
    // An empty resource needs no read: a zero-byte request is answered as end of data.
    if (size > 0 && (!stream.Read(block->GetData(), got) || got != size)) {
      stream.TakeError();
      return "short read: " + std::to_string(got < size ? got : size) + " of its " + std::to_string(size) +
             " bytes could be read";
    }
    stream.TakeError();
    out = std::move(block);
    return {};
  } catch (const std::bad_alloc&) {
    return "no memory to read it";
  }
}

}  // namespace Qel
