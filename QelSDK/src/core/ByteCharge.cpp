// Bytes charged to a ByteAccount.
#include "core/ByteCharge.h"

#include "core/ByteAccount.h"

namespace Qel {

ByteCharge& ByteCharge::operator=(ByteCharge&& other) noexcept {
  if (this != &other) {
    // Gives back this charge's bytes to its old account before adopting the other's account, so no
    // bytes move between accounts.
    GiveBack();
    m_account = other.m_account;
    m_bytes = std::exchange(other.m_bytes, 0);
  }
  return *this;
}

bool ByteCharge::Take(uint64_t bytes) {
  if (!m_account || !m_account->Take(bytes)) return false;
  m_bytes += bytes;
  return true;
}

void ByteCharge::Join(ByteCharge&& other) {
  if (this == &other || other.m_bytes == 0) return;
  if (m_bytes == 0) {
    *this = std::move(other);
    return;
  }
  // The account stays this charge's own, so both charges must hold bytes of one account.
  m_bytes += std::exchange(other.m_bytes, 0);
}

void ByteCharge::GiveBack() {
  // Bytes are only ever held with an account, so this return also covers a charge that has none.
  if (m_bytes == 0) return;
  m_account->GiveBack(m_bytes);
  m_bytes = 0;
}

}  // namespace Qel
