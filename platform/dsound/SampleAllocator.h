// The allocator of a buffer's sample bytes: growing without a value leaves the new bytes unset.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat::dsound {

// A sound loaded writes every byte of its buffer, so bytes made only to be overwritten are not filled
// first; every other growth still names its value.
template <typename T>
class SampleAllocator : public std::allocator<T> {
public:
  template <typename U>
  struct rebind {
    using other = SampleAllocator<U>;
  };

  SampleAllocator() noexcept = default;
  template <typename U>
  SampleAllocator(const SampleAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

using SampleBytes = std::vector<uint8_t, SampleAllocator<uint8_t>>;

}  // namespace plat::dsound
