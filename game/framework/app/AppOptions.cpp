// The program's settings, filled from "Pilo.ini" at start-up and read by the shell and the game.
#include "framework/app/AppOptions.h"

#include <cstring>
#include <string_view>

#include "core/Trace.h"
#include "framework/app/ValueTokenizer.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {

constexpr std::string_view kCheatPassPhrase = "KelpIsPurple";

template <size_t N>
bool CopyText(const char* key, const char* value, char (&field)[N]) {
  const size_t length = std::strlen(value);
  if (length >= N) {
    Qel::Trace("WARN: AppOptions: the %s value of %zu characters is longer than %zu and was ignored\n", key,
               length, N - 1);
    return false;
  }
  std::memcpy(field, value, length + 1);
  return true;
}

// CopyText that remembers the length of a refused value until a value of the key fits.
template <size_t N>
bool CopyTextNotingRefusal(const char* key, const char* value, char (&field)[N], size_t& refused) {
  const bool taken = CopyText(key, value, field);
  refused = taken ? 0 : std::strlen(value);
  return taken;
}

void AddRefusal(std::string& text, const char* key, size_t length, size_t capacity) {
  if (length == 0) return;
  if (!text.empty()) text += "; ";
  text += std::string("the ") + key + " in Pilo.ini was ignored: it is " + std::to_string(length) +
          " characters long, more than the " + std::to_string(capacity - 1) + " the game reads";
}

}  // namespace

std::string AppOptions::GetRefusedValues() const {
  std::string text;
  AddRefusal(text, "cdpath", m_cdPathRefused, kPathCapacity);
  AddRefusal(text, "hdpath", m_hdPathRefused, kPathCapacity);
  AddRefusal(text, "language", m_languageRefused, kLanguageCapacity);
  return text;
}

void AppOptions::SetTxtValueWritten(const char* key, const char* value, const char* written) {
  SetTxtValue(key, value);
  if (!key || !value || !written || std::strlen(written) != std::strlen(value)) return;
  // Only a value the lowered field took is kept as written, so the two always name the same path.
  if (plat::EqualsIgnoringCase(key, "cdpath") && std::strcmp(m_cdPath, value) == 0) {
    CopyText(key, written, m_cdPathWritten);
  } else if (plat::EqualsIgnoringCase(key, "hdpath") && std::strcmp(m_hdPath, value) == 0) {
    CopyText(key, written, m_hdPathWritten);
  }
}

void AppOptions::SetTxtValue(const char* key, const char* value) {
  if (!key || !value) return;
  const auto is = [key](std::string_view name) { return plat::EqualsIgnoringCase(key, name); };
  ValueTokenizer tokens(value);
  bool known = true;

  if (is("cdpath")) {
    if (CopyTextNotingRefusal(key, value, m_cdPath, m_cdPathRefused)) CopyText(key, value, m_cdPathWritten);
  } else if (is("hdpath")) {
    if (CopyTextNotingRefusal(key, value, m_hdPath, m_hdPathRefused)) CopyText(key, value, m_hdPathWritten);
    m_hdPathGiven = true;
  } else if (is("language")) {
    CopyTextNotingRefusal(key, value, m_language, m_languageRefused);
  } else if (is("windowed")) {
    m_windowed = tokens.NextBool();
  } else if (is("showframerate")) {
    m_showFrameRate = tokens.NextBool();
  } else if (is("showdebuginfo")) {
    m_showDebugInfo = tokens.NextBool();
  } else if (is("graphics")) {
    m_graphicsLevel = tokens.NextInt();
  } else if (is("cheatmode")) {
    const char* phrase = tokens.NextToken();
    if (phrase && plat::EqualsIgnoringCase(phrase, kCheatPassPhrase)) m_cheatMode = true;
  } else if (is("streammusic")) {
    m_streamMusic = tokens.NextBool();
  } else if (is("ccon")) {
    m_captionsOn = tokens.NextBool();
  } else if (is("cpu")) {
    m_cpuMhz = tokens.NextInt();
  } else if (is("mem")) {
    m_memoryMb = tokens.NextInt();
  } else {
    known = false;
  }
  if (known) ++m_understood;
}
