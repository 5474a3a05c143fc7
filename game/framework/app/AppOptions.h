// The program's settings, filled from "Pilo.ini" at start-up and read by the shell and the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/IHasLoadableTxtData.h"

// Every field holds its default from construction; a setting that is missing, unknown or unusable
// leaves its field as it was.
class AppOptions : public IHasLoadableTxtData {
public:
  static constexpr size_t kPathCapacity = 260;
  static constexpr size_t kLanguageCapacity = 32;

  // Keys without regard to case: cdpath, hdpath, language (raw text), windowed, showframerate,
  // showdebuginfo, streammusic, ccon (booleans), graphics, cpu, mem (integers) and cheatmode (on
  // only with the pass phrase). A text longer than its field holds is refused, not cut: a cut path
  // would name some other folder.
  void SetTxtValue(const char* key, const char* value) override;
  // Keeps cdpath and hdpath as written too, for messages: the lowered text still decides which
  // folder is opened, but a message must name the path the user can find.
  void SetTxtValueWritten(const char* key, const char* value, const char* written) override;
  // A cdpath, hdpath or language cut short with its line is refused with the length it had: what was
  // kept of it would name some other folder. Other keys take the cut value as they take any.
  void SetCutTxtValue(const char* key, const char* value, const char* written, size_t writtenLength) override;

  const char* GetCdPath() const { return m_cdPath; }
  const char* GetHdPath() const { return m_hdPath; }
  // The paths in the letter case the settings file gave them (the defaults as they are), for messages.
  const char* GetCdPathAsWritten() const { return m_cdPathWritten; }
  const char* GetHdPathAsWritten() const { return m_hdPathWritten; }
  // How many settings were understood: lines whose key is one of the above.
  int32_t GetUnderstoodCount() const { return m_understood; }
  // Whether an hdpath line was understood, so that the folder is the user's and not the default.
  bool IsHdPathGiven() const { return m_hdPathGiven; }
  // The cdpath, hdpath and language values refused and not given again in a form that was taken, in
  // words for a message ("the hdpath in Pilo.ini was ignored: it is 300 characters long, ..."); empty
  // when every one was taken.
  std::string GetRefusedValues() const;
  // The same of the language alone: a language names one folder in the data folders, so a value
  // that holds a separator, or is "." or "..", is refused as a value too long for its field is.
  std::string GetRefusedLanguage() const;
  const char* GetLanguage() const { return m_language; }
  bool IsWindowed() const { return m_windowed; }
  bool ShowFrameRate() const { return m_showFrameRate; }
  bool ShowDebugInfo() const { return m_showDebugInfo; }
  int32_t GetGraphicsLevel() const { return m_graphicsLevel; }
  bool IsCheatMode() const { return m_cheatMode; }
  bool StreamMusic() const { return m_streamMusic; }
  bool AreCaptionsOn() const { return m_captionsOn; }
  // 0 when unknown.
  int32_t GetCpuMhz() const { return m_cpuMhz; }
  // 0 when unknown.
  int32_t GetMemoryMb() const { return m_memoryMb; }

private:
  char m_cdPath[kPathCapacity] = "";
  char m_hdPath[kPathCapacity] = "resources";
  char m_cdPathWritten[kPathCapacity] = "";
  char m_hdPathWritten[kPathCapacity] = "resources";
  int32_t m_understood = 0;
  bool m_hdPathGiven = false;
  // Why the last value of a text setting was refused; kNone once one was taken.
  struct Refusal {
    enum class Kind { kNone, kTooLong, kCutWithItsLine, kNotOneFolder };
    Kind kind = Kind::kNone;
    size_t length = 0;    // of the value as the line had it
    std::string written;  // kNotOneFolder: the value as written
  };
  // Copies a text value into its field, or notes why it was refused.
  template <size_t N>
  bool TakeText(const char* key, const char* value, char (&field)[N], Refusal& refusal);
  // The refusal a key of text keeps; null for every other key.
  Refusal* RefusalOf(const char* key);
  static void AddRefusal(std::string& text, const char* key, const Refusal& refusal, size_t capacity);

  Refusal m_cdPathRefusal;
  Refusal m_hdPathRefusal;
  Refusal m_languageRefusal;
  char m_language[kLanguageCapacity] = "eng_usa";
  bool m_windowed = false;
  bool m_showFrameRate = false;
  bool m_showDebugInfo = false;
  int32_t m_graphicsLevel = 3;
  bool m_cheatMode = false;
  bool m_streamMusic = true;
  bool m_captionsOn = false;
  int32_t m_cpuMhz = 0;
  int32_t m_memoryMb = 0;
};
