// The four settings the tool writes to "Pilo.ini" for the game's next start.
#include "settings-tool/ConfigSettings.h"

#include <cstdio>
#include <string_view>

#include "platform/profile/Profile.h"
#include "platform/win/kernel/AsciiCase.h"

ConfigSettings gConfigSettings;

namespace {

// The leading ".\" names the file in the current working directory, so the file read and written
// depends on where the tool is started.
constexpr const char* kFile = ".\\Pilo.ini";
constexpr const char* kSection = "Config";
// The terminator takes one of the 32 bytes, so ReadsAsOn never sees more than 31 characters of the
// stored value.
constexpr size_t kStreamMusicCapacity = 32;  // up to 31 characters

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The leading decimal number's sign and whether any of its digits is not 0.
bool IsNonZeroDecimal(std::string_view word) {
  size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  for (; i < word.size() && IsDigit(word[i]); ++i) {
    if (word[i] != '0') return true;
  }
  return false;
}

}  // namespace

bool ConfigSettings::ReadsAsOn(const char* value) {
  std::string_view text(value ? value : "");
  // With no ";" find returns npos, and substr keeps the whole text.
  text = text.substr(0, text.find(';'));
  constexpr std::string_view kSeparators = " \t,()";
  const auto first = text.find_first_not_of(kSeparators);
  // Empty text, or text of separators only such as " ( , ) ", reads as on.
  if (first == std::string_view::npos) return true;
  // When the word runs to the end, find_first_of gives npos and substr clamps the length, so "
  // Yes" gives "Yes", which is neither keyword and not a number, so it reads as off.
  const std::string_view word = text.substr(first, text.find_first_of(kSeparators, first) - first);
  if (plat::EqualsIgnoringCase(word, "true")) return true;
  if (plat::EqualsIgnoringCase(word, "false")) return false;
  return IsNonZeroDecimal(word);
}

void ConfigSettings::Read() {
  m_graphics = static_cast<int32_t>(plat::profile::GetPrivateProfileIntA(kSection, "graphics", 2, kFile));
  char streamMusic[kStreamMusicCapacity] = {};
  // A missing key or file yields "true", and so on, matching the default in m_streamMusic.
  plat::profile::GetPrivateProfileStringA(kSection, "streammusic", "true", streamMusic, sizeof(streamMusic),
                                          kFile);
  m_streamMusic = ReadsAsOn(streamMusic) ? 1 : 0;
}

bool ConfigSettings::Write(std::string* why) const {
  char graphics[16];
  char cpu[16];
  char memory[16];
  // 16 bytes hold the blank, a sign, the ten digits of any int32_t and the terminator, so nothing
  // is cut.
  std::snprintf(graphics, sizeof(graphics), " %d", m_graphics);
  std::snprintf(cpu, sizeof(cpu), " %d", m_cpuMhz);
  std::snprintf(memory, sizeof(memory), " %d", m_memoryMb);
  const char* streamMusic = m_streamMusic ? " true" : " false";
  // The && chain stops at the first failed key, so later keys are not attempted.
  const bool written =
      plat::profile::WritePrivateProfileStringA(kSection, "graphics", graphics, kFile) &&
      plat::profile::WritePrivateProfileStringA(kSection, "streammusic", streamMusic, kFile) &&
      plat::profile::WritePrivateProfileStringA(kSection, "cpu", cpu, kFile) &&
      plat::profile::WritePrivateProfileStringA(kSection, "mem", memory, kFile);
  // *why is set only on failure and is left untouched on success.
  if (!written && why) *why = plat::profile::WhyLastWriteFailed();
  return written;
}
