// The program's settings, filled from "Pilo.ini" at start-up and read by the shell and the game.
#include "framework/app/AppOptions.h"

#include <cstring>
#include <string_view>

#include "core/Trace.h"
#include "framework/app/TxtDataManager.h"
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

// A language is looked for as one folder beside "universal" in each data folder: a separator would
// reach into another folder, and "." or ".." would be the data folder itself or the one above it.
bool NamesOneFolder(std::string_view name) {
  return name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

template <size_t N>
bool AppOptions::TakeText(const char* key, const char* value, char (&field)[N], Refusal& refusal) {
  const bool taken = CopyText(key, value, field);
  refusal = taken ? Refusal{} : Refusal{Refusal::Kind::kTooLong, std::strlen(value), {}};
  return taken;
}

AppOptions::Refusal* AppOptions::RefusalOf(const char* key) {
  if (plat::EqualsIgnoringCase(key, "cdpath")) return &m_cdPathRefusal;
  if (plat::EqualsIgnoringCase(key, "hdpath")) return &m_hdPathRefusal;
  if (plat::EqualsIgnoringCase(key, "language")) return &m_languageRefusal;
  return nullptr;
}

// A refusal of kind kNone adds nothing. Each further refusal is joined to the text before it with
// "; ".
void AppOptions::AddRefusal(std::string& text, const char* key, const Refusal& refusal, size_t capacity) {
  if (refusal.kind == Refusal::Kind::kNone) return;
  if (!text.empty()) text += "; ";
  text += std::string("the ") + key + " in Pilo.ini was ignored: ";
  if (refusal.kind == Refusal::Kind::kNotOneFolder) {
    text += "\"" + refusal.written + "\" is not the name of one folder";
  } else if (refusal.kind == Refusal::Kind::kCutWithItsLine && refusal.length < capacity) {
    // Only a line with a great run of blanks before its value gets here.
    text += "its line is longer than the " + std::to_string(TxtDataManager::kMaxLineLength) +
            " characters the game reads";
  } else {
    text += "it is " + std::to_string(refusal.length) + " characters long, more than the " +
            std::to_string(capacity - 1) + " the game reads";
  }
}

std::string AppOptions::GetRefusedValues() const {
  std::string text;
  // The messages always come in this order: cdpath, hdpath, language.
  AddRefusal(text, "cdpath", m_cdPathRefusal, kPathCapacity);
  AddRefusal(text, "hdpath", m_hdPathRefusal, kPathCapacity);
  AddRefusal(text, "language", m_languageRefusal, kLanguageCapacity);
  return text;
}

std::string AppOptions::GetRefusedLanguage() const {
  std::string text;
  AddRefusal(text, "language", m_languageRefusal, kLanguageCapacity);
  return text;
}

void AppOptions::SetTxtValueWritten(const char* key, const char* value, const char* written) {
  // SetTxtValue runs first, so the checks below see the lowered field. Equal lengths make sure
  // written is the same text as value.
  SetTxtValue(key, value);
  if (!key || !value || !written || std::strlen(written) != std::strlen(value)) return;
  // Only a value the lowered field took is kept as written, so the two always name the same path.
  if (plat::EqualsIgnoringCase(key, "cdpath") && std::strcmp(m_cdPath, value) == 0) {
    CopyText(key, written, m_cdPathWritten);
  } else if (plat::EqualsIgnoringCase(key, "hdpath") && std::strcmp(m_hdPath, value) == 0) {
    CopyText(key, written, m_hdPathWritten);
  } else if (plat::EqualsIgnoringCase(key, "language") &&
             m_languageRefusal.kind == Refusal::Kind::kNotOneFolder) {
    m_languageRefusal.written = written;
  }
}

void AppOptions::SetCutTxtValue(const char* key, const char* value, const char* written,
                                size_t writtenLength) {
  // A null key finds no refusal. SetTxtValueWritten then does nothing, through SetTxtValue's own
  // null check.
  Refusal* refusal = key ? RefusalOf(key) : nullptr;
  if (!refusal) {
    SetTxtValueWritten(key, value, written);
    return;
  }
  Qel::Trace("WARN: AppOptions: the %s value of %zu characters was cut with its line and was ignored\n", key,
             writtenLength);
  *refusal = Refusal{Refusal::Kind::kCutWithItsLine, writtenLength, {}};
  if (refusal == &m_hdPathRefusal) m_hdPathGiven = true;
  // A refused text setting is still counted as understood.
  ++m_understood;
}

void AppOptions::SetTxtValue(const char* key, const char* value) {
  if (!key || !value) return;
  const auto is = [key](std::string_view name) { return plat::EqualsIgnoringCase(key, name); };
  // Built over the whole value, but only the branches for booleans, integers and cheatmode read
  // from it.
  ValueTokenizer tokens(value);
  bool known = true;

  if (is("cdpath")) {
    // The written copy is first filled with the lowered value. SetTxtValueWritten then replaces it
    // when it was given the written form.
    if (TakeText(key, value, m_cdPath, m_cdPathRefusal)) CopyText(key, value, m_cdPathWritten);
  } else if (is("hdpath")) {
    if (TakeText(key, value, m_hdPath, m_hdPathRefusal)) CopyText(key, value, m_hdPathWritten);
    m_hdPathGiven = true;
  } else if (is("language")) {
    // Too long is said first: it is the shorter message.
    if (std::strlen(value) >= kLanguageCapacity || NamesOneFolder(value)) {
      TakeText(key, value, m_language, m_languageRefusal);
    } else {
      // The lowered value is stored here, and SetTxtValueWritten then puts the written form in its
      // place.
      m_languageRefusal = Refusal{Refusal::Kind::kNotOneFolder, std::strlen(value), value};
    }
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
    // Cheat mode is only ever switched on. A later line with another phrase leaves it on.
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
  // Only unknown keys go uncounted. A known key whose value was refused or unreadable still
  // counts.
  if (known) ++m_understood;
}
