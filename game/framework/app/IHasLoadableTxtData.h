// The interface of everything that fills itself from key = value text data.
#pragma once

#include <cstddef>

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
  // What the reader calls instead for a value that the limit on a line's length cut short: value and
  // written as above, both cut; writtenLength the length the value had in the line. By default the
  // cut value counts as any other; a target to which part of a value means something else (a path
  // cut short names another folder) overrides this to refuse it.
  virtual void SetCutTxtValue(const char* key, const char* value, const char* written,
                              size_t /*writtenLength*/) {
    SetTxtValueWritten(key, value, written);
  }
};
