// A process-wide account of the bytes that some kind of part holds.
#include "core/ByteAccount.h"

namespace Qel {
namespace {

bool Passes(uint64_t held, uint64_t bytes, uint64_t limit) {
  return bytes > limit || held > limit - bytes;
}

}  // namespace

bool ByteAccount::HasRoomFor(uint64_t bytes) const {
  return !Passes(m_held.load(), bytes, m_limit.load());
}

bool ByteAccount::Take(uint64_t bytes) {
  const uint64_t limit = m_limit.load();
  uint64_t held = m_held.load();
  do {
    if (Passes(held, bytes, limit)) return false;
  } while (!m_held.compare_exchange_weak(held, held + bytes));
  return true;
}

}  // namespace Qel
