// The interface of everything that fills itself from key = value text data.
#pragma once

// Settings, nodes, timers, animators and conversations receive their text data through it.
class IHasLoadableTxtData {
public:
  virtual ~IHasLoadableTxtData() = default;

  // Both texts are lower case, non-empty and valid only during the call.
  virtual void SetTxtValue(const char* key, const char* value) = 0;
  // What the reader calls: value as above, written the same text in the letter case the line had.
  // Only the lowered value counts by default; a target that names a value in messages (a path the
  // user wrote) overrides this to keep it as written.
  virtual void SetTxtValueWritten(const char* key, const char* value, const char* /*written*/) {
    SetTxtValue(key, value);
  }
};
