// A process-wide account of the bytes that some kind of part holds, and the limit it may not pass.
#pragma once

#include <atomic>
#include <cstdint>

namespace Qel {

// Charged (ByteCharge) before the bytes are allocated and given back when they are freed, so that it
// tells what is held now, from however many files: a limit per file cannot see a screen of many.
class ByteAccount {
public:
  explicit constexpr ByteAccount(uint64_t limit) : m_defaultLimit(limit), m_limit(limit) {}
  ByteAccount(const ByteAccount&) = delete;
  ByteAccount& operator=(const ByteAccount&) = delete;

  // What all charges hold together now.
  uint64_t GetHeld() const { return m_held.load(); }
  // The most they may hold: the limit the account was made with, unless a test set another.
  uint64_t GetLimit() const { return m_limit.load(); }
  // Lets a test reach the limit with small parts; 0 restores the limit the account was made with.
  void SetLimitForTesting(uint64_t limit) { m_limit = limit ? limit : m_defaultLimit; }
  // Whether a charge of bytes would be taken now. Another charge may come between the answer and a
  // take: a reader asks this to refuse early what a take would refuse later, and still takes each charge.
  bool HasRoomFor(uint64_t bytes) const;

private:
  friend class ByteCharge;

  // Adds the bytes; false, with nothing added, when they would pass the limit.
  bool Take(uint64_t bytes);
  void GiveBack(uint64_t bytes) { m_held -= bytes; }

  const uint64_t m_defaultLimit;
  std::atomic<uint64_t> m_held{0};
  std::atomic<uint64_t> m_limit;
};

}  // namespace Qel
