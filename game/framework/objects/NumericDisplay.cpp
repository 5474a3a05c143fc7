// The numeric display: a number (a score, a count) drawn with one sprite object per digit.
#include "framework/objects/NumericDisplay.h"

#include "framework/objects/SpriteObject.h"

namespace {

// Ten decimal places hold every 32-bit value.
constexpr size_t kWidestValue = 10;

// A place that already shows its digit as a one-frame sequence would look no different restarted, and
// a restart costs a stop, a play and their notifications: a score that rises by one would otherwise
// restart every place of it.
bool ShowsStill(const SpriteObject& digit, uint32_t sequence) {
  return digit.GetAnimationId() == sequence && digit.GetFrameCount() <= 1;
}

}  // namespace

NumericDisplay::NumericDisplay(uint32_t mode, bool ownsDigits) : m_mode(mode), m_ownsDigits(ownsDigits) {}

NumericDisplay::~NumericDisplay() {
  Clear();
}

void NumericDisplay::AddDigit(SpriteObject* digit) {
  if (!digit) return;
  if (!m_digits.empty()) {
    m_stepX = digit->GetX() - m_digits.back().restX;
    m_stepY = digit->GetY() - m_digits.back().restY;
  }
  m_digits.push_back({digit, digit->GetX(), digit->GetY()});
}

void NumericDisplay::Clear() {
  if (m_ownsDigits) {
    for (const Digit& digit : m_digits) delete digit.object;
  }
  m_digits.clear();
  m_stepX = m_stepY = 0.0f;
}

void NumericDisplay::Display(uint32_t value) {
  if (m_digits.empty()) return;
  const size_t n = m_digits.size();
  // In 64 bits and only below ten places: a power of ten of more places would not fit, and no
  // 32-bit value needs reducing there.
  uint64_t shown = value;
  if (n < kWidestValue) {
    uint64_t power = 1;
    for (size_t i = 0; i < n; ++i) power *= 10;
    shown %= power;
  }
  // Printed unsigned, padded to n places in modes 1 and 2; other modes select no format. Written
  // from the last place back into a buffer of its own: a score is shown at every frame.
  char printed[kWidestValue];
  size_t count = 0;
  do {
    printed[kWidestValue - 1 - count++] = static_cast<char>('0' + shown % 10);
    shown /= 10;
  } while (shown != 0);
  const char* number = printed + (kWidestValue - count);
  size_t padding = 0;
  size_t textLength = 0;
  switch (m_mode) {
    case kZeroPadded:
    case kBlankPadded:
      padding = count < n ? n - count : 0;
      textLength = padding + count;
      break;
    case kUnpadded:
    case kCentred:
      textLength = count;
      break;
    default:
      break;
  }
  const char pad = m_mode == kZeroPadded ? '0' : ' ';

  const size_t length = textLength < n ? textLength : n;
  // The places the number leaves empty would have taken this much room.
  const float hidden = static_cast<float>(n - length);
  const float shiftX = m_mode == kCentred ? m_stepX * hidden / 2 : 0.0f;
  const float shiftY = m_mode == kCentred ? m_stepY * hidden / 2 : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Digit& digit = m_digits[i];
    const char c = i >= length ? ' ' : i < padding ? pad : number[i - padding];
    if (c < '0' || c > '9') {
      SetShown(digit.object, false);
      continue;
    }
    const auto sequence = static_cast<uint32_t>(c - '0');
    if (!ShowsStill(*digit.object, sequence)) digit.object->SetAnimation(sequence, 0);
    SetShown(digit.object, true);
    digit.object->SetPosition(digit.restX + shiftX, digit.restY + shiftY);
  }
}

void NumericDisplay::Subtract(uint32_t n) {
  Display(n > m_value ? 0 : m_value - n);
}

void NumericDisplay::Add(uint32_t n) {
  Display(m_value + n);
}

void NumericDisplay::SetValue(uint32_t value) {
  m_value = value;
  Display(m_value);
}

void NumericDisplay::Decrement() {
  --m_value;
  Display(m_value);
}

void NumericDisplay::Increment() {
  ++m_value;
  Display(m_value);
}
