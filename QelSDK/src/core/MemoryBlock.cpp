// The heap-backed memory block.
#include "core/MemoryBlock.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Qel {

namespace {

// Hands out the shared pointer's own allocation with room for extra bytes after it, and tells where
// they start.
template <class T>
struct TrailingBytesAllocator {
  using value_type = T;
  // Past the control block and object, aligned as malloc aligns.
  static constexpr size_t kAlign = alignof(std::max_align_t);

  TrailingBytesAllocator(size_t extraBytes, uint8_t** extraAt) : extra(extraBytes), at(extraAt) {}
  template <class U>
  TrailingBytesAllocator(const TrailingBytesAllocator<U>& other) : extra(other.extra), at(other.at) {}

  T* allocate(size_t n) {
    const size_t head = (n * sizeof(T) + kAlign - 1) / kAlign * kAlign;
    auto* memory = static_cast<uint8_t*>(std::malloc(head + extra));
    if (!memory) throw std::bad_alloc();
    *at = memory + head;
    return reinterpret_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t) noexcept { std::free(memory); }
  template <class U>
  bool operator==(const TrailingBytesAllocator<U>&) const {
    return true;
  }

  size_t extra;
  uint8_t** at;
};

}  // namespace

std::shared_ptr<MemoryBlock> MemoryBlock::MakeAllocated(uint32_t size) noexcept {
  uint8_t* data = nullptr;
  std::shared_ptr<MemoryBlock> block;
  try {
    // At least a byte, as Allocate holds for a zero-byte block.
    block = std::allocate_shared<MemoryBlock>(TrailingBytesAllocator<MemoryBlock>(size ? size : 1, &data));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  block->m_data = data;
  block->m_size = size;
  block->m_dataOwned = false;
  return block;
}

MemoryBlock::~MemoryBlock() {
  if (m_dataOwned) std::free(m_data);
}

bool MemoryBlock::Allocate(uint32_t size) {
  if (m_data) return false;
  // malloc(0) may answer null; a held zero-byte block still counts as allocated.
  auto* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!data) return false;
  m_data = data;
  m_size = size;
  return true;
}

bool MemoryBlock::Resize(uint32_t size) {
  if (!m_data) return Allocate(size);
  auto* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!data) return false;
  std::memcpy(data, m_data, size < m_size ? size : m_size);
  if (m_dataOwned) std::free(m_data);
  m_dataOwned = true;
  m_data = data;
  m_size = size;
  return true;
}

}  // namespace Qel
