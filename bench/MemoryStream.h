// A stream over a copy of bytes the benchmark made: sprite files and archives read as the game reads a
// resource, without a file system's timing in the measure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/MemStream.h"
#include "core/MemoryBlock.h"

namespace bench {

// Bytes: any contiguous container of chars or bytes (std::string, std::vector<uint8_t>).
template <class Bytes>
std::shared_ptr<Qel::MemStream> StreamOver(const Bytes& bytes) {
  auto block = std::make_shared<Qel::MemoryBlock>();
  block->Allocate(static_cast<uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), block->GetData());
  auto stream = std::make_shared<Qel::MemStream>();
  stream->SetMemoryBlock(block);
  return stream;
}

}  // namespace bench
