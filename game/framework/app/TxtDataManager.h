// The reader of key = value text data (the settings file and 'txt ' resources) into a target.
#pragma once

#include <memory>
#include <string_view>

#include "core/Stream.h"
#include "framework/app/IHasLoadableTxtData.h"

// Lines are read up to LF, CR or a zero byte; each line is lowered, cut at ";" and, when it holds
// "=", split into a key (its first word) and a value (trimmed), which go to the target when both
// are non-empty. Section headers, blank lines and comments are therefore skipped.
class TxtDataManager {
public:
  // Longer lines keep their first kMaxLineLength characters; the rest of the line is dropped. A value
  // that the cut shortened goes to the target's SetCutTxtValue with the length it had.
  static constexpr size_t kMaxLineLength = 1023;

  static TxtDataManager& Instance();

  TxtDataManager(const TxtDataManager&) = delete;
  TxtDataManager& operator=(const TxtDataManager&) = delete;

  // False without a stream and when the stream fails before its end (then nothing is applied);
  // true once the whole stream was read and parsed.
  bool ParseStream(const std::shared_ptr<Qel::Stream>& stream, IHasLoadableTxtData& target);
  // Parses the 'txt ' resource of that name; false for a null name or a resource that no database
  // holds or its database refuses (too large, unreadable, damaged: the database says which).
  bool LoadTxtData(const char* name, IHasLoadableTxtData& target);

private:
  TxtDataManager() = default;

  void ParseData(std::string_view data, IHasLoadableTxtData& target);
  // whole is the line before any cut, line what was kept of it.
  void ParseLine(std::string_view line, std::string_view whole, IHasLoadableTxtData& target);
};
