// Fuzz target: the lip-sync track reader on arbitrary bytes, and the shapes it then gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "framework/sound/LipSyncTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input leaves the block unallocated, so the reader gets a stream with no bytes.
  auto block = std::make_shared<Qel::MemoryBlock>();
  if (size > 0) {
    if (!block->Allocate(static_cast<uint32_t>(size))) return 0;
    std::memcpy(block->GetData(), data, size);
  }
  Qel::MemStream stream;
  stream.SetMemoryBlock(block);
  LipSyncTrack track;
  const bool read = track.Read(stream);
  // A successful read must leave shapes and a failed one none; either mismatch traps.
  if (read == track.IsEmpty()) __builtin_trap();
  // A read track may hold no more shapes than the input has bytes, nor more than kMaxEntries.
  if (read && (track.GetShapeCount() > size || track.GetShapeCount() > LipSyncTrack::kMaxEntries))
    __builtin_trap();
  // Positions run from 0 to the uint32_t maximum, and are probed after failed reads too, so
  // ShapeAt must stay in [0, kShapeLimit) even on an empty track.
  for (const uint32_t position : {0u, 1u, 24u, 25u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    const int shape = track.ShapeAt(position);
    if (shape < 0 || shape >= LipSyncTrack::kShapeLimit) __builtin_trap();
  }
  return 0;
}
