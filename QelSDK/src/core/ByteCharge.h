// Bytes charged to a ByteAccount, given back when the charge goes.
#pragma once

#include <cstdint>
#include <utility>

namespace Qel {

class ByteAccount;

// Held beside the bytes it stands for, and given back when they are freed.
class ByteCharge {
public:
  // A charge of nothing, to no account: it takes one when another charge joins it.
  ByteCharge() = default;
  explicit ByteCharge(ByteAccount& account) : m_account(&account) {}
  ~ByteCharge() { GiveBack(); }
  ByteCharge(ByteCharge&& other) noexcept
      : m_account(other.m_account), m_bytes(std::exchange(other.m_bytes, 0)) {}
  ByteCharge& operator=(ByteCharge&& other) noexcept;
  ByteCharge(const ByteCharge&) = delete;
  ByteCharge& operator=(const ByteCharge&) = delete;

  // Adds bytes to this charge; false, with nothing added, when the account would pass its limit or
  // the charge has no account.
  bool Take(uint64_t bytes);
  // Takes over what the other charge holds, against the same account (or against its account when
  // this charge has none).
  void Join(ByteCharge&& other);
  // Gives back all this charge holds.
  void GiveBack();
  uint64_t GetBytes() const { return m_bytes; }

private:
  ByteAccount* m_account = nullptr;
  uint64_t m_bytes = 0;
};

}  // namespace Qel
