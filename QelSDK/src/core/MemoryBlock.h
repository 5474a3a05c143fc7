// The heap-backed memory block.
#pragma once

#include <memory>

#include "core/IMemoryBlock.h"

namespace Qel {

class MemoryBlock : public IMemoryBlock {
public:
  MemoryBlock() = default;
  ~MemoryBlock() override;
  // A block holding size bytes, made with them in one allocation, as a load of a small resource
  // would otherwise pay for two; null when memory runs out. Resize moves them to a buffer of their
  // own.
  static std::shared_ptr<MemoryBlock> MakeAllocated(uint32_t size) noexcept;
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;

  // False when a buffer is already held.
  bool Allocate(uint32_t size) override;
  // Keeps the first min(old, new) bytes; unchanged on failure.
  bool Resize(uint32_t size) override;
  uint8_t* GetData() override { return m_data; }
  uint32_t GetSize() override { return m_size; }

private:
  uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
  bool m_dataOwned = true;  // false while the bytes share the block's own allocation
};

}  // namespace Qel
