// A game sound with a closed-caption line.
#include "framework/sound/CCSound.h"

#include <limits>

#include "framework/sound/ClosedCaption.h"
#include "sound/Sound.h"

CCSound::CCSound(const char* name, const char* file, ClosedCaption* caption, uint32_t captionNumber,
                 bool pausable, bool streamed)
    : GameSound(name, file, pausable, streamed), m_captionNumber(captionNumber), m_caption(caption) {}

CCSound::~CCSound() = default;

uint32_t CCSound::LineNumberOf(const char* name) {
  constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();
  uint32_t number = 0;
  // A null name stops the loop at once and gives 0.
  for (const char* c = name; c && *c >= '0' && *c <= '9'; ++c) {
    const auto digit = static_cast<uint32_t>(*c - '0');
    // The test runs before the multiply so it cannot wrap: for 4294967296, number 429496729 meets
    // digit 6 and exceeds (4294967295 - 6) / 10 = 429496728, so the largest u32 is returned.
    if (number > (kLargest - digit) / 10) return kLargest;
    number = number * 10 + digit;
  }
  return number;
}

void CCSound::Play(bool loop, bool restart) {
  GameSound::Play(loop, restart);
  if (!m_caption) return;
  Qel::Sound* sound = GetEngineSound();
  // Without an engine sound the length is 0, so each caption page lasts only Show's grace time.
  m_caption->Show(static_cast<int32_t>(m_captionNumber),
                  sound ? static_cast<int32_t>(sound->GetLengthMs()) : 0);
}

void CCSound::Stop() {
  GameSound::Stop();
  if (m_caption) m_caption->Hide();
}
